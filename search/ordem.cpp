// Move ordering: scores, selection and the memories updated on a beta cutoff.
#include <bit>
#include <utility>
#ifdef __AVX2__
#include <immintrin.h>
#endif
#include "board/see.h"
#include "eval/avaliacao.h"
#include "search/fio.h"
#include "search/ordem.h"
#include "search/pesquisa.h"

namespace {
// A history entry above this halves both sides' tables.
constexpr int HIST_TETO = 50000;

// A capture the exchange evaluation found losing, by the value of its victim.
constexpr int pontos_perdedora(int vitima) { return ORDEM_PERDEDORA + vitima / 10; }

// Captures, en passant and promotions; `testa_see` demotes captures that lose material.
// Returns -1 for a quiet move (normal move to an empty square, or castling).
inline int pontua_tatico(const Posicao& pos, Lance l, bool testa_see) {
    const int tipo = lance_tipo(l);
    if (tipo == LANCE_EP) return ORDEM_EP;
    if (tipo == LANCE_ROQUE) return -1;  // king takes own rook: not a capture
    const int alvo = pos.tabuleiro[lance_para(l)];
    if (alvo != VAZIO) {
        const int vitima = VALOR[alvo % 6];
        const int atacante = VALOR[pos.tabuleiro[lance_de(l)] % 6];
        if (tipo == LANCE_PROMOCAO)
            return ORDEM_CAPTURA + 10 * vitima - atacante / 100 + ORDEM_PROMOCAO + VALOR[lance_promo(l) + 1];
        if (testa_see && atacante > vitima && see_perde(pos, l)) return pontos_perdedora(vitima);
        return ORDEM_CAPTURA + 10 * vitima - atacante / 100;
    }
    if (tipo == LANCE_PROMOCAO) return ORDEM_PROMOCAO + VALOR[lance_promo(l) + 1];
    return -1;
}

#ifndef __AVX2__
// Whether pontua_tatico would test this move's exchange (a capture by a dearer piece, not a
// promotion).
inline bool testaria_see(const Posicao& pos, Lance l) {
    if (lance_tipo(l) != LANCE_NORMAL) return false;
    const int alvo = pos.tabuleiro[lance_para(l)];
    return alvo != VAZIO && VALOR[pos.tabuleiro[lance_de(l)] % 6] > VALOR[alvo % 6];
}
#endif

// No move word has bits above 15: a countermove that matches nothing.
constexpr Lance NENHUM = ~Lance(0);

// The memories one node's scores read, looked up once per node.
struct MemoriaNo {
    Lance tt;
    bool tem_pv;
    Lance pv;
    bool see;
    Lance k0, k1, cm;
    const std::int32_t (*hist)[64];
};

inline int pontua_no(const Posicao& pos, Lance l, const MemoriaNo& m) {
    if (l != 0 && l == m.tt) return ORDEM_TT;
    if (m.tem_pv && l == m.pv) return ORDEM_PV;
    const int s = pontua_tatico(pos, l, m.see);
    if (s >= 0) return s;
    if (l == m.k0) return ORDEM_KILLER;
    if (l == m.k1) return ORDEM_KILLER2;
    if (l == m.cm) return ORDEM_CONTRA;
    const int h = m.hist[lance_de(l)][lance_para(l)];
    return h < ORDEM_HISTORIA ? h : ORDEM_HISTORIA;
}

inline MemoriaNo memoria_no(const Fio& f, const Posicao& pos, int ply) {
    MemoriaNo m;
    m.tt = f.pilha[ply].tt_lance;
    m.tem_pv = ply < f.pv_ant_n;
    m.pv = m.tem_pv ? f.pv_ant[ply] : 0;
    m.see = USA_SEE && SEE_ORDEM;
    m.k0 = f.pilha[ply].killer[0];
    m.k1 = f.pilha[ply].killer[1];
    const Lance ant = f.pilha[ply].lance_em;
    m.cm = USA_CM && ant != 0 ? f.contra[f.pilha[ply].peca_em][lance_para(ant)] : NENHUM;
    m.hist = f.hist[pos.vez];
    return m;
}
}  // namespace

int Fio::pontua(const Posicao& pos, Lance l, int ply) const { return pontua_no(pos, l, memoria_no(*this, pos, ply)); }

#ifdef __AVX2__
namespace {
// Per piece code (12 = empty): 10 x value, value / 100 and the value itself, as two halves of
// eight for the in-register table lookups.
struct TabelaPecas {
    alignas(32) std::int32_t vit10[16], atq100[16], valor[16];
};
const TabelaPecas TP = [] {
    TabelaPecas t{};
    for (int c = 0; c < 12; c++) {
        t.vit10[c] = 10 * VALOR[c % 6];
        t.atq100[c] = VALOR[c % 6] / 100;
        t.valor[c] = VALOR[c % 6];
    }
    return t;
}();

// t[code] for piece codes 0..15 held in eight lanes of each of two registers.
inline __m256i por_peca(const std::int32_t* t, __m256i code) {
    const __m256i lo = _mm256_permutevar8x32_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(t)), code);
    const __m256i hi = _mm256_permutevar8x32_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(t + 8)), code);
    return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(code, _mm256_set1_epi32(7)));
}

