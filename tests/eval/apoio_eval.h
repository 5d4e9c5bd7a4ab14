#pragma once
// Shared helpers of the evaluation tests: start-up, FEN reading, colour mirror, option scopes.
#include <string>
#include "board/posicao.h"

void prepara_avaliacao();
Posicao pos_de(const std::string& fen);
// Board flipped vertically, colours, side to move, castling and en passant swapped.
std::string espelha_fen(const std::string& fen);

// Restores every evaluation option and style weight to its default when it goes out of scope.
struct OpcoesPadrao {
    OpcoesPadrao();
    ~OpcoesPadrao();
};
void repoe_opcoes();

extern const char* const POSICOES_VARIADAS[];
extern const int N_POSICOES_VARIADAS;
