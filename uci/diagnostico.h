#pragma once
// Commands for people and scripts: "d", "estado", "logstats".
#include <sstream>
#include <string>
#include "board/posicao.h"

// Board, Shashin measures and zone, and the three evaluations of the position.
void trata_d(const Posicao& pos);
// "Shashin: t .. m .. ks .. dk .. mv .. lnS .. (zone)"; computes the root analysis and context
// of the position first, as a search start does.
std::string texto_shashin(const Posicao& pos);
// "Avaliacao (para quem joga): simples ..  kelto ..  quarn .."; call after texto_shashin.
std::string texto_avaliacoes(const Posicao& pos);
// The same analysis for an engine pane, short: "Zone lnS: mobility t material m king ks
// density dk advance mv", each number with two decimals.
std::string texto_shashin_analise(const Posicao& pos);
// "estado mate", "estado afogado", "estado empate" or "estado jogo".
void trata_estado(const Posicao& pos);
// "logstats on" starts gathering; anything else stops it and prints the 16 group lines.
void trata_logstats(std::istringstream& args);
