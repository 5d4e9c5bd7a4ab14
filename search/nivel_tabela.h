#pragma once
// Node budget by rating, fitted by scripts/calibra_nivel from games against a reference
// engine at the same rating; between two rows the budget is interpolated on a log scale.
#include <cstdint>

// From this rating up the limit no longer weakens the engine.
constexpr int ELO_MAXIMO = 1975;

struct PontoNivel {
    int elo;
    std::uint64_t nos;
};

constexpr PontoNivel TABELA_NIVEL[] = {
    {1350, 750},
    {1400, 1500},
    {1800, 28000},
    {1900, 120000},
    {1975, 250000},
};
