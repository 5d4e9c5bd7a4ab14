#pragma once
// Input state shared by the command loop and the input poller of a running search.
#include <string>
#include <vector>

extern std::vector<std::string> pendentes;  // lines that arrived during a search, oldest first
extern bool sair_depois;                    // "quit" or end of input met during a search

// Removes trailing spaces and carriage returns.
void limpa_fim(std::string& linha);
