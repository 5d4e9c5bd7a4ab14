#pragma once
// Commands for people and scripts: "d", "estado", "logstats".
#include <sstream>
#include "board/posicao.h"

// Board, Shashin measures and zone, and the three evaluations of the position.
void trata_d(const Posicao& pos);
// "estado mate", "estado afogado", "estado empate" or "estado jogo".
void trata_estado(const Posicao& pos);
// "logstats on" starts gathering; anything else stops it and prints the 16 group lines.
void trata_logstats(std::istringstream& args);
