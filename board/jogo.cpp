/*
 * Defines the storage of the game record, empty at program start.
 */
#include "board/jogo.h"

u64 historico_jogo[MAX_HISTORICO];
int n_historico = 0;
std::string lances_jogo;
bool jogo_desde_inicio = false;
