/*
 * Defines the shared search state at rest: no stop raised, no depth, node, mate or move
 * restriction, and time limits at -1.
 */
#include "search/controlo.h"

std::atomic<bool> parar{false};
std::atomic<bool> modo_infinito{false};
std::atomic<bool> modo_ponder{false};
int prof_maxima_pedida = 0;
std::atomic<std::int64_t> t_inicio{0}, t_suave{-1}, t_duro{-1};
std::int64_t ponder_suave = -1, ponder_duro = -1;
bool ponderhit_recebido = false;
std::atomic<std::uint64_t> limite_nos{0};
std::atomic<std::uint64_t> nos_reservados{0};
int mate_pedido = 0;
ListaLances lances_pedidos{{}, 0};
