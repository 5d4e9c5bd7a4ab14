#pragma once
// Rules of the node search shared with the root and the tests.
#include <cstdint>
#include "board/posicao.h"
#include "search/ajustes.h"

struct Fio;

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

// Material of each piece code as material_lado counts it (kings and the empty square nothing).
constexpr int VALOR_CODIGO[13] = {100, 320, 330, 500, 900, 0, 100, 320, 330, 500, 900, 0, 0};

// material_lado of the position after capture or promotion l, from m, the material of pos: the
// mover gains the victim, and a promotion's new piece in place of its pawn.
inline int material_depois(const Posicao& pos, Lance l, int m) {
    int ganho = VALOR_CODIGO[pos.tabuleiro[lance_para(l)]];
    if (lance_tipo(l) == LANCE_EP) ganho = 100;
    else if (lance_tipo(l) == LANCE_PROMOCAO) ganho += VALOR_CODIGO[lance_promo(l) + 1] - 100;
    return -(m + ganho);
}

// Fio::quiescencia_material with m, the material_lado of pos, already known.
int quiescencia_material_de(Fio& f, const Posicao& pos, int alfa, int beta, int ply, int m);
