/*
 * Appends the pseudo-legal moves of the side to move to a list. Pawn pushes are shifted as a whole
 * bitboard, while other pieces look up their attacks square by square, so inicia_tabelas must have
 * run. A move may leave its own king attacked; callers find that out with a legality test after
 * making it. Castling is the exception in part, since the squares the king leaves and crosses are
 * tested here.
 */
#include "board/lances.h"
#include "board/ataques.h"

namespace {

constexpr u64 FILA_1 = 0xFFULL;
constexpr u64 FILA_8 = 0xFFULL << 56;
constexpr u64 FILA_4 = 0xFFULL << 24;
constexpr u64 FILA_5 = 0xFFULL << 32;

inline void junta(ListaLances& l, unsigned m) { l.lances[l.n++] = m; }

// `alvos` holds destinations, and the origin is found by stepping back: a double push to 28 with
// passo 16 came from 12.
inline void empurroes(ListaLances& l, u64 alvos, int passo, u64 promo_fila, bool so_dama) {
    while (alvos) {
        int para = pop_lsb(alvos);
        int de = para - passo;
        if (bit(para) & promo_fila) {
            if (so_dama)
                junta(l, faz_lance(de, para, LANCE_PROMOCAO, 3));
            else
                gera_promocoes(l, de, para);
        } else {
            junta(l, faz_lance(de, para));
        }
    }
}

inline void capturas_peao(const Posicao& p, ListaLances& l, u64 peoes, u64 opp, u64 promo_fila) {
    const int lado = p.vez;
    // Only the pawns with something to take, still in square order: the two diagonal steps of
    // all pawns at once tell which.
    constexpr u64 COL_A = 0x0101010101010101ULL, COL_H = COL_A << 7;
    // Steps back from the enemy pieces to the pawns that could take them: for colour 0, a piece on
    // d5 (35) gives e4 (28) and c4 (26). The file masks stop wrapping; without them a piece on h5
    // (39) would give a5 (32).
    const u64 com_alvo = lado == 0 ? (((opp & ~COL_H) >> 7) | ((opp & ~COL_A) >> 9))
                                   : (((opp & ~COL_A) << 7) | ((opp & ~COL_H) << 9));
    u64 com_ep = 0;
    // A pawn of the other colour on the en passant square would attack just the squares from which
    // this side can take: e6 gives d5 and f5.
    if (p.ep >= 0) com_ep = ataques_peao[1 - lado][p.ep];
    peoes &= com_alvo | com_ep;
    while (peoes) {
        int de = pop_lsb(peoes);
        u64 ataques = ataques_peao[lado][de];
        u64 alvos = ataques & opp;
        while (alvos) {
            int para = pop_lsb(alvos);
            if (bit(para) & promo_fila)
                gera_promocoes(l, de, para);
            else
                junta(l, faz_lance(de, para));
        }
        // The en passant square is empty, so it is not among `opp`; the LANCE_EP type tells
        // executa_lance to remove the pawn behind it.
        if (p.ep >= 0 && (ataques & bit(p.ep))) junta(l, faz_lance(de, p.ep, LANCE_EP));
    }
}

template <int TIPO>
inline void lances_peca(const Posicao& p, ListaLances& l, u64 alvo_ok, u64 todas) {
    u64 pecas = p.bb[p.vez * 6 + TIPO];
    while (pecas) {
        int de = pop_lsb(pecas);
        u64 a;
        if constexpr (TIPO == CAVALO) a = ataques_cavalo[de];
        else if constexpr (TIPO == BISPO) a = ataques_bispo(de, todas);
        else if constexpr (TIPO == TORRE) a = ataques_torre(de, todas);
        else if constexpr (TIPO == DAMA) a = ataques_dama(de, todas);
        else a = ataques_rei[de];
        // Slider attacks include the first blocker of either colour, so this mask is also what
        // keeps pieces from taking their own side.
        a &= alvo_ok;
        while (a) junta(l, faz_lance(de, pop_lsb(a)));
    }
}

void roques(const Posicao& p, ListaLances& l, u64 todas) {
    const int lado = p.vez;
    const int k = casa_rei(p, lado);
    for (int ala = 0; ala < 2; ala++) {
        int r = p.roque[2 * lado + ala];
        if (r < 0) continue;
        int kd = (ala == 0 ? 6 : 2) + 56 * lado;
        int rd = (ala == 0 ? 5 : 3) + 56 * lado;
        // King and rook may start anywhere on the back rank, and their own squares do not count as
        // blocked. From e1 with a rook on a1 this leaves b1, c1 and d1; with one on h1, f1 and g1.
        u64 precisa_vazio = (bit(kd) | bit(rd) | entre[k][kd] | entre[r][rd]) & ~(bit(k) | bit(r));
        if (precisa_vazio & todas) continue;
        // The start square is included, so there is no castling out of check. The destination is
        // left to lance_legal, which sees the occupancy after the rook has moved.
        u64 caminho = bit(k) | entre[k][kd];
        bool atacado = false;
        while (caminho) {
            if (casa_atacada(p, pop_lsb(caminho), 1 - lado, todas)) {
                atacado = true;
                break;
            }
        }
        if (!atacado) junta(l, faz_lance(k, r, LANCE_ROQUE));
    }
}

}  // namespace

