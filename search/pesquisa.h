#pragma once
// Rules of the node search shared with the root and the tests.
#include <cstdint>
#include "board/posicao.h"
#include "search/ajustes.h"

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
