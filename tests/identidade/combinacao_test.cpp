// The group combination computes its logarithms several groups at a time where the processor
// allows; group by group with ln_tabela it must give the same float, in and outside the table.
#include <gtest/gtest.h>
#include <random>
#include "eval/avaliacao.h"
#include "eval/logaritmo.h"
#include "valores.h"

namespace {

// The combination written group by group, with the out-of-line table logarithm.
float combina_por_grupo(int p, const float mg[2][N_GRUPOS], const float eg[2][N_GRUPOS]) {
    const float C = float(LOG_CURVA) * 0.01f;
    const float fp = float(p), fq = float(24 - p);
    float soma = 0.0f;
    for (int g = 0; g < N_GRUPOS; g++) {
        const float w = (mg[0][g] * fp + eg[0][g] * fq) * 0.041666668f + LOG_DESVIO[g];
        const float b = (mg[1][g] * fp + eg[1][g] * fq) * 0.041666668f + LOG_DESVIO[g];
        if (w == b) continue;
        const float t = C * LOG_TIPICO[g];
        const float peso = g == 5 ? float(MOB_NORMAL) * C : 2.0f * t + LOG_DESVIO[g];
        const float d = ln_tabela((w > 0.0f ? w : 0.0f) + t) - ln_tabela((b > 0.0f ? b : 0.0f) + t);
        soma += PENALIZA[g] ? -(peso * d) : peso * d;
    }
    return soma;
}

TEST(CombinaGrupos, IgualAoCalculoGrupoAGrupo) {
    prepara_valores();
    const int curva_antes = LOG_CURVA;
    std::mt19937 rng(20261219);
    // Typical sums, sums that leave the table above, and (with a low curvature) values below 1.
    const float escalas[] = {40.0f, 400.0f, 40000.0f};
    for (int curva : {10, 100, 1000})
        for (float escala : escalas) {
            LOG_CURVA = curva;
            std::uniform_real_distribution<float> d(-0.2f * escala, escala);
            for (int n = 0; n < 300; n++) {
                float mg[2][N_GRUPOS], eg[2][N_GRUPOS];
                for (int c = 0; c < 2; c++)
                    for (int g = 0; g < N_GRUPOS; g++) {
                        mg[c][g] = d(rng);
                        // Some groups equal on both sides, which the sum skips.
                        eg[c][g] = (n % 5 == 0 && g % 3 == 0 && c == 1) ? eg[0][g] : d(rng);
                        if (n % 5 == 0 && g % 3 == 0 && c == 1) mg[c][g] = mg[0][g];
                    }
                const int p = n % 25;
                ASSERT_EQ(combina_grupos(p, mg, eg), combina_por_grupo(p, mg, eg))
                    << "curvature " << curva << ", scale " << escala << ", case " << n;
            }
        }
    LOG_CURVA = curva_antes;
}

}  // namespace
