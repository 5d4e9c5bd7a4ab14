/*
 * Builds the lookup tables that move generation and the attack tests read. Leaper attacks come
 * from stepping off each square; slider attacks go through magic entries. The order inside
 * inicia_tabelas is fixed: the empty-board rays and entre are read through the slider lookups,
 * which work only once procura_magias has returned.
 */
#include "board/ataques.h"

u64 ataques_peao[2][64];
u64 ataques_cavalo[64];
u64 ataques_rei[64];
Magia magia_bispo[64];
Magia magia_torre[64];
std::vector<u64> tabela_bispo;
std::vector<u64> tabela_torre;
u64 entre[64][64];
u64 raios_bispo[64];
u64 raios_torre[64];

const int DX_TORRE[4] = {1, -1, 0, 0};
const int DY_TORRE[4] = {0, 0, 1, -1};
const int DX_BISPO[4] = {1, 1, -1, -1};
const int DY_BISPO[4] = {1, -1, 1, -1};

namespace {

// Column and rank are tested apart, so a step cannot wrap round the edge: from a1 the step {-1, 2}
// gives nx = -1 and is dropped.
u64 saltos(int casa, const int (*passos)[2], int n) {
    u64 r = 0;
    int x = casa & 7, y = casa >> 3;
    for (int i = 0; i < n; i++) {
        int nx = x + passos[i][0], ny = y + passos[i][1];
        if (nx >= 0 && nx < 8 && ny >= 0 && ny < 8) r |= bit(nx + 8 * ny);
    }
    return r;
}

}  // namespace

// The mask's bit count sets the size of the square's table. A rook on a1 keeps its own file and
// rank but loses a8 and h1, leaving 12 bits and so 4096 entries.
u64 mascara_relevante(int casa, bool bispo) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    int x0 = casa & 7, y0 = casa >> 3;
    u64 m = 0;
    for (int d = 0; d < 4; d++) {
        int x = x0 + dx[d], y = y0 + dy[d];
        while (x >= 0 && x < 8 && y >= 0 && y < 8) {
            m |= bit(x + 8 * y);
            x += dx[d];
            y += dy[d];
        }
    }
    // Edges that a ray runs into never block anything beyond them.
    const u64 col_a = 0x0101010101010101ULL, col_h = col_a << 7;
    const u64 fila_1 = 0xFFULL, fila_8 = fila_1 << 56;
    if (x0 != 0) m &= ~col_a;
    if (x0 != 7) m &= ~col_h;
    if (y0 != 0) m &= ~fila_1;
    if (y0 != 7) m &= ~fila_8;
    return m;
}

u64 ataques_deslizantes(int casa, u64 ocupacao, const int* dx, const int* dy) {
    u64 r = 0;
    int x0 = casa & 7, y0 = casa >> 3;
    for (int d = 0; d < 4; d++) {
        int x = x0 + dx[d], y = y0 + dy[d];
        while (x >= 0 && x < 8 && y >= 0 && y < 8) {
            int s = x + 8 * y;
            r |= bit(s);
            if (ocupacao & bit(s)) break;
            x += dx[d];
            y += dy[d];
        }
    }
    return r;
}

void inicia_tabelas(int threads) {
    static const int REI_P[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static const int CAV_P[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static const int PB_P[2][2] = {{-1, 1}, {1, 1}};
    static const int PP_P[2][2] = {{-1, -1}, {1, -1}};
    for (int s = 0; s < 64; s++) {
        ataques_rei[s] = saltos(s, REI_P, 8);
        ataques_cavalo[s] = saltos(s, CAV_P, 8);
        ataques_peao[0][s] = saltos(s, PB_P, 2);
        ataques_peao[1][s] = saltos(s, PP_P, 2);
    }
    // The sizes are the sums of 2^bits over the 64 masks. They are set before the search because
    // each Magia keeps a raw pointer into these vectors, which a later resize would leave
    // dangling.
    tabela_bispo.assign(5248, 0);
    tabela_torre.assign(102400, 0);
    procura_magias(threads);
    for (int s = 0; s < 64; s++) {
        raios_bispo[s] = ataques_bispo(s, 0);
        raios_torre[s] = ataques_torre(s, 0);
    }
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            // Each square blocks the other's ray, so only squares strictly between survive the
            // AND: a1 and d1 leave b1 and c1. Pairs on no common line keep 0.
            entre[a][b] = 0;
            if (a == b) continue;
            if (ataques_bispo(a, 0) & bit(b))
                entre[a][b] = ataques_bispo(b, bit(a)) & ataques_bispo(a, bit(b));
            else if (ataques_torre(a, 0) & bit(b))
                entre[a][b] = ataques_torre(b, bit(a)) & ataques_torre(a, bit(b));
        }
}
