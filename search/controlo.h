#pragma once
// Search control shared between the go command, the input poller and the workers.
#include <atomic>
#include <cstdint>
#include "board/posicao.h"

extern std::atomic<bool> parar;          // every worker unwinds when set
extern std::atomic<bool> modo_infinito;  // "go infinite", or pondering
extern std::atomic<bool> modo_ponder;

// What one go line asks of the search. The go command fills it; the search keeps its own copy
// of what it needs and changes no option for it.
struct PedidoBusca {
    std::int64_t inicio_us = 0;  // when the go line was read (RelogioBusca's clock)
    // The side to move's clock, the opponent's, movetime (ms; -1 = none).
    std::int64_t tempo = -1, incremento = 0, tempo_adv = -1, movetime = -1;
    std::int32_t movestogo = 0;
    int prof = 0;             // "go depth", 0 = none
    std::uint64_t nos = 0;    // node limit, all threads together (the level's budget too); 0 = none
    int mate = 0;             // "go mate", 0 = none
    bool infinito = false;
    bool ponder = false;
    ListaLances lances{{}, 0};  // "go searchmoves", legal and each once; empty: all
    int linhas = 1;             // root lines searched to exact scores and reported
    bool nivel = false;         // limited strength: the move is drawn among the lines
    bool analise = false;       // analysing ("go infinite" or UCI_AnalyseMode): exact root scores
};

// The search's own state for one request, written by prepara_busca before any worker starts
// and only read while it runs.
extern int prof_maxima_pedida;  // "go depth", 0 = none
// "go nodes": the search stops once the nodes of all workers reach it; 0 = none.
extern std::atomic<std::uint64_t> limite_nos;
// Of that limit, the nodes already handed out to the workers as steps between two looks.
extern std::atomic<std::uint64_t> nos_reservados;
// "go mate": a mate for the side to move in this many moves or fewer ends the search; 0 = none.
extern int mate_pedido;
// "go searchmoves": the legal moves listed, each once; the root searches only these. Empty: all.
extern ListaLances lances_pedidos;
// Root lines of this search (at least 1).
extern int linhas_pedidas;
// Limited strength: the move is drawn among the root lines.
extern bool nivel_pedido;
// Analysing: a root move that fails high on its turbo cap is searched again to an exact score.
extern bool analise_pedida;

// The one reset of a search: flags, the request's values and the clock, whose limits come from
// the request's clock values in `raiz`.
void prepara_busca(const Posicao& raiz, const PedidoBusca& p);
