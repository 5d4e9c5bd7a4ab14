// The node and mate limits of "go", through the engine binary as a GUI sends them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>
#include "limites.h"
#include "motor.h"

using namespace limites_go;

namespace {

// Out of the book, no mate near, many moves: the search never ends by itself early.
const std::string MEIO_JOGO = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";

TEST(LimitesGo, NosUmFio) {
    const std::uint64_t limites[] = {1, 2, 20000, 54321};
    Motor m;
    m.envia("position fen " + MEIO_JOGO);
    for (std::uint64_t n : limites) {
        SCOPED_TRACE(n);
        m.envia("go nodes " + std::to_string(n));
        const Resposta r = resposta(m, MEIO_JOGO, 30000);
        ASSERT_TRUE(r.completa);
        // One worker looks at the limit as it gets close, so it stops on the node itself.
        EXPECT_GE(r.nos, n);
        EXPECT_LE(r.nos, n + folga_nos(1));
    }
}

TEST(LimitesGo, NosZeroJogaLogo) {
    Motor m;
    m.envia("position fen " + MEIO_JOGO);
    m.envia("go nodes 0");
    const Resposta r = resposta(m, MEIO_JOGO, 10000);
    ASSERT_TRUE(r.completa);
    EXPECT_LE(r.nos, 1 + folga_nos(1));
}

TEST(LimitesGo, NosComRelogio) {
    struct Caso {
        const char* go;
        std::uint64_t max_nos;  // the node limit when it comes first, else 0
    } casos[] = {
        // The clock comes first: a node limit far out of reach must not hold the move back.
        {"go nodes 400000000 wtime 300 btime 300", 0},
        {"go wtime 300 btime 300 nodes 400000000 movestogo 1", 0},
        // The node limit comes first under a long clock.
        {"go wtime 600000 btime 600000 winc 1000 binc 1000 nodes 5000", 5000},
        {"go nodes 3000 movetime 100000", 3000},
    };
    Motor m;
    m.envia("position fen " + MEIO_JOGO);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.go);
        m.envia(c.go);
        const Resposta r = resposta(m, MEIO_JOGO, 20000);
        ASSERT_TRUE(r.completa);
        if (c.max_nos) {
            EXPECT_GE(r.nos, c.max_nos);
            EXPECT_LE(r.nos, c.max_nos + folga_nos(1));
        } else {
            EXPECT_LT(r.nos, 400000000u);
        }
    }
}

TEST(LimitesGo, NosComProfundidade) {
    // depth 2 ends long before a million nodes.
    Motor m;
    m.envia("position fen " + MEIO_JOGO);
    m.envia("go depth 2 nodes 1000000");
    const Resposta r = resposta(m, MEIO_JOGO, 20000);
    ASSERT_TRUE(r.completa);
    EXPECT_EQ(r.prof_max, 2);
    EXPECT_LT(r.nos, 1000000u);
}

TEST(LimitesGo, Mate) {
    struct Caso {
        const char* fen;
        const char* go;
        const char* mate;  // score of the last depth line, nullptr: no mate score anywhere
        int prof_max;      // deepest depth line, 0 = not checked
    } casos[] = {
        // Mate in 2 (Nf6+ gxf6 Bxf7#) and a king and rook against king.
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go mate 2", "mate 2", 0},
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 2", "mate 2", 0},
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 5 wtime 100000 btime 100000", "mate 2", 0},
        // A shorter mate than asked for answers too.
        {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "go mate 3", "mate 1", 0},
        // Asked for a mate in 1 where the shortest is in 2: the mate in 2 does not end the
        // search, the depth limit does.
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 1 depth 7", "mate 2", 7},
        // No mate at all: the other limit ends the search.
        {MEIO_JOGO.c_str(), "go mate 2 depth 6", nullptr, 6},
        {MEIO_JOGO.c_str(), "go mate 3 depth 2", nullptr, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fen) + " / " + c.go);
        Motor m;
        m.envia(std::string("position fen ") + c.fen);
        m.envia(c.go);
        const Resposta r = resposta(m, c.fen, 60000);
        ASSERT_TRUE(r.completa);
        if (c.mate) {
            EXPECT_EQ(r.ultimo_valor, c.mate);
        } else {
            for (const auto& l : r.linhas) {
                EXPECT_EQ(l.find("score mate"), std::string::npos) << l;
            }
        }
        if (c.prof_max) {
            EXPECT_EQ(r.prof_max, c.prof_max);
        }
    }
}

}  // namespace
