#pragma once
// The "go" command: limits, book move, search, the wait of infinite/ponder mode, bestmove.
#include <sstream>
#include "board/posicao.h"

void trata_go(Posicao& pos, std::istringstream& args);
