/*
 * Checks the logarithmic weighing of the two sides: the interpolated logarithm, the ratio that can
 * replace it, the function that folds both colours' group sums into one score, and the statistics
 * it gathers. Expected values are worked out from the formula, with exact equality where the
 * arithmetic should be the same. Options and counters are globals, so the tests that change
 * options declare an OpcoesPadrao first, and the statistics test resets the counters before it
 * counts.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "apoio_eval.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"

namespace {

// Indexed by colour, then group, and zero at the start, so a test sets just the groups it is
// about; the untouched ones are equal on both sides and add nothing to the score.
struct Grupos {
    float mg[2][N_GRUPOS] = {};
    float eg[2][N_GRUPOS] = {};
    // Same amount in both phases, so the blend gives it back at any phase.
    void poe(int cor, int g, float v) { mg[cor][g] = eg[cor][g] = v; }
};

TEST(LnTabela, PontosDeReferencia) {
    prepara_avaliacao();
    EXPECT_EQ(ln_tabela(1.0f), 0.0f);
    EXPECT_EQ(ln_tabela(2.0f), std::log(2.0f));
    const float l2 = std::log(2.0f), l3 = std::log(3.0f);
    // Halfway between entries 2 and 3: 0.693 + 0.5 * 0.405 = 0.896, while the true ln 2.5 is
    // 0.916, so equality here tells interpolation from a library call.
    EXPECT_EQ(ln_tabela(2.5f), l2 + 0.5f * (l3 - l2));
    EXPECT_EQ(ln_tabela(16383.5f), LN_T[16383] + 0.5f * (LN_T[16384] - LN_T[16383]));
    // Outside [1, 16384) the library logarithm.
    EXPECT_EQ(ln_tabela(16384.0f), std::log(16384.0f));
    EXPECT_EQ(ln_tabela(100000.0f), std::log(100000.0f));
    EXPECT_EQ(ln_tabela(0.5f), std::log(0.5f));
    EXPECT_EQ(ln_tabela(0.75f), std::log(0.75f));
    EXPECT_EQ(LN_T[0], 0.0f);
    EXPECT_EQ(LN_T[1], 0.0f);
    EXPECT_EQ(LN_T[16385], std::log(16385.0f));
}

TEST(LnTabela, TabelaDaBandaIgualAInterpolacao) {
    prepara_avaliacao();
    for (int v = 0; v < LN_BANDA_TAMANHO; v++) ASSERT_EQ(LN_BANDA[v], ln_tabela(float(v) + 10.1f)) << v;
}

TEST(RazaoDif, Valores) {
    // The larger over the smaller, less 1, negative when the second is larger: 3 against 12 gives
    // -(12 / 3 - 1) = -3.
    EXPECT_EQ(razao_dif(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(razao_dif(1.0f, 2.0f), -1.0f);
    EXPECT_EQ(razao_dif(5.0f, 5.0f), 0.0f);
    EXPECT_EQ(razao_dif(3.0f, 12.0f), -3.0f);
    for (float a : {1.0f, 2.5f, 7.0f, 40.0f})
        for (float b : {1.5f, 3.0f, 60.0f}) EXPECT_EQ(razao_dif(b, a), -razao_dif(a, b));
}

TEST(CombinaGrupos, GruposIguaisDaoZero) {
    OpcoesPadrao op;
    Grupos g;
    for (int i = 0; i < N_GRUPOS; i++) {
        g.poe(0, i, 17.3f + float(i));
        g.poe(1, i, 17.3f + float(i));
    }
    for (int forma : {0, 1})
        for (int curva : {10, 100, 1000}) {
            LOG_FORMA = forma;
            LOG_CURVA = curva;
            for (int p : {0, 11, 24}) EXPECT_EQ(combina_grupos(p, g.mg, g.eg), 0.0f);
        }
}

TEST(CombinaGrupos, ExemplosTrabalhados) {
    OpcoesPadrao op;
    // Passed pawns 60 against 0: weight 50, shift 25: 50 * (ln 85 - ln 25), about 61.
    Grupos g;
    g.poe(0, 1, 60.0f);
    const float r = combina_grupos(12, g.mg, g.eg);
    EXPECT_NEAR(r, 50.0f * (std::log(85.0f) - std::log(25.0f)), 1e-3);
    EXPECT_EQ(std::lround(r), 61);

    // w' = 2 b' (25 + 25 against 0 + 25): ln gives weight * 0.693, the ratio 0.5 at weight 50.
    Grupos h;
    h.poe(0, 1, 25.0f);
    EXPECT_FLOAT_EQ(combina_grupos(5, h.mg, h.eg), 50.0f * std::log(2.0f));
    LOG_FORMA = 1;
    EXPECT_FLOAT_EQ(combina_grupos(5, h.mg, h.eg), 25.0f);
    Grupos hb;
    hb.poe(1, 1, 25.0f);
    EXPECT_FLOAT_EQ(combina_grupos(5, hb.mg, hb.eg), -25.0f);
    LOG_FORMA = 0;
    EXPECT_FLOAT_EQ(combina_grupos(5, hb.mg, hb.eg), -50.0f * std::log(2.0f));
}

TEST(CombinaGrupos, PenalidadeContaContraOLado) {
    OpcoesPadrao op;
    // In these groups the larger amount lowers the owner's score; the same 24 against 12 in group
    // 2, below, raises it.
    for (int grupo : {3, 4, 10}) {
        Grupos g;
        g.poe(0, grupo, 24.0f);
        g.poe(1, grupo, 12.0f);
        EXPECT_LT(combina_grupos(10, g.mg, g.eg), 0.0f) << grupo;
    }
    Grupos g;
    g.poe(0, 2, 24.0f);
    g.poe(1, 2, 12.0f);
    EXPECT_GT(combina_grupos(10, g.mg, g.eg), 0.0f);
}

TEST(CombinaGrupos, LadoNegativoContaComoZero) {
    OpcoesPadrao op;
    // Group 0 offsets by 300: table sums of -400 and -350 both fall below 0 and compare equal.
    Grupos g;
    g.poe(0, 0, -400.0f);
    g.poe(1, 0, -350.0f);
    EXPECT_EQ(combina_grupos(7, g.mg, g.eg), 0.0f);
    // -250 + 300 leaves Black 50 against White's 0, so the score turns to Black.
    g.poe(1, 0, -250.0f);
    EXPECT_LT(combina_grupos(7, g.mg, g.eg), 0.0f);
}

TEST(CombinaGrupos, MobilidadeUsaPesoNormal) {
    OpcoesPadrao op;
    Grupos g;
    g.poe(0, 5, 124.0f);
    g.poe(1, 5, 62.0f);
    // Shift 62: ln(186 / 124) at weight 50.
    EXPECT_FLOAT_EQ(combina_grupos(20, g.mg, g.eg), 50.0f * std::log(186.0f / 124.0f));
    // This option is the weight of group 5: 0 silences the group, and 150 takes the place of the
    // 50 used above.
    MOB_NORMAL = 0;
    EXPECT_EQ(combina_grupos(20, g.mg, g.eg), 0.0f);
    MOB_NORMAL = 150;
    EXPECT_FLOAT_EQ(combina_grupos(20, g.mg, g.eg), 150.0f * std::log(186.0f / 124.0f));
}

TEST(CombinaGrupos, FasesMisturadas) {
    OpcoesPadrao op;
    Grupos g;
    // With weight 30 and shift 15, a sum of 20 scores 30 * ln(35 / 15), about 25.4, and 30 scores
    // 30 * ln(45 / 15), about 33.0.
    g.mg[0][13] = 20.0f;
    g.eg[0][13] = 30.0f;
    // Phase 24 takes the middlegame sum only, phase 0 the endgame sum only.
    EXPECT_FLOAT_EQ(combina_grupos(24, g.mg, g.eg), 30.0f * (std::log(35.0f) - std::log(15.0f)));
    EXPECT_FLOAT_EQ(combina_grupos(0, g.mg, g.eg), 30.0f * (std::log(45.0f) - std::log(15.0f)));
}

TEST(Estatisticas, RecolhaEContagem) {
    OpcoesPadrao op;
    estat_reinicia();
    EXPECT_TRUE(LOG_ESTAT);
    EXPECT_EQ(est_n.load(), 0.0);
    EXPECT_EQ(est_min[3].load(), 1e9);
    Grupos g;
    g.poe(0, 1, 60.0f);
    g.poe(1, 1, 20.0f);
    combina_grupos(12, g.mg, g.eg);
    combina_grupos(12, g.mg, g.eg);
    // Each call counts once per colour, so two calls make 4; group 1 sums 2 * (60 + 20) = 160 and
    // its minimum is the smaller side, 20.
    EXPECT_EQ(est_n.load(), 4.0);
    EXPECT_EQ(est_soma[1].load(), 160.0);
    EXPECT_EQ(est_min[1].load(), 20.0);
    // Group 0 carries the 300 offset.
    EXPECT_EQ(est_soma[0].load(), 1200.0);
    EXPECT_EQ(est_min[0].load(), 300.0);

    // Through the evaluation: log mode counts, integer mode does not.
    estat_reinicia();
    const Posicao p = pos_de("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    avalia_kelto(p);
    EXPECT_EQ(est_n.load(), 2.0);
    AVAL_LOG = false;
    avalia_kelto(p);
    EXPECT_EQ(est_n.load(), 2.0);
    // Log mode comes back on with collection off, so the count must stay at 2.
    LOG_ESTAT = false;
    AVAL_LOG = true;
    avalia_kelto(p);
    EXPECT_EQ(est_n.load(), 2.0);
}

}  // namespace
