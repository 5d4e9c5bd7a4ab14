#pragma once
// Win, draw and loss chances of a root score, in per mille, for "UCI_ShowWDL": a logistic
// model of Kelto's own scores against the games' results (search/wdl_modelo.h).
#include <string>
#include "board/posicao.h"

struct Wdl {
    int vitoria, empate, derrota;  // per mille, summing to 1000
};

// Pawns 1, knights and bishops 3, rooks 5, queens 9, both sides: the model's material count.
int material_wdl(const Posicao& pos);
// The chances of the side to move for a score (centipawns, or a mate score) with this much
// material on the board.
Wdl wdl(int valor, int material);
// " wdl W D L" for the info line.
std::string wdl_txt(int valor, int material);
