#pragma once
// Pseudo-legal move generation, copy-make and the legality test.
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include "board/ataques.h"
#include "board/posicao.h"

// Appends at lista.n: the caller sets lista.n = 0 first.
void gera_lances(const Posicao& pos, ListaLances& lista, bool so_capturas);
void gera_promocoes(ListaLances& lista, int de, int para);

// The generator itself, for side LADO, handing each move to `saida` in generation order as it
// is found: saida.template lance<PECA>(de, para, tipo, promo) with PECA the moving piece's kind,
// and saida.promocoes(de, para) for the four promotions (queen, rook, bishop, knight). The list
// is one consumer; perft's last ply takes the moves without storing them.
namespace geracao {

constexpr u64 FILA_1 = 0xFFULL;
constexpr u64 FILA_8 = 0xFFULL << 56;
constexpr u64 FILA_4 = 0xFFULL << 24;
constexpr u64 FILA_5 = 0xFFULL << 32;
constexpr u64 COL_A = 0x0101010101010101ULL, COL_H = COL_A << 7;

template <int LADO, class Saida>
inline void empurroes(Saida& s, u64 alvos, int passo, u64 promo_fila, bool so_dama) {
    while (alvos) {
        const int para = pop_lsb(alvos);
        const int de = para - passo;
        if (bit(para) & promo_fila) {
            if (so_dama)
                s.template lance<PEAO>(de, para, LANCE_PROMOCAO, 3);
            else
                s.promocoes(de, para);
        } else {
            s.template lance<PEAO>(de, para, LANCE_NORMAL, 0);
        }
    }
}

template <int LADO, class Saida>
inline void capturas_peao(const Posicao& p, Saida& s, u64 peoes, u64 opp) {
    constexpr u64 promo_fila = LADO == 0 ? FILA_8 : FILA_1;
    // Only the pawns with something to take, still in square order: the two diagonal steps of
    // all pawns at once tell which.
    const u64 com_alvo = LADO == 0 ? (((opp & ~COL_H) >> 7) | ((opp & ~COL_A) >> 9))
                                   : (((opp & ~COL_A) << 7) | ((opp & ~COL_H) << 9));
    u64 com_ep = 0;
    if (p.ep >= 0) com_ep = ataques_peao[1 - LADO][p.ep];
    peoes &= com_alvo | com_ep;
    while (peoes) {
        const int de = pop_lsb(peoes);
        const u64 ataques = ataques_peao[LADO][de];
        u64 alvos = ataques & opp;
        while (alvos) {
            const int para = pop_lsb(alvos);
            if (bit(para) & promo_fila)
                s.promocoes(de, para);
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
        const u64 precisa_vazio = (bit(kd) | bit(rd) | entre[k][kd] | entre[r][rd]) & ~(bit(k) | bit(r));
        if (precisa_vazio & todas) continue;
        u64 caminho = bit(k) | entre[k][kd];
        bool atacado = false;
        while (caminho) {
            if (casa_atacada(p, pop_lsb(caminho), 1 - LADO, todas)) {
                atacado = true;
                break;
            }
        }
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
        empurroes<LADO>(s, simples & promo_fila, passo, promo_fila, true);
        capturas_peao<LADO>(p, s, peoes, opp);
        lances_peca<LADO, CAVALO>(p, s, opp, todas);
        lances_peca<LADO, BISPO>(p, s, opp, todas);
        lances_peca<LADO, TORRE>(p, s, opp, todas);
        lances_peca<LADO, DAMA>(p, s, opp, todas);
        lances_peca<LADO, REI>(p, s, opp, todas);
    } else {
        empurroes<LADO>(s, simples, passo, promo_fila, false);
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

// Make-move and the legality test are inline: perft and the search call them at every node.
inline void executa_lance(const Posicao& s, Posicao& p, unsigned lance) {
    // Every field is computed from the source record and only written to the copy.
    p = s;
    const int de = lance_de(lance), para = lance_para(lance), tipo = lance_tipo(lance);
    const int lado = s.vez, outro = 1 - lado;
    const int movida = s.tabuleiro[de];
    p.ep = -1;
    p.regra50 = s.regra50 + 1;
    p.vez = outro;
    p.num_lance = s.num_lance + lado;

    if (tipo == LANCE_ROQUE) {
        const bool curto = de < para;
        const int rei = lado * 6 + REI, torre = lado * 6 + TORRE;
        const int kd = (curto ? 6 : 2) + 56 * lado, rd = (curto ? 5 : 3) + 56 * lado;
        p.tabuleiro[de] = VAZIO;
        p.tabuleiro[para] = VAZIO;
        p.tabuleiro[kd] = std::int8_t(rei);
        p.tabuleiro[rd] = std::int8_t(torre);
        p.bb[rei] = s.bb[rei] ^ bit(de) ^ bit(kd);
        p.bb[torre] = s.bb[torre] ^ bit(para) ^ bit(rd);
        p.ocupacao[lado] = s.ocupacao[lado] ^ bit(de) ^ bit(para) ^ bit(kd) ^ bit(rd);
        p.chave_pecas = s.chave_pecas ^ zob_peca[rei][de] ^ zob_peca[rei][kd] ^ zob_peca[torre][para] ^
                        zob_peca[torre][rd];
        p.roque[2 * lado] = p.roque[2 * lado + 1] = -1;
        return;
    }
    u64 chave = s.chave_pecas;
    const int capturada = s.tabuleiro[para];
    if (capturada != VAZIO) {
        p.bb[capturada] = s.bb[capturada] ^ bit(para);
        p.ocupacao[outro] = s.ocupacao[outro] ^ bit(para);
        chave ^= zob_peca[capturada][para];
        p.regra50 = 0;
    } else if (tipo == LANCE_EP) {
        const int atras = lado == 0 ? para - 8 : para + 8;
        const int peao = outro * 6 + PEAO;
        p.bb[peao] = s.bb[peao] ^ bit(atras);
        p.ocupacao[outro] = s.ocupacao[outro] ^ bit(atras);
        p.tabuleiro[atras] = VAZIO;
        chave ^= zob_peca[peao][atras];
    }
    if (tipo == LANCE_PROMOCAO) {
        const int posta = lado * 6 + lance_promo(lance) + 1;
        p.bb[movida] = s.bb[movida] ^ bit(de);
        p.bb[posta] = s.bb[posta] ^ bit(para);
        p.tabuleiro[para] = std::int8_t(posta);
        chave ^= zob_peca[movida][de] ^ zob_peca[posta][para];
    } else {
        p.bb[movida] = s.bb[movida] ^ bit(de) ^ bit(para);
        p.tabuleiro[para] = std::int8_t(movida);
        chave ^= zob_peca[movida][de] ^ zob_peca[movida][para];
    }
    p.ocupacao[lado] = s.ocupacao[lado] ^ (bit(de) | bit(para));
    p.tabuleiro[de] = VAZIO;
    p.chave_pecas = chave;

    const int tipo_peca = movida - lado * 6;
    if (tipo_peca == PEAO) {
        p.regra50 = 0;
        if (de - para == 16 || para - de == 16) p.ep = (de + para) / 2;
    } else if (tipo_peca == REI) {
        p.roque[2 * lado] = p.roque[2 * lado + 1] = -1;
    }
    // A rook that moves or is captured on its castling square takes its right with it: the four
    // rights compared at once, and a matching one set to -1 (all bits).
#ifdef __SSE2__
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.roque));
    const __m128i sai = _mm_or_si128(_mm_cmpeq_epi32(r, _mm_set1_epi32(de)), _mm_cmpeq_epi32(r, _mm_set1_epi32(para)));
    __m128i* destino = reinterpret_cast<__m128i*>(p.roque);
    _mm_storeu_si128(destino, _mm_or_si128(_mm_loadu_si128(destino), sai));
#else
    for (int i = 0; i < 4; i++)
        if (s.roque[i] == de || s.roque[i] == para) p.roque[i] = -1;
#endif
}

inline bool lance_legal(const Posicao& p) {
    const int s = p.vez;
    return !casa_atacada(p, casa_rei(p, 1 - s), s, p.ocupacao[0] | p.ocupacao[1]);
}

// A move word taken from outside the move generator (a variation, the hash table): true when
// it is a legal move of p, with the position it leads to in `depois`.
inline bool lance_jogavel(const Posicao& p, Lance m, Posicao& depois) {
    ListaLances ll;
    ll.n = 0;
    gera_lances(p, ll, false);
    if (!na_lista(ll, m)) return false;
    executa_lance(p, depois, m);
    return lance_legal(depois);
}

// lance_legal on a child made by a move other than a king move from a position not in
// check, given the mover's king square: pieces that do not slide cannot have come to attack it.
inline bool lance_legal_sem_xeque(const Posicao& p, int rei) {
    const u64 occ = p.ocupacao[0] | p.ocupacao[1];
    const u64* bb = p.bb + p.vez * 6;
    const u64 diagonais = bb[BISPO] | bb[DAMA], retas = bb[TORRE] | bb[DAMA];
    if ((raios_bispo[rei] & diagonais) && (ataques_bispo(rei, occ) & diagonais)) return false;
    return !((raios_torre[rei] & retas) && (ataques_torre(rei, occ) & retas));
}
