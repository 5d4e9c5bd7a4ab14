#pragma once
// Node budget by rating, and below the reference engine's lowest rating the share of the
// opponent's replies overlooked. From 1350 up the rows are fitted by scripts/calibra_nivel
// from games against a reference engine at the same rating; below, from a ladder of games
// between the levels themselves. Between two rows the budget is interpolated on a log scale,
// the share of overlooked replies on a straight line.
#include <cstdint>

// From this rating up the limit no longer weakens the engine.
constexpr int ELO_MAXIMO = 1975;

struct PontoNivel {
    int elo;
    std::uint64_t nos;
    int descuido;  // per mille
};

constexpr PontoNivel TABELA_NIVEL[] = {
    {600, 213, 378},
    {750, 270, 258},
    {900, 399, 129},
    {1050, 530, 67},
    {1200, 673, 21},
    {1350, 1200, 0},
    {1400, 1500, 0},
    {1800, 28000, 0},
    {1900, 120000, 0},
    {1975, 250000, 0},
};