void gera_promocoes(ListaLances& lista, int de, int para) {
    unsigned* d = lista.lances + lista.n;
    // Queen first, knight last; executa_lance adds 1 to this number to get the piece kind.
    d[0] = faz_lance(de, para, LANCE_PROMOCAO, 3);
    d[1] = faz_lance(de, para, LANCE_PROMOCAO, 2);
    d[2] = faz_lance(de, para, LANCE_PROMOCAO, 1);
    d[3] = faz_lance(de, para, LANCE_PROMOCAO, 0);
    lista.n += 4;
}

void gera_lances(const Posicao& p, ListaLances& l, bool so_capturas) {
    const int lado = p.vez;
    const u64 own = p.ocupacao[lado], opp = p.ocupacao[1 - lado];
    const u64 todas = own | opp, vazias = ~todas;
    const u64 peoes = p.bb[lado * 6 + PEAO];
    const u64 promo_fila = lado == 0 ? FILA_8 : FILA_1;
    const int passo = lado == 0 ? 8 : -8;
    const u64 simples = (lado == 0 ? peoes << 8 : peoes >> 8) & vazias;

    if (so_capturas) {
        // Capture mode also takes in pushes to the last rank, as queens only; promotions by
        // capture still give all four pieces.
        empurroes(l, simples & promo_fila, passo, promo_fila, true);
        capturas_peao(p, l, peoes, opp, promo_fila);
        lances_peca<CAVALO>(p, l, opp, todas);
        lances_peca<BISPO>(p, l, opp, todas);
        lances_peca<TORRE>(p, l, opp, todas);
        lances_peca<DAMA>(p, l, opp, todas);
        lances_peca<REI>(p, l, opp, todas);
        return;
    }
    empurroes(l, simples, passo, promo_fila, false);
    // Built from the single pushes, so the square passed over is known to be empty. The rank mask
    // admits only pawns from their first rank: e2 reaches e4, but e3 would land on e5 and is
    // dropped.
    const u64 duplos = (lado == 0 ? simples << 8 : simples >> 8) & vazias & (lado == 0 ? FILA_4 : FILA_5);
    empurroes(l, duplos, 2 * passo, 0, false);
    capturas_peao(p, l, peoes, opp, promo_fila);
    lances_peca<CAVALO>(p, l, ~own, todas);
    lances_peca<BISPO>(p, l, ~own, todas);
    lances_peca<TORRE>(p, l, ~own, todas);
    lances_peca<DAMA>(p, l, ~own, todas);
    lances_peca<REI>(p, l, ~own, todas);
    roques(p, l, todas);
}
