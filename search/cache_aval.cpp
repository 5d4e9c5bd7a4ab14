#include "search/cache_aval.h"
#include <cstdlib>
#include <cstring>
#include "eval/kelto.h"
#include "eval/logaritmo.h"

namespace {
constexpr std::size_t N = std::size_t(1) << CacheAval::BITS;
}

CacheAval::~CacheAval() { std::free(t_); }

void CacheAval::nova_pesquisa() {
    if (!t_) {
        // No memory for the table: every position is evaluated directly.
        t_ = static_cast<EntradaAval*>(std::calloc(N, sizeof(EntradaAval)));
        geracao_ = 0;
    }
    if (++geracao_ == 0) {
        if (t_) std::memset(static_cast<void*>(t_), 0, N * sizeof(EntradaAval));
        geracao_ = 1;
    }
}

int CacheAval::kelto(const Posicao& pos) {
    // Gathering statistics wants every evaluation made.
    if (!t_ || LOG_ESTAT) return avalia_kelto(pos, nullptr, &peoes_);
    const u64 k = pos.chave();
    EntradaAval& e = t_[k & (N - 1)];
    if (e.chave == k && e.geracao == geracao_) return e.valor;
    const int v = avalia_kelto(pos, nullptr, &peoes_);
    e.chave = k;
    e.valor = v;
    e.geracao = geracao_;
    return v;
}
