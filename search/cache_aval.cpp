/*
 * Remembers Kelto scores by position key during one search, so a repeated position costs one table
 * read; nova_pesquisa must run first, or every call evaluates afresh.
 */
#include "search/cache_aval.h"
#include <cstdlib>
#include <cstring>
#include "eval/converte.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"

namespace {
constexpr std::size_t N = std::size_t(1) << CacheAval::BITS;
}

CacheAval::~CacheAval() { std::free(t_); }

void CacheAval::nova_pesquisa() {
    // No memory for the table: every position is evaluated directly.
    if (!t_) t_ = static_cast<EntradaAval*>(std::calloc(N, sizeof(EntradaAval)));
    else std::memset(static_cast<void*>(t_), 0, N * sizeof(EntradaAval));
}

int CacheAval::kelto(const Posicao& pos, u64 chave) {
    // Gathering statistics wants every evaluation made.
    if (!t_ || LOG_ESTAT) return avalia_kelto(pos, nullptr, &peoes_);
    static_assert(BITS >= 16 && AVAL_MAXIMA < 32768);
    const u64 k = chave;
    EntradaAval& e = t_[k & (N - 1)];
    if (e != 0 && ((e ^ k) >> 16) == 0) return int(e & 0xFFFF) - 32768;
    const int v = avalia_kelto(pos, nullptr, &peoes_);
    // A score of -120 is stored as 32648 in the low 16 bits; a colliding position simply replaces
    // the older entry.
    e = (k & ~u64(0xFFFF)) | u64(v + 32768);
    return v;
}
