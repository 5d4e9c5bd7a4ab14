/*
 * Scores a position from material and piece-square tables, and holds the tables and masks that the
 * Kelto evaluation reads as well. avalia sums a middlegame and an endgame total for each colour,
 * blends them by the weight from fase and turns the result to the side to move. It needs none of
 * the masks, but the Kelto terms do, so inicia_avaliacao must run before them, with ataques_rei
 * already filled.
 */
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/avaliacao.h"
#include "board/ataques.h"

// avalia and the Kelto terms write these five values out as literals, so a change here alone does
// not reach them.
const std::int32_t VALOR[8] = {100, 320, 330, 500, 900, 0, 0, 0};

// Row 0 is the far rank, so entrada_tabela flips White squares: a White pawn on e2, square 12,
// reads entry 52 and gets -20, while on e4, square 28, entry 36 gives 20.
const std::int32_t T_PEAO[64] = {
     0,  0,   0,   0,   0,   0,  0,  0,
    50, 50,  50,  50,  50,  50, 50, 50,
    10, 10,  20,  30,  30,  20, 10, 10,
     5,  5,  10,  25,  25,  10,  5,  5,
     0,  0,   0,  20,  20,   0,  0,  0,
     5, -5, -10,   0,   0, -10, -5,  5,
     5, 10,  10, -20, -20,  10, 10,  5,
     0,  0,   0,   0,   0,   0,  0,  0};

const std::int32_t T_PEAO_FINAL[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    90, 90, 90, 90, 90, 90, 90, 90,
    50, 50, 50, 50, 50, 50, 50, 50,
    30, 30, 30, 30, 30, 30, 30, 30,
    15, 15, 15, 15, 15, 15, 15, 15,
     5,  5,  5,  5,  5,  5,  5,  5,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

const std::int32_t T_CAVALO[64] = {
    -50, -40, -30, -30, -30, -30, -40, -50,
    -40, -20,   0,   0,   0,   0, -20, -40,
    -30,   0,  10,  15,  15,  10,   0, -30,
    -30,   5,  15,  20,  20,  15,   5, -30,
    -30,   0,  15,  20,  20,  15,   0, -30,
    -30,   5,  10,  15,  15,  10,   5, -30,
    -40, -20,   0,   5,   5,   0, -20, -40,
    -50, -40, -30, -30, -30, -30, -40, -50};

const std::int32_t T_BISPO[64] = {
    -20, -10, -10, -10, -10, -10, -10, -20,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   5,   5,  10,  10,   5,   5, -10,
    -10,   0,  10,  10,  10,  10,   0, -10,
    -10,  10,  10,  10,  10,  10,  10, -10,
    -10,   5,   0,   0,   0,   0,   5, -10,
    -20, -10, -10, -10, -10, -10, -10, -20};

const std::int32_t T_TORRE[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
     5, 10, 10, 10, 10, 10, 10,  5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
     0,  0,  0,  5,  5,  0,  0,  0};

const std::int32_t T_DAMA[64] = {
    -20, -10, -10, -5, -5, -10, -10, -20,
    -10,   0,   0,  0,  0,   0,   0, -10,
    -10,   0,   5,  5,  5,   5,   0, -10,
     -5,   0,   5,  5,  5,   5,   0,  -5,
      0,   0,   5,  5,  5,   5,   0,  -5,
    -10,   5,   5,  5,  5,   5,   0, -10,
    -10,   0,   5,  0,  0,   0,   0, -10,
    -20, -10, -10, -5, -5, -10, -10, -20};

const std::int32_t T_REI[64] = {
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -20, -30, -30, -40, -40, -30, -30, -20,
    -10, -20, -20, -20, -20, -20, -20, -10,
     20,  20,   0,   0,   0,   0,  20,  20,
     20,  30,  10,   0,   0,  10,  30,  20};

// Draws the king to the centre as the phase falls: on g1 a White king gets 30 from T_REI but -30
// here, on e4 -40 there but 40 here.
const std::int32_t T_REI_FINAL[64] = {
    -50, -40, -30, -20, -20, -30, -40, -50,
    -30, -20, -10,   0,   0, -10, -20, -30,
    -30, -10,  20,  30,  30,  20, -10, -30,
    -30, -10,  30,  40,  40,  30, -10, -30,
    -30, -10,  30,  40,  40,  30, -10, -30,
    -30, -10,  20,  30,  30,  20, -10, -30,
    -30, -30,   0,   0,   0,   0, -30, -30,
    -50, -30, -30, -30, -30, -30, -30, -50};

const std::int32_t PASSADO_MG[8] = {0, 5, 10, 15, 25, 40, 60, 0};
const std::int32_t PASSADO_EG[8] = {0, 10, 20, 35, 60, 100, 150, 0};

// Follows the group order of NOME_GRUPO: the ones at 3, 4 and 10 mark isolated pawns, doubled
// pawns and islands. Reordering the groups means reordering this table.
const std::uint8_t PENALIZA[N_GRUPOS] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};

