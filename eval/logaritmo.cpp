#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/logaritmo.h"
#include <cstring>
#ifdef __AVX2__
#include <immintrin.h>
#endif
#include "eval/avaliacao.h"
#include "eval/ln_rapido.h"

float LN_T[LN_TAMANHO];
float LN_BANDA[LN_BANDA_TAMANHO];
const float LOG_DESVIO[N_GRUPOS] = {300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const float LOG_TIPICO[N_GRUPOS] = {25, 25, 15, 15, 10, 62, 15, 12, 15, 40, 10, 25, 15, 15, 12, 6};


bool LOG_ESTAT = false;
std::atomic<double> est_n{0.0};
std::atomic<double> est_soma[N_GRUPOS];
std::atomic<double> est_min[N_GRUPOS];

void inicia_ln() {
    LN_T[0] = 0.0f;
    LN_T[1] = 0.0f;
    for (int i = 2; i < LN_TAMANHO; i++) LN_T[i] = std::log(float(i));
    for (int v = 0; v < LN_BANDA_TAMANHO; v++) LN_BANDA[v] = ln_r(float(v) + 10.1f);
}

void estat_reinicia() {
    for (int g = 0; g < N_GRUPOS; g++) {
        est_soma[g].store(0.0, std::memory_order_relaxed);
        est_min[g].store(1000000000.0, std::memory_order_relaxed);
    }
    est_n.store(0.0, std::memory_order_relaxed);
    LOG_ESTAT = true;
}

float ln_tabela(float x) { return ln_r(x); }
float razao_dif(float a, float b) { return razao_r(a, b); }

static void estat_minimo(std::atomic<double>& m, double v) {
    double atual = m.load(std::memory_order_relaxed);
    while (v < atual && !m.compare_exchange_weak(atual, v, std::memory_order_relaxed)) {
    }
}

#ifdef __AVX2__
namespace {
// ln_r of four values, the same operations lane by lane; false when a value lies outside the
// table (or is NaN), which ln_r leaves to the library logarithm. Four lanes, not eight: on some
// processors 256-bit floating-point work lowers the clock of the whole core.
inline bool ln_r4(__m128 x, __m128& r) {
    const __m128 dentro = _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(1.0f)), _mm_cmplt_ps(x, _mm_set1_ps(16384.0f)));
    if (_mm_movemask_ps(dentro) != 0xF) return false;
    const __m128i i = _mm_cvttps_epi32(x);
    const __m128 frac = _mm_sub_ps(x, _mm_cvtepi32_ps(i));
    // Plain loads: on some processors (Skylake servers among them) a gather costs far more
    // than the four loads it stands for.
    alignas(16) std::int32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), i);
    const __m128 a = _mm_setr_ps(LN_T[k[0]], LN_T[k[1]], LN_T[k[2]], LN_T[k[3]]);
    const __m128 b = _mm_setr_ps(LN_T[k[0] + 1], LN_T[k[1] + 1], LN_T[k[2] + 1], LN_T[k[3] + 1]);
    r = _mm_add_ps(a, _mm_mul_ps(frac, _mm_sub_ps(b, a)));
    return true;
}

// Each group's signed amount in the ln form, +0 for a group whose sides are equal; false when
// a value needs the library logarithm.
inline bool parcelas(const float* w, const float* b, const float* w2, const float* b2, const float* peso,
                     float* parte) {
    static_assert(N_GRUPOS == 16);
    __m128 lw[4], lb[4];
    for (int q = 0; q < 4; q++)
        if (!ln_r4(_mm_loadu_ps(w2 + 4 * q), lw[q]) || !ln_r4(_mm_loadu_ps(b2 + 4 * q), lb[q])) return false;
    for (int q = 0; q < 4; q++) {
        const int g = 4 * q;
        std::int32_t pen4;
        std::memcpy(&pen4, PENALIZA + g, sizeof pen4);
        const __m128 sinal = _mm_castsi128_ps(
            _mm_slli_epi32(_mm_cmpgt_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(pen4)), _mm_setzero_si128()), 31));
        const __m128 contrib = _mm_mul_ps(_mm_loadu_ps(peso + g), _mm_sub_ps(lw[q], lb[q]));
        const __m128 iguais = _mm_cmpeq_ps(_mm_loadu_ps(w + g), _mm_loadu_ps(b + g));
        _mm_storeu_ps(parte + g, _mm_andnot_ps(iguais, _mm_xor_ps(contrib, sinal)));
    }
    return true;
}
}  // namespace
#endif

float combina_grupos(int p, const float mg[2][N_GRUPOS], const float eg[2][N_GRUPOS]) {
    const float C = float(LOG_CURVA) * 0.01f;
    const float fp = float(p), fq = float(24 - p);
    // Every group's inputs first, in a loop without branches; then the logarithms and the sum,
    // in group order.
    float w[N_GRUPOS], b[N_GRUPOS], w2[N_GRUPOS], b2[N_GRUPOS], peso[N_GRUPOS];
    for (int g = 0; g < N_GRUPOS; g++) {
        w[g] = (mg[0][g] * fp + eg[0][g] * fq) * 0.041666668f + LOG_DESVIO[g];
        b[g] = (mg[1][g] * fp + eg[1][g] * fq) * 0.041666668f + LOG_DESVIO[g];
        const float t = C * LOG_TIPICO[g];
        peso[g] = 2.0f * t + LOG_DESVIO[g];
        w2[g] = (w[g] > 0.0f ? w[g] : 0.0f) + t;
        b2[g] = (b[g] > 0.0f ? b[g] : 0.0f) + t;
    }
    peso[5] = float(MOB_NORMAL) * C;
    if (LOG_ESTAT) {
        for (int g = 0; g < N_GRUPOS; g++) {
            est_soma[g].fetch_add(double(w[g] + b[g]), std::memory_order_relaxed);
            estat_minimo(est_min[g], double(w[g]));
            estat_minimo(est_min[g], double(b[g]));
        }
        est_n.fetch_add(2.0, std::memory_order_relaxed);
    }
    const bool forma_ln = LOG_FORMA == 0;
    const float rp = float(RATIO_PESO);
    float soma = 0.0f;
#ifdef __AVX2__
    float parte[N_GRUPOS];
    if (forma_ln && parcelas(w, b, w2, b2, peso, parte)) {
        // In group order, as below. A skipped group adds +0, which leaves the sum as it is:
        // starting from +0 the sum is never -0.
        for (int g = 0; g < N_GRUPOS; g++) soma += parte[g];
        return soma;
    }
#endif
    for (int g = 0; g < N_GRUPOS; g++) {
        if (w[g] == b[g]) continue;
        const float d = forma_ln ? ln_r(w2[g]) - ln_r(b2[g]) : razao_r(w2[g], b2[g]) * rp * 0.01f;
        const float contrib = peso[g] * d;
        soma += PENALIZA[g] ? -contrib : contrib;
    }
    return soma;
}
