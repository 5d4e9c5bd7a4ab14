#pragma once
// Options of the search proper (written by "setoption" between searches only).
#include <cstdint>
#include "board/posicao.h"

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

extern int MULTI_PV;        // "MultiPV": root lines searched to exact scores and reported

// Pruning, reductions and extensions of the interior nodes.
extern bool USA_RFP;        // "Reverse futility"
extern int RFP_PROF;        // "RFP depth"
extern int RFP_MARGEM;      // "RFP margin"
extern int RFP_LADO;        // "RFP side"
extern bool USA_FUT;        // "Futility pruning"
extern int FUT_PROF;        // "Futility depth"
extern int FUT_MARGEM;      // "Futility margin"
extern int FUT_LADO;        // "Futility side"
extern bool USA_LMP;        // "Late move pruning"
extern int LMP_PROF;        // "LMP depth"
extern int LMP_LADO;        // "LMP side"
extern bool FILTRO_VERTICAL;  // "Vertical filter"
extern int VPROF;           // "Vertical depth"
extern int VMARGEM;         // ten times "Vertical margin"
extern bool USA_EMR;        // "Early move reductions"
extern int EMR_MODO;        // "EMR mode"
extern int EMR_INICIO;      // "EMR start level"
extern bool EMR_SURPRESA;   // "EMR surprise"
extern bool USA_LMR;        // "LMR" (only with PVS)
extern bool USA_SE;         // "Singular extensions"
extern int SE_PROF;         // "SE depth"
extern int SE_MARGEM;       // "SE margin"

// Side rule of the "... side" options: plies count from the root, even plies are the root side's.
constexpr bool lado_permite(int lado, int ply) {
    return lado == 0 || (lado == 1 && (ply & 1) == 0) || (lado == 2 && (ply & 1) == 1);
}

// Reduced depth of a late quiet move (legal count `n`, depth after the check extension).
constexpr int prof_reduzida(int prof, int n, bool janela_nula) {
    const int r = n > 6 && prof > 5 ? 2 : 1;
    if (janela_nula || n <= 12) return prof - 1 - r;
    return r + 1 < prof - 1 ? prof - 2 - r : 1;
}

// A move the early move reductions may consider: quiet, not checking, not a pawn push to the
// sixth rank or beyond, and giving up at most 150 of the root's material balance.
bool emr_lance_candidato(const Posicao& pos, Lance l, bool quieto, bool da_xeque, int material_depois,
                         int mat_raiz);
