#pragma once
// The game record: keys of the positions played and the moves as they were received.
// The position command writes it; the search reads the keys for repetitions and the
// book reads the moves.
#include <string>
#include "board/posicao.h"

// Moves a game record keeps; a longer game is still played, its later positions unrecorded.
constexpr int MAX_LANCES_JOGO = 1023;
// Key entries: the set-up position and MAX_LANCES_JOGO moves, and room for a search path after them.
constexpr int MAX_HISTORICO = 1152;
extern u64 historico_jogo[MAX_HISTORICO];  // entry 0 the set-up position, entry i after move i
extern int n_historico;                    // index of the current position's key
extern std::string lances_jogo;            // move texts, single-spaced, as received
extern bool jogo_desde_inicio;             // the game was set up from the start position
