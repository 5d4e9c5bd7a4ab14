#pragma once
// Move ordering: the score bands, the simple ordering of the root and quiescence, and selection.
// The searches read some bands back by value, so each band is named here once.
#include "board/posicao.h"

// Interior-node scores, highest first.
constexpr int ORDEM_TT = 2000000;        // the hash move
constexpr int ORDEM_PV = 1000000;        // the previous iteration's move at this ply
constexpr int ORDEM_CAPTURA = 100000;    // + 10 * victim - attacker / 100
constexpr int ORDEM_EP = ORDEM_CAPTURA + 999;
constexpr int ORDEM_PROMOCAO = 90000;    // + value of the new piece (added to a capture's too)
constexpr int ORDEM_KILLER = 80000;      // the first killer
constexpr int ORDEM_KILLER2 = 70000;
constexpr int ORDEM_CONTRA = 65000;      // the countermove
constexpr int ORDEM_PERDEDORA = 62000;   // + victim / 10: a capture that loses material
constexpr int ORDEM_HISTORIA = 60000;    // history scores are capped here
// Hash and PV moves, captures that do not lose, promotions and killers score above this;
// a quiet move at or below it is a late move for the pruning and the reductions.
constexpr int ORDEM_TATICA = ORDEM_KILLER2 - 1;

// A capture the exchange evaluation found losing (62,010 to 62,090).
constexpr bool captura_perdedora(int s) { return s >= ORDEM_PERDEDORA && s < ORDEM_PERDEDORA + 100; }

// Ordering used at the root and in quiescence (no memory terms).
int pontua_simples(const Posicao& pos, Lance l);
// pontos[i] = pontua_simples(pos, lista.lances[i]) for the whole list.
void pontua_simples_lista(const Posicao& pos, const ListaLances& lista, int* pontos);
// Swaps the best-scored move among i..n-1 into place i (first of equal scores wins).
inline void seleciona(ListaLances& lista, int* pontos, int i) {
    // The best score and its first place in one loop without branches.
    const int n = lista.n;
    int m = pontos[i], b = i;
    for (int j = i + 1; j < n; j++) {
        const bool maior = pontos[j] > m;
        m = maior ? pontos[j] : m;
        b = maior ? j : b;
    }
    if (b == i) return;
    const unsigned l = lista.lances[i];
    lista.lances[i] = lista.lances[b];
    lista.lances[b] = l;
    pontos[b] = pontos[i];
    pontos[i] = m;
}

// Normal move to an empty square, or castling.
inline bool lance_quieto(const Posicao& pos, Lance l) {
    const int tipo = lance_tipo(l);
    return tipo == LANCE_ROQUE || (tipo == LANCE_NORMAL && pos.tabuleiro[lance_para(l)] == VAZIO);
}
