#pragma once
// Iterative deepening at the root: aspiration bound and turbo caps, exposed for tests, and the
// root lines a search leaves.
#include "search/fio.h"

// Lower aspiration bound of an iteration (-32000 = none); one-sided, there is no upper bound.
int limite_aspiracao(bool repeticao, int prof, int pv_ant_n, int valor);

// Turbo cap of one root move (32000 = none). i: iteration depth; f: previous iteration's score;
// Y: best score so far in this iteration (-32000 if none); alfa: the bound the move must beat;
// visto/bo: searched before and its score then; W: material after the move, root side's view.
int teto_turbo(int i, int pv_ant_n, int f, int Y, int alfa, bool visto, int bo, int W);

// The root lines of worker f's last counted iteration, best first: the k best root moves
// (k = MultiPV, fewer when fewer moves were searched), each with its score, bound kind and
// variation. Points `linhas` at them and returns their number (0 before any iteration counted).
int linhas_raiz(const Fio& f, const LinhaRaiz*& linhas);
