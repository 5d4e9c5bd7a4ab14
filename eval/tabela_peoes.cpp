/*
 * Allocates the pawn table on first use, zeroed so that each slot starts empty; one failed
 * allocation stops later attempts.
 */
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
    return &t_[indice(brancos, pretos)];
}
