#pragma once
// FEN reading, square and move text, board display.
#include <string>
#include "board/posicao.h"

extern bool CHESS960;

bool le_fen(Posicao& pos, const std::string& fen);
std::string casa_txt(int casa);
std::string lance_txt(const Posicao& pos, unsigned lance);
// Finds the legal move of `pos` written `texto` (either castling notation); false when none,
// leaving `lance` alone.
bool texto_para_lance(const Posicao& pos, const std::string& texto, unsigned& lance);
void mostra(const Posicao& pos);
// True when the position keeps the invariants the engine relies on (one king a side, etc.).
bool posicao_utilizavel(const Posicao& pos);
