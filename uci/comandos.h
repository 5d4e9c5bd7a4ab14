#pragma once
// Start-up and the command loop's dispatcher.
#include <string>
#include "board/posicao.h"

extern const std::string FEN_INICIAL;

// Start-up: tables, keys, evaluation tables, hash table, start position.
void inicia_motor(Posicao& pos);
// Runs one command line; false when the program is to end.
bool trata_comando(Posicao& pos, const std::string& linha);
