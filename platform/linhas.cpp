/*
 * Holds input state shared with searches and trims line ends.
 */
#include "platform/linhas.h"

std::vector<std::string> pendentes;
bool sair_depois = false;

void limpa_fim(std::string& linha) {
    while (!linha.empty() && (linha.back() == ' ' || linha.back() == '\r')) linha.pop_back();
}
