#pragma once
// The "position" command: sets up the position and rebuilds the game record (board/jogo).
#include <sstream>
#include "board/posicao.h"

void trata_position(Posicao& pos, std::istringstream& args);
