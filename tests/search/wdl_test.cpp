// The win/draw/loss model: its edges and shape over every material count and score.
#include <gtest/gtest.h>
#include <string>
#include "board/fen.h"
#include "inicio.h"
#include "search/tt.h"
#include "search/wdl.h"

namespace {

TEST(Wdl, MateDaTudoOuNada) {
    for (int material : {0, 4, 30, 78, 100}) {
        for (int v : {30999, 30997, 30873}) {
            const Wdl w = wdl(v, material);
            EXPECT_EQ(w.vitoria, 1000) << v;
            EXPECT_EQ(w.empate, 0) << v;
            EXPECT_EQ(w.derrota, 0) << v;
        }
        for (int v : {-30998, -30996, -30873}) {
            const Wdl w = wdl(v, material);
            EXPECT_EQ(w.vitoria, 0) << v;
            EXPECT_EQ(w.empate, 0) << v;
            EXPECT_EQ(w.derrota, 1000) << v;
        }
    }
}

// Every share within 0..1000, summing to 1000; the win share never falls and the loss share
// never rises as the score grows; a score and its negation swap win and loss.
TEST(Wdl, SomaMonotoniaESimetria) {
    for (int material = 0; material <= 80; material++) {
        Wdl antes = wdl(-LIMIAR_MATE, material);
        for (int v = -LIMIAR_MATE; v <= LIMIAR_MATE; v += v > -2000 && v < 2000 ? 1 : 97) {
            const Wdl w = wdl(v, material);
            ASSERT_EQ(w.vitoria + w.empate + w.derrota, 1000) << v << " " << material;
            ASSERT_GE(w.vitoria, 0);
            ASSERT_GE(w.empate, 0) << v << " " << material;
            ASSERT_GE(w.derrota, 0);
            ASSERT_GE(w.vitoria, antes.vitoria) << v << " " << material;
            ASSERT_LE(w.derrota, antes.derrota) << v << " " << material;
            const Wdl s = wdl(-v, material);
            ASSERT_EQ(s.vitoria, w.derrota) << v << " " << material;
            ASSERT_EQ(s.derrota, w.vitoria) << v << " " << material;
            antes = w;
        }
        // Level means even chances, and a rook or more ahead wins most of the time.
        const Wdl zero = wdl(0, material);
        EXPECT_EQ(zero.vitoria, zero.derrota);
        EXPECT_GT(wdl(600, material).vitoria, 500) << material;
    }
}

TEST(Wdl, MaterialContado) {
    garante_inicio();
    const struct {
        const char* fen;
        int material;
    } casos[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 78},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/pp6/8/8/8/8/8/1N2K2Q w - - 0 1", 14},
        {"rb2k3/8/8/8/8/8/8/4K3 b - - 0 1", 8},
    };
    for (const auto& c : casos) {
        Posicao p;
        ASSERT_TRUE(le_fen(p, c.fen)) << c.fen;
        EXPECT_EQ(material_wdl(p), c.material) << c.fen;
    }
}

TEST(Wdl, Texto) {
    const Wdl w = wdl(35, 60);
    EXPECT_EQ(wdl_txt(35, 60), " wdl " + std::to_string(w.vitoria) + " " + std::to_string(w.empate) + " " +
                                   std::to_string(w.derrota));
    EXPECT_EQ(wdl_txt(30997, 60), " wdl 1000 0 0");
    EXPECT_EQ(wdl_txt(-30996, 10), " wdl 0 0 1000");
}

}  // namespace
