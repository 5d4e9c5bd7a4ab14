#pragma once
// Time management: soft and hard limits of a timed search and the dynamic soft-limit factor.
#include <cstdint>
#include "board/posicao.h"

// The clock's options are in search/ajustes.h.
#include "search/ajustes.h"

// The formula's floor for the hard limit; a clock that cannot pay it gets a smaller one.
constexpr std::int64_t DURO_MINIMO = 10;

// The limits of a timed search in ms (-1 = none); `apertado`: the opponent has more than twice
// our time, so the dynamic factor may only shorten the soft limit.
struct LimitesTempo {
    std::int64_t suave = -1;
    std::int64_t duro = -1;
    bool apertado = false;
};

// The limits from one side's clock values (all ms; T < 0 = no clock, MT > 0 = movetime).
LimitesTempo calcula_tempo(const Posicao& pos, std::int64_t T, std::int64_t I, std::int32_t mtg,
                           std::int64_t MT, std::int64_t OT);

// Dynamic-time state of one search of the principal worker.
struct TempoDinamico {
    std::int32_t fator = 100;
    std::int32_t estavel = 0;
    std::int32_t valor_ant = 0;
    Lance lance_ant = 0;

    // After each counted iteration (depth prof, best move m, score s).
    void atualiza(int prof, Lance m, int s);
};

// Soft limit in ms under these limits for a dynamic factor, or -1 when there is none.
std::int64_t limite_suave(const LimitesTempo& lim, std::int32_t fator);
