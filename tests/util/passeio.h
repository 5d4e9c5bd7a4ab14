#pragma once
// Positions for tests that sweep many real-looking positions: the legal children of a
// position, and the positions along random legal games.
#include <vector>
#include "board/posicao.h"

std::vector<Posicao> filhos_legais(const Posicao& pos);
std::vector<unsigned> lances_legais(const Posicao& pos);
// n positions along random games from `inicio` (restarting there at mate, stalemate or the
// fifty-move mark); the same seed gives the same positions.
std::vector<Posicao> posicoes_de_jogos(const Posicao& inicio, int n, unsigned semente);
