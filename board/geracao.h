/*
 * Turns one side's bitboards into pseudo-legal moves, which may leave the king in check, so
 * legality is still to be settled by whoever takes them. The entry point gera_para computes
 * occupancy and pawn pushes once and passes them to the helpers, which walk each set from the
 * lowest square up. Pawns come first, then the pieces from knight to king, then castling. Side and
 * mode are template parameters, resolved at compile time. The attack tables must be built
 * beforehand.
 */
#pragma once
// The pseudo-legal move generator as a template over its consumer: gera_para<LADO, SO_CAPTURAS>
// hands each move of side LADO to `saida` in generation order as it is found:
// saida.template lance<PECA>(de, para, tipo, promo) with PECA the moving piece's kind (a
// promotion comes as four moves: queen, rook, bishop, knight). gera_lances fills a list through
// it; perft takes the moves without storing them.
#include "board/ataques.h"
#include "board/posicao.h"

namespace geracao {

constexpr u64 FILA_1 = 0xFFULL;
constexpr u64 FILA_8 = 0xFFULL << 56;
constexpr u64 FILA_4 = 0xFFULL << 24;
constexpr u64 FILA_5 = 0xFFULL << 32;
constexpr u64 COL_A = 0x0101010101010101ULL, COL_H = COL_A << 7;

// The four promotions of one pawn move, queen first.
template <class Saida>
inline void promocoes(Saida& s, int de, int para) {
    for (int promo = 3; promo >= 0; promo--) s.template lance<PEAO>(de, para, LANCE_PROMOCAO, promo);
}

// Finds the origin from the target: a white push to 28 with passo 8 came from 20, and a black one
// to 36 with passo -8 came from 44.
template <int LADO, class Saida>
inline void empurroes(Saida& s, u64 alvos, int passo, u64 promo_fila, bool so_dama) {
    while (alvos) {
        const int para = pop_lsb(alvos);
        const int de = para - passo;
        if (bit(para) & promo_fila) {
            if (so_dama)
                s.template lance<PEAO>(de, para, LANCE_PROMOCAO, 3);
            else
                promocoes(s, de, para);
        } else {
            s.template lance<PEAO>(de, para, LANCE_NORMAL, 0);
        }
    }
}

// Shifting the enemy pieces backwards finds the pawns that can take them: an enemy on 35 marks
// white pawns on 28 and 26. The file masks stop wrapping: one on 32 marks 25, but not 23 on the
// far edge.
template <int LADO, class Saida>
inline void capturas_peao(const Posicao& p, Saida& s, u64 peoes, u64 opp) {
    constexpr u64 promo_fila = LADO == 0 ? FILA_8 : FILA_1;
    // Only the pawns with something to take, still in square order: the two diagonal steps of
    // all pawns at once tell which.
    const u64 com_alvo = LADO == 0 ? (((opp & ~COL_H) >> 7) | ((opp & ~COL_A) >> 9))
                                   : (((opp & ~COL_A) << 7) | ((opp & ~COL_H) << 9));
    u64 com_ep = 0;
    // A pawn of the other side standing on the en passant square would attack just the squares to
    // capture from: for White with ep 44, squares 35 and 37.
    if (p.ep >= 0) com_ep = ataques_peao[1 - LADO][p.ep];
    peoes &= com_alvo | com_ep;
    while (peoes) {
        const int de = pop_lsb(peoes);
        const u64 ataques = ataques_peao[LADO][de];
        u64 alvos = ataques & opp;
        while (alvos) {
            const int para = pop_lsb(alvos);
            if (bit(para) & promo_fila)
                promocoes(s, de, para);
            else
                s.template lance<PEAO>(de, para, LANCE_NORMAL, 0);
        }
        if (p.ep >= 0 && (ataques & bit(p.ep))) s.template lance<PEAO>(de, p.ep, LANCE_EP, 0);
    }
}

template <int LADO, int TIPO, class Saida>
inline void lances_peca(const Posicao& p, Saida& s, u64 alvo_ok, u64 todas) {
    u64 pecas = p.bb[LADO * 6 + TIPO];
    while (pecas) {
        const int de = pop_lsb(pecas);
        u64 a;
        if constexpr (TIPO == CAVALO) a = ataques_cavalo[de];
        else if constexpr (TIPO == BISPO) a = ataques_bispo(de, todas);
        else if constexpr (TIPO == TORRE) a = ataques_torre(de, todas);
        else if constexpr (TIPO == DAMA) a = ataques_dama(de, todas);
        else a = ataques_rei[de];
        // Slider attacks include the first blocker of either colour; this mask removes own pieces
        // and, in captures mode, empty squares.
        a &= alvo_ok;
        while (a) s.template lance<TIPO>(de, pop_lsb(a), LANCE_NORMAL, 0);
    }
}

template <int LADO, class Saida>
inline void roques(const Posicao& p, Saida& s, u64 todas) {
    const int k = casa_rei(p, LADO);
    for (int ala = 0; ala < 2; ala++) {
        const int r = p.roque[2 * LADO + ala];
        if (r < 0) continue;
        const int kd = (ala == 0 ? 6 : 2) + 56 * LADO;
        const int rd = (ala == 0 ? 5 : 3) + 56 * LADO;
        // King on 4 and rook on 0 need 1, 2 and 3 empty. The two starting squares are exempt,
        // since either piece may land on or cross the other's.
        const u64 precisa_vazio = (bit(kd) | bit(rd) | entre[k][kd] | entre[r][rd]) & ~(bit(k) | bit(r));
        if (precisa_vazio & todas) continue;
        // Covers the king's square and those it crosses. The landing square is not tested here and
        // falls to the later legality test.
        u64 caminho = bit(k) | entre[k][kd];
        bool atacado = false;
        while (caminho) {
            if (casa_atacada(p, pop_lsb(caminho), 1 - LADO, todas)) {
                atacado = true;
                break;
            }
        }
        // The target given is the rook's square, not the king's landing square.
        if (!atacado) s.template lance<REI>(k, r, LANCE_ROQUE, 0);
    }
}

}  // namespace geracao