// t[i] at the eight indices i, read one by one: the vector gather is slower than eight loads on
// some processors. Lanes past the list hold index 0.
inline __m256i le8(const std::int32_t* t, __m256i i) {
    alignas(32) std::int32_t k[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k), i);
    return _mm256_setr_epi32(t[k[0]], t[k[1]], t[k[2]], t[k[3]], t[k[4]], t[k[5]], t[k[6]], t[k[7]]);
}

// The byte at each of eight squares of a 64-byte board held in two registers.
inline __m256i casa8(__m256i lo, __m256i hi, __m256i sq) {
    const __m256i d = _mm256_srli_epi32(sq, 2);
    const __m256i w = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lo, d), _mm256_permutevar8x32_epi32(hi, d),
                                         _mm256_cmpgt_epi32(sq, _mm256_set1_epi32(31)));
    const __m256i desloca = _mm256_slli_epi32(_mm256_and_si256(sq, _mm256_set1_epi32(3)), 3);
    return _mm256_and_si256(_mm256_srlv_epi32(w, desloca), _mm256_set1_epi32(0xFF));
}

// The scores of pontua_no (MEMORIAS) or of pontua_simples eight moves at a time. Captures whose
// exchange must be tested get the winning score here and are handed back in a mask for the
// exchange test.
template <bool MEMORIAS>
inline unsigned pontua_oito(const Posicao& pos, const MemoriaNo& m, const unsigned* lances, int* pontos, int k) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i validos = _mm256_cmpgt_epi32(_mm256_set1_epi32(k), lanes);
    const __m256i l = k >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lances))
                             : _mm256_maskload_epi32(reinterpret_cast<const int*>(lances), validos);
    const __m256i m63 = _mm256_set1_epi32(63), m3 = _mm256_set1_epi32(3);
    const __m256i de = _mm256_and_si256(l, m63);
    const __m256i para = _mm256_and_si256(_mm256_srli_epi32(l, 6), m63);
    const __m256i tipo = _mm256_and_si256(_mm256_srli_epi32(l, 12), m3);
    const __m256i promo = _mm256_and_si256(_mm256_srli_epi32(l, 14), m3);
    const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pos.tabuleiro));
    const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pos.tabuleiro + 32));
    const __m256i alvo = casa8(t0, t1, para);
    const __m256i movida = casa8(t0, t1, de);
    auto igual = [&](Lance x) { return _mm256_cmpeq_epi32(l, _mm256_set1_epi32(int(x))); };
    auto poe = [](__m256i a, int v, __m256i se) { return _mm256_blendv_epi8(a, _mm256_set1_epi32(v), se); };

    // Quiet moves: history, under the countermove and the killers (0 in the simple ordering).
    __m256i q = _mm256_setzero_si256();
    if constexpr (MEMORIAS) {
        const __m256i casa = _mm256_or_si256(_mm256_slli_epi32(de, 6), para);
        const __m256i h = le8(&m.hist[0][0], casa);
        q = _mm256_min_epi32(h, _mm256_set1_epi32(ORDEM_HISTORIA));
        q = poe(q, ORDEM_CONTRA, igual(m.cm));
        q = poe(q, ORDEM_KILLER2, igual(m.k1));
        q = poe(q, ORDEM_KILLER, igual(m.k0));
    }

    // Captures, promotions and en passant (-1: none of them).
    const __m256i e_promo = _mm256_cmpeq_epi32(tipo, _mm256_set1_epi32(LANCE_PROMOCAO));
    const __m256i e_ep = _mm256_cmpeq_epi32(tipo, _mm256_set1_epi32(LANCE_EP));
    const __m256i e_roque = _mm256_cmpeq_epi32(tipo, _mm256_set1_epi32(LANCE_ROQUE));
    const __m256i captura = _mm256_andnot_si256(_mm256_or_si256(e_roque, _mm256_cmpeq_epi32(alvo, _mm256_set1_epi32(VAZIO))),
                                                _mm256_set1_epi32(-1));
    const __m256i valor_promo = _mm256_permutevar8x32_epi32(
        _mm256_setr_epi32(VALOR[1], VALOR[2], VALOR[3], VALOR[4], 0, 0, 0, 0), promo);
    const __m256i cap = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(ORDEM_CAPTURA), por_peca(TP.vit10, alvo)),
                                         por_peca(TP.atq100, movida));
    const __m256i so_promo = _mm256_add_epi32(_mm256_set1_epi32(ORDEM_PROMOCAO), valor_promo);
    __m256i t = _mm256_set1_epi32(-1);
    t = _mm256_blendv_epi8(t, so_promo, e_promo);
    t = _mm256_blendv_epi8(t, cap, _mm256_andnot_si256(e_promo, captura));
    t = _mm256_blendv_epi8(t, _mm256_add_epi32(cap, so_promo), _mm256_and_si256(e_promo, captura));
    t = poe(t, ORDEM_EP, e_ep);
    __m256i s = _mm256_blendv_epi8(q, t, _mm256_cmpgt_epi32(t, _mm256_set1_epi32(-1)));

    // The previous iteration's move, then the hash move, above everything.
    __m256i pv = _mm256_setzero_si256(), tt = _mm256_setzero_si256();
    if constexpr (MEMORIAS) {
        if (m.tem_pv) pv = igual(m.pv);
        if (m.tt != 0) tt = igual(m.tt);
        s = poe(s, ORDEM_PV, pv);
        s = poe(s, ORDEM_TT, tt);
    }
    if (k >= 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pontos), s);
    else
        _mm256_maskstore_epi32(pontos, validos, s);
    if (!m.see) return 0;
    const __m256i perde = _mm256_cmpgt_epi32(por_peca(TP.valor, movida), por_peca(TP.valor, alvo));
    const __m256i testa = _mm256_andnot_si256(_mm256_or_si256(_mm256_or_si256(pv, tt), e_promo),
                                              _mm256_and_si256(_mm256_and_si256(captura, perde), validos));
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(testa)));
}

