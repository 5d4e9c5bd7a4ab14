#pragma once
// A table of the Kelto evaluation's pawn-structure sums, keyed by both colours' pawns. One
// thread owns a table and hands it to the evaluation; a table is never shared.
#include <cstddef>
#include <cstdint>
#include "board/posicao.h"

// The term groups only pawns book, and the tables group, which pawns book first.
constexpr int N_GRUPOS_PEOES = 7;

struct EntradaPeoes {
    u64 peoes[2];          // White and Black pawns: the whole key
    std::uint32_t opcoes;  // the options the sums were made with (never 0); 0 = empty
    std::int64_t mg[2], eg[2];
    float gmg[2][N_GRUPOS_PEOES], geg[2][N_GRUPOS_PEOES];
};

class TabelaPeoes {
public:
    static constexpr int BITS = 10;  // 1024 entries, 176 KB

    TabelaPeoes() = default;
    TabelaPeoes(const TabelaPeoes&) = delete;
    TabelaPeoes& operator=(const TabelaPeoes&) = delete;
    ~TabelaPeoes();

    // The slot of these pawns; null when no memory could be had for the table.
    EntradaPeoes* entrada(u64 brancos, u64 pretos);
    // Starts loading the slot of these pawns.
    void antecipa(u64 brancos, u64 pretos) const {
        if (t_) __builtin_prefetch(&t_[indice(brancos, pretos)]);
    }

private:
    static std::size_t indice(u64 brancos, u64 pretos) {
        return std::size_t(((brancos ^ (pretos * 0x9E3779B97F4A7C15ULL)) * 0xD6E8FEB86659FD93ULL) >> (64 - BITS));
    }
    EntradaPeoes* t_ = nullptr;
    bool sem_memoria_ = false;
};
