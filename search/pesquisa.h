#pragma once
// Options of the search proper (written by "setoption" between searches only).
#include <cstdint>

extern bool USA_PVS;    // "PVS"
extern bool NULL_MOVE;  // "Null move"
extern int AVAL_MODO;   // "Evaluation": 0 simple, 1 Kelto, 2 Quarn
extern bool QS_QUARN;   // "Leaf quiescence": material quiescence with a frozen positional part

extern bool USA_SEE;    // "SEE"
extern int SEE_LADO;    // "SEE side": 0 every ply, 1 even plies only, 2 odd plies only
extern bool SEE_ORDEM;  // "SEE ordering"
extern bool USA_CM;     // "Countermove"

extern bool USA_ASP;    // "Aspiration windows"
extern int ASP_PROF;    // "Aspiration depth"
extern int ASP_JANELA;  // "Aspiration window"

extern bool TURBO;          // "Turbo search"
extern bool TURBO_DEGRAUS;  // "Turbo stages"
extern int TURBO_DPROF;     // "Turbo stages depth"
extern bool TURBO_EXATO;    // "Turbo exact"

// Side rule of the "... side" options: plies count from the root, even plies are the root side's.
constexpr bool lado_permite(int lado, int ply) {
    return lado == 0 || (lado == 1 && (ply & 1) == 0) || (lado == 2 && (ply & 1) == 1);
}
