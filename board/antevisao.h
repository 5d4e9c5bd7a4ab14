#pragma once
// Legality and check of a move without making it. The search drops most late quiet moves at
// its frontier unsearched, and in check most of its moves are illegal; for those moves only
// these answers are needed, and working them out from the position is cheaper than a
// copy-make and an attack test.
#include "board/ataques.h"
#include "board/posicao.h"

// What the answers need, worked out once per position: the checks on the side to move, its
// pinned pieces, its pieces that block a line from its own long-range pieces to the enemy
// king, and the squares from which each kind of piece attacks the enemy king.
struct Antevisao {
    u64 occ;
    u64 evasao;       // where a piece other than the king must go: all squares out of check
    u64 cravadas;     // own pieces pinned to the own king
    u64 descobertas;  // own pieces whose leaving their line uncovers a check
    u64 xeque_de[6];  // by piece kind: squares from which it would attack the enemy king
    int rei;          // own king square
    int outro;        // the side not to move
    u64 linha_cravada[64];     // read only for squares in cravadas: where the piece may go
    u64 linha_descoberta[64];  // read only for squares in descobertas: where it still blocks
};

// xeque: whether the side to move is in check (the caller knows it already).
void prepara_antevisao(const Posicao& pos, bool xeque, Antevisao& v);

// A normal move or a promotion (not en passant, not castling) from `de` to `para`: the same
// answer as making it and testing the mover's king.
inline bool legal_antevisto(const Posicao& pos, const Antevisao& v, int de, int para) {
    // The king's own square drops out of the lines through it; a piece taken on `para` does
    // not attack its own square.
    if (de == v.rei) return !casa_atacada(pos, para, v.outro, v.occ ^ bit(de));
    return (v.evasao & bit(para)) && (!(v.cravadas & bit(de)) || (v.linha_cravada[de] & bit(para)));
}

// A legal quiet normal move (no capture, promotion, en passant or castling): does it check the
// enemy king? The side not to move is never in check in a position the search reaches, so a
// long-range piece cannot have been attacking the king along the line it leaves, and the
// squares seen from the king before the move are the ones that give check after it.
inline bool xeque_antevisto(const Antevisao& v, int tipo_peca, int de, int para) {
    return (v.xeque_de[tipo_peca] & bit(para)) ||
           ((v.descobertas & bit(de)) && !(v.linha_descoberta[de] & bit(para)));
}