// The captures whose exchange is to be tested are marked SEE_ADIADA.
template <bool MEMORIAS>
void pontua_lista_oito(const Posicao& pos, const MemoriaNo& m, ListaLances& lista, int* pontos) {
    for (int j = 0; j < lista.n; j += 8) {
        unsigned testa = pontua_oito<MEMORIAS>(pos, m, lista.lances + j, pontos + j, lista.n - j);
        while (testa) {
            lista.lances[j + std::countr_zero(testa)] |= SEE_ADIADA;
            testa &= testa - 1;
        }
    }
}
}  // namespace
#endif

void Fio::pontua_lista_adiada(const Posicao& pos, ListaLances& lista, int* pontos, int ply) const {
    const MemoriaNo m = memoria_no(*this, pos, ply);
#ifdef __AVX2__
    pontua_lista_oito<true>(pos, m, lista, pontos);
#else
    MemoriaNo sem_see = m;
    sem_see.see = false;
    for (int i = 0; i < lista.n; i++) {
        const Lance l = lista.lances[i];
        pontos[i] = pontua_no(pos, l, sem_see);
        if (m.see && l != m.tt && !(m.tem_pv && l == m.pv) && testaria_see(pos, l)) lista.lances[i] |= SEE_ADIADA;
    }
#endif
}

int pontos_perdedora_de(const Posicao& pos, Lance l) { return pontos_perdedora(VALOR[pos.tabuleiro[lance_para(l)] % 6]); }
bool troca_perde(const Posicao& pos, Lance l) { return see_perde(pos, l); }

int pontua_simples(const Posicao& pos, Lance l) {
    const int s = pontua_tatico(pos, l, USA_SEE);
    return s < 0 ? 0 : s;
}

void pontua_simples_adiada(const Posicao& pos, ListaLances& lista, int* pontos) {
#ifdef __AVX2__
    MemoriaNo m{};
    m.see = USA_SEE;
    pontua_lista_oito<false>(pos, m, lista, pontos);
#else
    const bool testa_see = USA_SEE;
    for (int i = 0; i < lista.n; i++) {
        const Lance l = lista.lances[i];
        const int s = pontua_tatico(pos, l, false);
        pontos[i] = s < 0 ? 0 : s;
        if (testa_see && testaria_see(pos, l)) lista.lances[i] |= SEE_ADIADA;
    }
#endif
}

void Fio::corte(const Posicao& pos, Lance l, int ply, int prof, const Lance* quietos, int n_quietos) {
    if (!lance_quieto(pos, l)) return;
    if (l != pilha[ply].killer[0]) {
        pilha[ply].killer[1] = pilha[ply].killer[0];
        pilha[ply].killer[0] = l;
    }
    const Lance ant = pilha[ply].lance_em;
    if (USA_CM && ant != 0) contra[pilha[ply].peca_em][lance_para(ant)] = l;
    const int lado = pos.vez;
    int& h = hist[lado][lance_de(l)][lance_para(l)];
    h += prof * prof;
    if (h > HIST_TETO) {
        for (auto& lado_t : hist)
            for (auto& linha : lado_t)
                for (int& v : linha) v /= 2;
    }
    for (int i = 0; i < n_quietos; i++) {
        int& q = hist[lado][lance_de(quietos[i])][lance_para(quietos[i])];
        q = q - prof > 0 ? q - prof : 0;
    }
}
