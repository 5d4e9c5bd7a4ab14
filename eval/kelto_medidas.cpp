// The Kelto evaluation's measures of both colours (mobility, king safety, band material and
// activity profile) and the terms built on them: the Shashin mobility, king and style terms,
// or the moves-mobility term when Shashin is off.
#include <cstdint>
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/kelto_termos.h"
#include "board/ataques.h"
#include "eval/avaliacao.h"
#include "eval/converte.h"
#include "eval/ln_rapido.h"
#include "eval/shashin.h"

namespace {

// Material of the three files around a king (the caller adds the 10.1 that keeps ratios finite).
inline int banda(const u64* b, u64 mascara) {
    return 10 * popcount(b[PEAO] & mascara) + 32 * popcount(b[CAVALO] & mascara) +
           33 * popcount(b[BISPO] & mascara) + 50 * popcount(b[TORRE] & mascara) + 90 * popcount(b[DAMA] & mascara);
}

// ln_r(v + 10.1f) of a band material v.
inline float ln_banda(int v) { return v < LN_BANDA_TAMANHO ? LN_BANDA[v] : ln_r(float(v) + 10.1f); }

inline float limita(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// King-safety and band ratios of both colours, each with its numerator and denominator. The
// ratios themselves are divided out only where they are used.
struct Razoes {
    int inum[2], iden[2];    // king safety, whole
    float num[2], den[2];    // king safety
    int ibnum[2], ibden[2];  // band material, whole
    float bnum[2], bden[2];  // band material with its 10.1
    float seg(int c) const { return num[c] / den[c]; }
    float bnd(int c) const { return bnum[c] / bden[c]; }
};

Razoes razoes(const Posicao& pos, const CorKelto cor[2], const int q[2]) {
    Razoes r;
    for (int c = 0; c < 2; c++) {
        const int o = c ^ 1, k = cor[c].k;
        r.inum[c] = popcount(zona_rei[k] & ~bit(k) & cor[c].mapa) + cor[c].escudo + q[c] + 3;
        r.iden[c] = popcount(zona_rei[k] & cor[o].mapa) + 3 + cor[o].total_ataque;
        r.num[c] = float(r.inum[c]);
        r.den[c] = float(r.iden[c]);
        const u64 tres = coluna_bb[k & 7] | colunas_vizinhas[k & 7];
        r.ibnum[c] = banda(pos.bb + 6 * c, tres);
        r.ibden[c] = banda(pos.bb + 6 * o, tres);
        r.bnum[c] = float(r.ibnum[c]) + 10.1f;
        r.bden[c] = float(r.ibden[c]) + 10.1f;
    }
    return r;
}

void guarda(MedidasSH& m, const CorKelto cor[2], const int mob[2], const Razoes& r) {
    for (int c = 0; c < 2; c++) {
        m.mobilidade[c] = float(mob[c]);
        m.seguranca_rei[c] = r.seg(c);
        m.material_banda[c] = r.bnd(c);
        m.ataque[c] = float(cor[c].atq_est);
        m.defesa[c] = float(cor[c].def_est);
        m.espaco[c] = float(cor[c].esp_est);
    }
}

// Shashin mobility term, in [-100, 100], from the mobility counts with their 3 added.
float termo_mobilidade(int iW, int iB) {
    const float mW = float(iW), mB = float(iB);
    float m;
    if (LOG_FORMA == 0)
        m = float(SH_WMOB) * (ln_inteiro(iW) - ln_inteiro(iB));
    else
        m = razao_r(mW, mB) * 0.01f * float(SH_WMOB) * float(RATIO_PESO);
    return limita(m, -100.0f, 100.0f);
}

// Shashin king term, in [-100, 100], scaled by the phase p.
float termo_rei(const Razoes& r, int p) {
    float x;
    if (LOG_FORMA == 0)
        x = (ln_inteiro(r.inum[0]) - ln_inteiro(r.iden[0])) - (ln_inteiro(r.inum[1]) - ln_inteiro(r.iden[1])) +
            0.5f * ((ln_banda(r.ibnum[0]) - ln_banda(r.ibden[0])) - (ln_banda(r.ibnum[1]) - ln_banda(r.ibden[1])));
    else
        x = 0.01f * float(RATIO_PESO) * (razao_r(r.seg(0), r.seg(1)) + 0.5f * razao_r(r.bnd(0), r.bnd(1)));
    const float y = x * float(p) * float(SH_WREI);
    if (y > 2400.0f) return 100.0f;
    const float kt = y / 24.0f;
    return kt < -100.0f ? -100.0f : kt;
}

// Style term: rewards the root side for the activity that suits the root's zone.
std::int64_t termo_estilo(const CorKelto cor[2]) {
    const int c = SH_COR;
    const float S = SH_S;
    const float atq = float(cor[c].atq_est), def = float(cor[c].def_est), esp = float(cor[c].esp_est);
    const float tot = esp + 3.0f + atq + def;
    const float a = atq / tot - 0.333f;
    const float d = def / tot - 0.333f;
    const float e = esp / tot - 0.333f;
    const float v = S >= 0.0f ? (1.0f - S) * e + S * a : (1.0f + S) * e - S * d;
    const float xs = float(SH_RAZAO) * float(SH_WMOB) * v;
    std::int64_t termo;
    if (xs > 1666.6667f) {
        termo = 50;
    } else {
        float z = 0.03f * xs;
        if (z < -50.0f) z = -50.0f;
        termo = arredonda(z);
    }
    return c == PRETAS ? -termo : termo;
}

// Moves-mobility term, in [-150, 150].
std::int64_t termo_lances(const ChavesKelto& ch, int iW, int iB) {
    const float mW = float(iW), mB = float(iB);
    const float d = LOG_FORMA == 0 ? ln_inteiro(iW) - ln_inteiro(iB) : razao_r(mW, mB) * float(RATIO_PESO) * 0.01f;
    return arredonda(limita(ch.M * float(MOB_LANCES) * d, -150.0f, 150.0f));
}

}  // namespace

std::int64_t kelto_medidas(const Posicao& pos, const ChavesKelto& ch, const CorKelto cor[2], int p,
                           MedidasSH* medidas) {
    // Safe king moves: neither own-occupied nor attacked by the enemy.
    int q[2], mob[2];
    for (int c = 0; c < 2; c++) {
        q[c] = popcount(ataques_rei[cor[c].k] & ~pos.ocupacao[c] & ~cor[c ^ 1].mapa);
        mob[c] = cor[c].n_lances + q[c];
    }
    const int mW = mob[0] + 3, mB = mob[1] + 3;
    std::int64_t soma = 0;
    if (ch.razoes) {
        const Razoes r = razoes(pos, cor, q);
        if (medidas) guarda(*medidas, cor, mob, r);
        if (SHASHIN) {
            soma += arredonda(termo_mobilidade(mW, mB) + termo_rei(r, p));
            if (SH_RAZAO > 0) soma += termo_estilo(cor);
        }
    }
    if (!SHASHIN && MOB_LANCES > 0) soma += termo_lances(ch, mW, mB);
    return soma;
}
