#include "eval/tabela_peoes.h"
#include <cstdlib>

TabelaPeoes::~TabelaPeoes() { std::free(t_); }

EntradaPeoes* TabelaPeoes::entrada(u64 brancos, u64 pretos) {
    if (!t_) {
        if (sem_memoria_) return nullptr;
        t_ = static_cast<EntradaPeoes*>(std::calloc(std::size_t(1) << BITS, sizeof(EntradaPeoes)));
        if (!t_) {
            sem_memoria_ = true;
            return nullptr;
        }
    }
    const u64 h = (brancos ^ (pretos * 0x9E3779B97F4A7C15ULL)) * 0xD6E8FEB86659FD93ULL;
    return &t_[h >> (64 - BITS)];
}
