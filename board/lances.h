#pragma once
// Pseudo-legal move generation, copy-make and the legality test.
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include "board/ataques.h"
#include "board/posicao.h"

// Appends at lista.n: the caller sets lista.n = 0 first.
void gera_lances(const Posicao& pos, ListaLances& lista, bool so_capturas);

// Which fields a make-move writes. TODOS: the whole record. LEGALIDADE: only what the legality
// test reads (the bitboards, the occupancies and the side to move), for an ordinary move (no
// promotion, en passant or castling) of a piece whose kind and side the caller knows: perft's
// last ply. Both run the same statements for the bitboards.
enum class Campos { TODOS, LEGALIDADE };

// The move given by its fields.
template <Campos CAMPOS = Campos::TODOS, int PECA = -1, int LADO = -1>
inline void executa_lance(const Posicao& s, Posicao& p, int de, int para, int tipo, int promo) {
    constexpr bool TUDO = CAMPOS == Campos::TODOS;
    static_assert(TUDO || (PECA >= 0 && LADO >= 0), "the partial make needs the moving piece's kind and side");
    // Every field is computed from the source record and only written to the copy.
    if constexpr (TUDO) {
        p = s;
    } else {
        for (int k = 0; k < 12; k++) p.bb[k] = s.bb[k];
        p.ocupacao[0] = s.ocupacao[0];
        p.ocupacao[1] = s.ocupacao[1];
    }
    const int lado = LADO >= 0 ? LADO : s.vez, outro = 1 - lado;
    const int movida = PECA >= 0 ? lado * 6 + PECA : s.tabuleiro[de];
    if constexpr (TUDO) {
        p.ep = -1;
        p.regra50 = s.regra50 + 1;
        p.num_lance = s.num_lance + lado;
    }
    p.vez = outro;

    if (TUDO && tipo == LANCE_ROQUE) {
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
        if constexpr (TUDO) p.regra50 = 0;
    } else if (TUDO && tipo == LANCE_EP) {
        const int atras = lado == 0 ? para - 8 : para + 8;
        const int peao = outro * 6 + PEAO;
        p.bb[peao] = s.bb[peao] ^ bit(atras);
        p.ocupacao[outro] = s.ocupacao[outro] ^ bit(atras);
        p.tabuleiro[atras] = VAZIO;
        chave ^= zob_peca[peao][atras];
    }
    if (TUDO && tipo == LANCE_PROMOCAO) {
        const int posta = lado * 6 + promo + 1;
        p.bb[movida] = s.bb[movida] ^ bit(de);
        p.bb[posta] = s.bb[posta] ^ bit(para);
        p.tabuleiro[para] = std::int8_t(posta);
        chave ^= zob_peca[movida][de] ^ zob_peca[posta][para];
    } else {
        p.bb[movida] = s.bb[movida] ^ bit(de) ^ bit(para);
        if constexpr (TUDO) p.tabuleiro[para] = std::int8_t(movida);
        chave ^= zob_peca[movida][de] ^ zob_peca[movida][para];
    }
    p.ocupacao[lado] = s.ocupacao[lado] ^ (bit(de) | bit(para));
    if constexpr (!TUDO) return;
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

inline void executa_lance(const Posicao& s, Posicao& p, unsigned lance) {
    executa_lance(s, p, lance_de(lance), lance_para(lance), lance_tipo(lance), lance_promo(lance));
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