template <int LADO, bool SO_CAPTURAS, class Saida>
[[gnu::always_inline]] inline void gera_para(const Posicao& p, Saida& s) {
    using namespace geracao;
    const u64 own = p.ocupacao[LADO], opp = p.ocupacao[1 - LADO];
    const u64 todas = own | opp, vazias = ~todas;
    const u64 peoes = p.bb[LADO * 6 + PEAO];
    constexpr u64 promo_fila = LADO == 0 ? FILA_8 : FILA_1;
    constexpr int passo = LADO == 0 ? 8 : -8;
    const u64 simples = (LADO == 0 ? peoes << 8 : peoes >> 8) & vazias;

    if constexpr (SO_CAPTURAS) {
        // Quiet promotions count as captures here, but only to a queen; capturing promotions still
        // come in all four kinds.
        empurroes<LADO>(s, simples & promo_fila, passo, promo_fila, true);
        capturas_peao<LADO>(p, s, peoes, opp);
        lances_peca<LADO, CAVALO>(p, s, opp, todas);
        lances_peca<LADO, BISPO>(p, s, opp, todas);
        lances_peca<LADO, TORRE>(p, s, opp, todas);
        lances_peca<LADO, DAMA>(p, s, opp, todas);
        lances_peca<LADO, REI>(p, s, opp, todas);
    } else {
        empurroes<LADO>(s, simples, passo, promo_fila, false);
        // Starting from the single pushes ensures that the crossed square is empty, and the rank
        // mask admits only pawns from their starting rank: 12 to 20 to 28.
        const u64 duplos = (LADO == 0 ? simples << 8 : simples >> 8) & vazias & (LADO == 0 ? FILA_4 : FILA_5);
        empurroes<LADO>(s, duplos, 2 * passo, 0, false);
        capturas_peao<LADO>(p, s, peoes, opp);
        lances_peca<LADO, CAVALO>(p, s, ~own, todas);
        lances_peca<LADO, BISPO>(p, s, ~own, todas);
        lances_peca<LADO, TORRE>(p, s, ~own, todas);
        lances_peca<LADO, DAMA>(p, s, ~own, todas);
        lances_peca<LADO, REI>(p, s, ~own, todas);
        roques<LADO>(p, s, todas);
    }
}
