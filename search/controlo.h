#pragma once
// Search control shared between the go command, the input poller and the workers.
#include <atomic>
#include <cstdint>
#include "board/posicao.h"

extern std::atomic<bool> parar;          // every worker unwinds when set
extern std::atomic<bool> modo_infinito;  // "go infinite", or pondering
extern std::atomic<bool> modo_ponder;
extern int prof_maxima_pedida;           // "go depth", 0 = none
extern std::atomic<std::int64_t> t_inicio, t_suave, t_duro;  // ms; -1 = no limit
extern std::int64_t ponder_suave, ponder_duro;               // limits held back while pondering
extern bool ponderhit_recebido;  // a ponderhit arrived during this search (main thread only)
// "go nodes": the search stops once the nodes of all workers reach it; 0 = none.
extern std::atomic<std::uint64_t> limite_nos;
// Of that limit, the nodes already handed out to the workers as steps between two looks.
extern std::atomic<std::uint64_t> nos_reservados;
// "go mate": a mate for the side to move in this many moves or fewer ends the search; 0 = none.
extern int mate_pedido;
// "go searchmoves": the legal moves listed, each once; the root searches only these. Empty: all.
extern ListaLances lances_pedidos;