u64 coluna_bb[8];
u64 colunas_vizinhas[8];
u64 frente_passado[2][64];
u64 zona_rei[64];

// The starting pieces give 4 + 4 + 8 + 8 = 24. Promotions can exceed that, and without the cap
// avalia would weight the endgame sum negatively.
int fase(const Posicao& pos) {
    int p = popcount(pos.bb[CAVALO] | pos.bb[6 + CAVALO]) + popcount(pos.bb[BISPO] | pos.bb[6 + BISPO]) +
            2 * popcount(pos.bb[TORRE] | pos.bb[6 + TORRE]) + 4 * popcount(pos.bb[DAMA] | pos.bb[6 + DAMA]);
    return p > 24 ? 24 : p;
}

int avalia(const Posicao& pos) {
    const int p = fase(pos);
    int mg[2] = {0, 0}, eg[2] = {0, 0};
    for (int cor = 0; cor < 2; cor++) {
        const u64* b = pos.bb + cor * 6;
        for (u64 x = b[PEAO]; x;) {
            int t = entrada_tabela(cor, pop_lsb(x));
            mg[cor] += 100 + T_PEAO[t];
            eg[cor] += 100 + T_PEAO_FINAL[t];
        }
        // These pieces have one table for both phases, so their sum goes into both totals.
        int m = 0;
        for (u64 x = b[CAVALO]; x;) m += 320 + T_CAVALO[entrada_tabela(cor, pop_lsb(x))];
        for (u64 x = b[BISPO]; x;) m += 330 + T_BISPO[entrada_tabela(cor, pop_lsb(x))];
        for (u64 x = b[TORRE]; x;) m += 500 + T_TORRE[entrada_tabela(cor, pop_lsb(x))];
        for (u64 x = b[DAMA]; x;) m += 900 + T_DAMA[entrada_tabela(cor, pop_lsb(x))];
        mg[cor] += m;
        eg[cor] += m;
        for (u64 x = b[REI]; x;) {
            int t = entrada_tabela(cor, pop_lsb(x));
            mg[cor] += T_REI[t];
            eg[cor] += T_REI_FINAL[t];
        }
    }
    // With p = 12, a middlegame lead of 30 and an endgame lead of 10 give (360 + 120) / 24 = 20.
    // Division truncates toward zero, so swapping the colours' sums exactly negates the score.
    int score = (p * (mg[0] - mg[1]) + (24 - p) * (eg[0] - eg[1])) / 24;
    return pos.vez == BRANCAS ? score : -score;
}

void inicia_avaliacao() {
    inicia_ln();
    for (int f = 0; f < 8; f++) coluna_bb[f] = u64(0x0101010101010101ULL) << f;
    for (int f = 0; f < 8; f++) {
        colunas_vizinhas[f] = 0;
        if (f > 0) colunas_vizinhas[f] |= coluna_bb[f - 1];
        if (f < 7) colunas_vizinhas[f] |= coluna_bb[f + 1];
    }
    for (int s = 0; s < 64; s++) {
        const int f = s & 7, r = s >> 3;
        const u64 tres = coluna_bb[f] | colunas_vizinhas[f];
        u64 acima = 0, abaixo = 0;
        // For e4, square 28, the d, e and f files leave 12 squares above and 9 below. From the
        // last rank this loop makes no turn and the mask stays empty.
        for (int rr = r + 1; rr < 8; rr++) acima |= u64(0xFF) << (8 * rr);
        for (int rr = 0; rr < r; rr++) abaixo |= u64(0xFF) << (8 * rr);
        frente_passado[BRANCAS][s] = acima & tres;
        frente_passado[PRETAS][s] = abaixo & tres;
        zona_rei[s] = bit(s) | ataques_rei[s];
    }
}
