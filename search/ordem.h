#pragma once
// Move ordering: the score bands, the simple ordering of the root and quiescence, and selection.
// The searches read some bands back by value, so each band is named here once.
#include <bit>
#include <cstdint>
#if defined(__AVX2__) || defined(__SSE4_1__)
#include <immintrin.h>
#endif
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
// pontos[i] = pontua_simples(pos, lista.lances[i]) for the whole list, with the exchange tests
// deferred as in Fio::pontua_lista_adiada.
void pontua_simples_adiada(const Posicao& pos, ListaLances& lista, int* pontos);
#ifdef __AVX2__
// Scores i..n-1 eight at a time: the best score, then its first place, in one pass over keys
// score * 256 + (255 - place), whose maximum holds both (every score lies within +-2^23, every
// place below 256). The last group is read with a masked load, so nothing past the list's end is read.
inline void melhor_e_lugar(const int* pontos, int i, int n, int& m, int& b) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i lugar = _mm256_sub_epi32(_mm256_set1_epi32(255 - i), lanes);
    const __m256i oito = _mm256_set1_epi32(8);
    auto chave = [&](__m256i p) { return _mm256_or_si256(_mm256_slli_epi32(p, 8), lugar); };
    __m256i v = _mm256_set1_epi32(INT32_MIN);
    int j = i;
    for (; j + 8 <= n; j += 8) {
        v = _mm256_max_epi32(v, chave(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pontos + j))));
        lugar = _mm256_sub_epi32(lugar, oito);
    }
    if (j < n) {
        const __m256i r = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - j), lanes);
        v = _mm256_max_epi32(v, _mm256_blendv_epi8(v, chave(_mm256_maskload_epi32(pontos + j, r)), r));
    }
    __m128i h = _mm_max_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    h = _mm_max_epi32(h, _mm_shuffle_epi32(h, 0x4E));
    h = _mm_max_epi32(h, _mm_shuffle_epi32(h, 0xB1));
    const int k = _mm_cvtsi128_si32(h);
    m = k >> 8;
    b = 255 - (k & 255);
}
#elif defined(__SSE4_1__)
// The same keys four at a time; the last few scores, which fill no group, one by one.
inline void melhor_e_lugar(const int* pontos, int i, int n, int& m, int& b) {
    __m128i lugar = _mm_sub_epi32(_mm_set1_epi32(255 - i), _mm_setr_epi32(0, 1, 2, 3));
    __m128i v = _mm_set1_epi32(INT32_MIN);
    int j = i;
    for (; j + 4 <= n; j += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pontos + j));
        v = _mm_max_epi32(v, _mm_or_si128(_mm_slli_epi32(p, 8), lugar));
        lugar = _mm_sub_epi32(lugar, _mm_set1_epi32(4));
    }
    v = _mm_max_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_max_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    int k = _mm_cvtsi128_si32(v);
    for (; j < n; j++) {
        const int c = int(unsigned(pontos[j]) << 8) | (255 - j);
        k = c > k ? c : k;
    }
    m = k >> 8;
    b = 255 - (k & 255);
}
#endif

// The best score among pontos[i..n-1] and its first place.
inline void melhor(const int* pontos, int i, int n, int& m, int& b) {
    m = pontos[i];
    b = i;
#if defined(__AVX2__) || defined(__SSE4_1__)
    if (n - i > 8) {
        melhor_e_lugar(pontos, i, n, m, b);
        return;
    }
#endif
    // The best score and its first place in one loop without branches.
    for (int j = i + 1; j < n; j++) {
        const bool maior = pontos[j] > m;
        m = maior ? pontos[j] : m;
        b = maior ? j : b;
    }
}

inline void troca(ListaLances& lista, int* pontos, int i, int b, int m) {
    if (b == i) return;
    const unsigned l = lista.lances[i];
    lista.lances[i] = lista.lances[b];
    lista.lances[b] = l;
    pontos[b] = pontos[i];
    pontos[i] = m;
}

// Swaps the best-scored move among i..n-1 into place i (first of equal scores wins).
inline void seleciona(ListaLances& lista, int* pontos, int i) {
    int m, b;
    melhor(pontos, i, lista.n, m, b);
    troca(lista, pontos, i, b, m);
}

// A capture whose exchange test is still to come carries this bit in the list: scored as if it
// won, it is tested only when it comes up as the best, which most never do before a cutoff.
constexpr unsigned SEE_ADIADA = 1u << 31;

// The losing score of a capture whose exchange test failed; `pos` knows its victim.
int pontos_perdedora_de(const Posicao& pos, Lance l);
bool troca_perde(const Posicao& pos, Lance l);

// seleciona for a list scored with deferred exchange tests: the best move is tested before it
// takes its place; a losing one drops to its losing score and the choice is made again. A test
// only ever lowers a score, so the move chosen and every place in the list are those of
// testing every capture first.
inline void seleciona_adiada(const Posicao& pos, ListaLances& lista, int* pontos, int i) {
    while (true) {
        int m, b;
        melhor(pontos, i, lista.n, m, b);
        const unsigned l = lista.lances[b];
        if (l & SEE_ADIADA) {
            lista.lances[b] = l & ~SEE_ADIADA;
            if (troca_perde(pos, l & ~SEE_ADIADA)) {
                pontos[b] = pontos_perdedora_de(pos, l & ~SEE_ADIADA);
                continue;
            }
        }
        troca(lista, pontos, i, b, m);
        return;
    }
}

// Normal move to an empty square, or castling.
inline bool lance_quieto(const Posicao& pos, Lance l) {
    const int tipo = lance_tipo(l);
    return tipo == LANCE_ROQUE || (tipo == LANCE_NORMAL && pos.tabuleiro[lance_para(l)] == VAZIO);
}
