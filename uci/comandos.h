#pragma once
// The command loop's dispatcher and the state it shares with the input poller.
#include <string>
#include <vector>
#include "board/posicao.h"

extern const std::string FEN_INICIAL;
extern std::vector<std::string> pendentes;  // lines that arrived during a search
extern bool sair_depois;                    // "quit" or end of input met during a search

// Start-up: tables, keys, evaluation tables, hash table, start position.
void inicia_motor(Posicao& pos);
// Runs one command line; false when the program is to end.
bool trata_comando(Posicao& pos, const std::string& linha);
// Removes trailing spaces and carriage returns.
void limpa_fim(std::string& linha);
