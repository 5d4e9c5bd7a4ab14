// The level of a rating and the draw among the best root moves.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "search/nivel.h"
#include "search/tt.h"

namespace {

// Checks how a rating becomes a set of search limits, and how those limits shape the pick among
// scored candidates. escolhe_candidato takes the random draw as an argument, so the tests sweep it
// with fixed fractions and get repeatable results, while sorteio_nivel is sampled separately for
// its range and mean.
TEST(Nivel, MaisForteComOElo) {
    Nivel ant = nivel_de(ELO_MINIMO);
    for (int e = ELO_MINIMO + 25; e <= ELO_MAXIMO; e += 25) {
        SCOPED_TRACE(e);
        const Nivel nv = nivel_de(e);
        // Neighbouring steps may be equal, so these bounds are not strict; the strict comparison
        // of the two ends after the loop is what rules out a constant node count.
        EXPECT_GE(nv.nos, ant.nos);
        EXPECT_LE(nv.perda, ant.perda);
        EXPECT_LE(nv.temperatura, ant.temperatura);
        EXPECT_LE(nv.linhas, ant.linhas);
        EXPECT_GE(nv.linhas, 1);
        EXPECT_LE(nv.descuido, ant.descuido);
        // From the reference rating up nothing is overlooked, as before the lower levels came.
        if (e >= ELO_REFERENCIA) {
            EXPECT_EQ(nv.descuido, 0);
        }
        ant = nv;
    }
    EXPECT_GT(nivel_de(ELO_MINIMO).nos, 0u);
    EXPECT_GT(nivel_de(ELO_MINIMO).descuido, 0);
    EXPECT_LT(nivel_de(ELO_MINIMO).nos, nivel_de(ELO_MAXIMO - 1).nos);
    // Out-of-range ratings are the range's ends.
    EXPECT_EQ(nivel_de(0).nos, nivel_de(ELO_MINIMO).nos);
    EXPECT_EQ(nivel_de(ELO_MAXIMO + 500).nos, nivel_de(ELO_MAXIMO).nos);
    // At the top nothing is drawn.
    EXPECT_EQ(nivel_de(ELO_MAXIMO).linhas, 1);
    EXPECT_EQ(nivel_de(ELO_MAXIMO).perda, 0);
}

TEST(Nivel, LimiteSoAbaixoDoMaximo) {
    // Both globals are put back at the end of the test. The checks between are EXPECT, which
    // carries on after a failure, so the restore is still reached.
    const bool lf = LIMITA_FORCA;
    const int elo = ELO_ALVO;
    const struct {
        bool ligado;
        int elo;
        bool limitada;
    } casos[] = {{false, ELO_MINIMO, false}, {false, 1800, false}, {true, ELO_MINIMO, true},
                 {true, ELO_MAXIMO - 1, true}, {true, ELO_MAXIMO, false}};
    for (const auto& c : casos) {
        LIMITA_FORCA = c.ligado;
        ELO_ALVO = c.elo;
        EXPECT_EQ(forca_limitada(), c.limitada) << c.ligado << " " << c.elo;
    }
    LIMITA_FORCA = lf;
    ELO_ALVO = elo;
}

// Every move the draw can give for these candidates, over a fine grid of draws.
std::set<Lance> escolhidos(const std::vector<Candidato>& c, const Nivel& nv) {
    std::set<Lance> r;
    // The draws run from 0 to 0.999, inside the half-open range that sorteio_nivel keeps. A move
    // whose share is under a thousandth could fall between two grid points.
    for (int k = 0; k < 1000; k++) r.insert(escolhe_candidato(c.data(), int(c.size()), nv, k / 1000.0));
    return r;
}

TEST(Nivel, SorteioDentroDaPerda) {
    const int M = VALOR_MATE;
    // Four lines and a loss of at most 150: with a best score of 30 the floor is -120, so a move
    // at -121 is just out.
    const Nivel fraco{100, 4, 150, 60, 0};
    // Here the loss is at most 50: from a best of 30 the floor is -20, which drops a move at -25.
    const Nivel medio{1000, 3, 50, 20, 0};
    const Nivel topo{1000, 1, 0, 0, 0};
    const struct Caso {
        const char* nome;
        std::vector<Candidato> c;
        Nivel nv;
        std::set<Lance> esperados;
    } casos[] = {
        {"close moves all drawn", {{1, 30}, {2, 20}, {3, 0}, {4, -10}}, fraco, {1, 2, 3, 4}},
        {"beyond the loss never", {{1, 30}, {2, 20}, {3, -121}, {4, -300}}, fraco, {1, 2}},
        {"only the lines looked at", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, medio, {1, 2, 3}},
        {"a tighter bound higher up", {{1, 30}, {2, 0}, {3, -25}}, medio, {1, 2}},
        {"one line: the best", {{1, 30}, {2, 30}}, topo, {1}},
        {"a single candidate", {{7, -500}}, fraco, {7}},
        {"a mate found is played", {{1, M - 5}, {2, M - 7}, {3, 900}}, fraco, {1}},
        {"no walking into a mate", {{1, 40}, {2, 30}, {3, -(M - 4)}}, Nivel{100, 4, 100000, 60, 0}, {1, 2}},
        {"mated anyway: any mated line", {{1, -(M - 9)}, {2, -(M - 7)}}, fraco, {1, 2}},
    };
    for (const Caso& c : casos) EXPECT_EQ(escolhidos(c.c, c.nv), c.esperados) << c.nome;
}

TEST(Nivel, OMelhorEOMaisProvavel) {
    const std::vector<Candidato> c = {{1, 50}, {2, 20}, {3, -10}};
    // The worst candidate is 60 below the best, well within 150, so all three stay in the draw and
    // only their weights differ.
    const Nivel nv{100, 4, 150, 30, 0};
    // Indexed by the move itself, 1 to 3; slot 0 stays unused.
    int conta[4] = {};
    for (int k = 0; k < 1000; k++) conta[escolhe_candidato(c.data(), 3, nv, k / 1000.0)]++;
    EXPECT_GT(conta[1], conta[2]);
    EXPECT_GT(conta[2], conta[3]);
    EXPECT_GT(conta[3], 0);
}

TEST(Nivel, SorteioUniforme) {
    double soma = 0;
    for (int k = 0; k < 4000; k++) {
        const double s = sorteio_nivel();
        ASSERT_GE(s, 0.0);
        ASSERT_LT(s, 1.0);
        soma += s;
    }
    // The mean of 4000 uniform draws has a standard deviation near 0.005, so 0.05 leaves about ten
    // of them.
    EXPECT_NEAR(soma / 4000, 0.5, 0.05);
}

}  // namespace
