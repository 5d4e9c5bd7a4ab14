/*
 * Holds the Zobrist tables, which stay zero until inicia_zobrist fills them from the shared
 * generator, and the check test.
 */
#include "board/posicao.h"
#include "board/ataques.h"

const char* LETRAS_PECAS = "PNBRQKpnbrqk";

u64 zob_peca[12][64];
u64 zob_vez;
u64 zob_roque[64];
u64 zob_ep[8];
u64 zob_roque_mais1[65];
u64 aleatorio_estado = 0x9E3779B97F4A7C15ULL;

// A second call would go on from the advanced aleatorio_estado and give different keys.
void inicia_zobrist() {
    // Draw order fixes the key values: pieces, side, castling squares, en passant files.
    for (auto& peca : zob_peca)
        for (auto& z : peca) z = aleatorio64();
    zob_vez = aleatorio64();
    for (auto& z : zob_roque) z = aleatorio64();
    for (auto& z : zob_ep) z = aleatorio64();
    zob_roque_mais1[0] = 0;
    for (int r = 0; r < 64; r++) zob_roque_mais1[r + 1] = zob_roque[r];
}

bool Posicao::em_xeque() const {
    return casa_atacada(*this, casa_rei(*this, vez), 1 - vez, ocupacao[0] | ocupacao[1]);
}
