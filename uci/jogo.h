#pragma once
// The "position" command and the game history it records.
#include <sstream>
#include <string>
#include "board/posicao.h"

constexpr int MAX_HISTORICO = 1152;
extern u64 historico_jogo[MAX_HISTORICO];
extern int n_historico;
extern std::string lances_jogo;
extern bool jogo_desde_inicio;

bool texto_para_lance(const Posicao& pos, const std::string& texto, unsigned& lance);
void trata_position(Posicao& pos, std::istringstream& args);
