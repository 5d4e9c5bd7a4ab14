#pragma once
// A worker's cache of the Kelto evaluation, keyed by the full position key. The value also
// depends on the options and the root analysis, which only change between searches, so the
// entries of one search are never read by the next. Evaluations it has to make use the
// worker's pawn table.
#include <cstdint>
#include "board/posicao.h"
#include "eval/tabela_peoes.h"

// One slot: the position key with its low 16 bits, which the slot's index already holds,
// replaced by the value offset to be positive (static scores lie within +-30000). A slot of
// zero is empty: no stored value has zero low bits.
using EntradaAval = u64;

class CacheAval {
public:
    static constexpr int BITS = 16;  // 512 KB per worker

    CacheAval() = default;
    CacheAval(const CacheAval&) = delete;
    CacheAval& operator=(const CacheAval&) = delete;
    ~CacheAval();

    // Start of a search: allocates the table on first use and empties it.
    void nova_pesquisa();
    // avalia_kelto(pos), from the table when this search has already scored pos; chave is
    // pos.chave(), which the search already holds.
    int kelto(const Posicao& pos, u64 chave);
    // Starts loading the slots of a position about to be evaluated, its key given.
    void antecipa(const Posicao& pos, u64 chave) const {
        if (t_) __builtin_prefetch(&t_[chave & ((u64(1) << BITS) - 1)]);
        peoes_.antecipa(pos.bb[PEAO], pos.bb[6 + PEAO]);
    }

private:
    EntradaAval* t_ = nullptr;
    TabelaPeoes peoes_;
};
