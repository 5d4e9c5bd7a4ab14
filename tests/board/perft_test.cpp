/*
 * Counts the leaf positions of the legal move tree and compares them with known totals, which
 * exposes faults in generation, move making or legality tests that alter the count. Each table row
 * becomes a test of its own, reading a FEN and running perft to the given depth. A further test
 * captures the per-move listing of divide, and checks its castling text in both notations and its
 * total against perft.
 */
#include <gtest/gtest.h>
#include "board/ataques.h"
#include "board/fen.h"
#include "board/perft.h"
#include "inicio.h"

namespace {


struct CasoPerft {
    const char* fen;
    int prof;
    // Leaf count at exactly prof plies, not the sum over the shallower levels.
    std::uint64_t nos;
};

// Published counts: start position, "kiwipete", and the usual positions with
// en passant pins, promotions and checks.
const CasoPerft CASOS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 20},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 48},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
    // En passant that would expose the king, and check evasions.
    {"8/8/8/2k5/2pP4/8/B7/4K3 b - d3 0 3", 1, 8},
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888},
    {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
    {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
    {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
    {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658},
    {"4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342},
    {"8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683},
    {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217},
    {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
    {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527},
    // Chess960 start positions with all four rights.
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 4, 326672},
    {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", 4, 667366},
    {"b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", 4, 273318},
    {"qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9", 4, 382958},
    {"1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w HFhf - 0 9", 4, 1171749},
};

// Adds nothing to the base class; it only carries the row type, so a failing position is reported
// by itself while the others still run.
class PerftConhecido : public ::testing::TestWithParam<CasoPerft> {};

TEST_P(PerftConhecido, ContaAsFolhasPublicadas) {
    garante_inicio();
    const CasoPerft& c = GetParam();
    Posicao p;
    // Stops here on a bad read, since a count from a half-read position would only mislead.
    ASSERT_TRUE(le_fen(p, c.fen));
    EXPECT_EQ(perft(p, c.prof), c.nos) << c.fen << " depth " << c.prof;
}

INSTANTIATE_TEST_SUITE_P(Posicoes, PerftConhecido, ::testing::ValuesIn(CASOS));

}  // namespace

#include "board/fen.h"
#include "captura.h"

namespace {

TEST(Divide, RoqueSegueANotacao) {
    garante_inicio();
    Posicao p;
    le_fen(p, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    for (bool modo : {false, true}) {
        // The mode is on only while divide prints and is put back before the checks, so a failed
        // one cannot leave it set for later tests.
        CHESS960 = modo;
        auto l = captura_saida([&] { divide(p, 2); });
        CHESS960 = false;
        bool curto = false, longo = false;
        for (auto& x : l) {
            // The whole line is compared, so the count must be right as well: 23 black replies
            // follow castling on either side.
            curto |= x == (modo ? "e1h1: 23" : "e1g1: 23");
            longo |= x == (modo ? "e1a1: 23" : "e1c1: 23");
        }
        EXPECT_TRUE(curto) << modo;
        EXPECT_TRUE(longo) << modo;
        // The total is the line before the last one printed. It must equal perft at the same depth
        // in both modes, because notation changes only the text.
        EXPECT_EQ(l[l.size() - 2], "Nodes searched: " + std::to_string(perft(p, 2)));
    }
}

}  // namespace
