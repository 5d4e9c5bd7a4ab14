// "go mate N" through the engine binary on mate problems of 1 to 5 moves, both colours to mate,
// one of them Chess960: the answer is a mate in N or fewer and a move that starts one.
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "info.h"
#include "motor.h"

namespace {

struct Problema {
    const char* fen;
    int n;           // moves to mate for the side to move, the shortest there is
    bool chess960;
    std::set<std::string> chaves;  // every first move that mates in n or fewer
};

// Positions from engine games and composed ones; each mate length and the set of first moves
// that mate within it were checked with another engine, move by move.
const Problema PROBLEMAS[] = {
    {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 1, false, {"f3f7"}},
    {"4Q3/1p6/p2p2r1/4pk2/R6P/8/PP2N3/1K1R4 w - - 9 34", 1, false, {"d1f1"}},
    {"rnb1k1nr/pppp1ppp/5q2/2b1p3/4P3/2N5/PPPP1PPP/R1BQKBNR b KQkq - 4 4", 1, false, {"f6f2"}},
    // Queen-side castling, king b1 and rook a1, puts the rook on d1: written king takes rook.
    {"2rkr3/2p1p3/8/8/8/8/6PP/RK6 w A - 0 1", 1, true, {"b1a1"}},
    {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 2, false, {"g3g6"}},
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 2, false, {"d5f6"}},
    {"2B5/3kp3/6r1/b4p2/8/1b5P/2r4P/3K3R b - - 5 39", 2, false, {"d7c8"}},
    {"3k1b2/2p5/pp6/2p1p3/4P1b1/3P1q2/PPP5/RR4K1 b - - 1 33", 2, false, {"g4h3"}},
    {"3r3r/1pp3p1/p4pQ1/2b1pR2/1P2P2k/P1N4P/2P3P1/6K1 w - - 8 31", 3, false, {"b4c5", "g1f1", "g1h1", "g1h2"}},
    {"4r1k1/b4ppp/2q5/P2Q4/5P2/P2Nr1P1/2P4P/5KR1 b - - 7 36", 3, false, {"c6d5"}},
    {"5bk1/1p3pp1/4q3/6Q1/6PK/8/7P/5q2 b - - 3 49", 3, false, {"e6e1", "f1f2", "f8e7"}},
    {"1k4r1/3Q4/5p2/1pB2Pp1/1Pb1P2p/2N4P/2P2KP1/8 w - - 1 53", 4, false, {"c5a7"}},
    {"1q5r/1p2n1k1/p5p1/2B4p/4Q3/2P5/5RPP/6K1 w - - 0 35", 4, false, {"e4e7"}},
    {"3k1b2/2p5/pp6/2p1p3/4P1b1/3P1PNq/PPP5/RR4K1 b - - 0 31", 4, false, {"h3g3"}},
    {"4r3/1p3p1k/8/p4Q2/2PP1q1P/PP2p3/6K1/8 b - - 0 51", 4, false, {"f4f5"}},
    {"1rr5/p1p2p1p/2Q5/kq6/8/B7/P3BPPP/5RK1 w - - 2 29", 5, false, {"a3b4"}},
    {"2b5/7p/8/3k4/1P2R3/P4PK1/3q2P1/2r5 b - - 3 45", 5, false, {"c1g1", "c1c6"}},
};

// Far more than any of these takes, under a sanitizer too; a search that misses the mate runs
// on without end and fails here.
constexpr int LIMITE_MS = 60000;

void resolve_todos(int threads) {
    Motor m;
    m.envia("setoption name Threads value " + std::to_string(threads));
    for (const Problema& p : PROBLEMAS) {
        SCOPED_TRACE(std::string(p.fen) + " mate " + std::to_string(p.n));
        m.envia(std::string("setoption name UCI_Chess960 value ") + (p.chess960 ? "true" : "false"));
        m.envia("ucinewgame");
        m.envia(std::string("position fen ") + p.fen);
        m.envia("go mate " + std::to_string(p.n));
        const auto ls = m.ate("bestmove", LIMITE_MS);
        ASSERT_FALSE(ls.empty());
        ASSERT_EQ(ls.back().rfind("bestmove ", 0), 0u) << "no answer within the bound";
        std::istringstream ss(ls.back());
        std::string w, lance;
        ss >> w >> lance;
        Info ultima;
        for (const auto& l : ls)
            if (auto i = le_info(l)) ultima = *i;
        // The last depth line proves the mate that bestmove plays.
        EXPECT_GE(ultima.mate(), 1) << ultima.valor;
        EXPECT_LE(ultima.mate(), p.n) << ultima.valor;
        EXPECT_EQ(ultima.limite, "");
        ASSERT_FALSE(ultima.pv.empty());
        EXPECT_EQ(ultima.pv[0], lance);
        EXPECT_TRUE(p.chaves.count(lance)) << lance;
        // Nothing shorter than the shortest mate.
        EXPECT_EQ(ultima.mate(), p.n) << ultima.valor;
    }
}

TEST(GoMate, ProblemasUmFio) { resolve_todos(1); }

TEST(GoMate, ProblemasQuatroFios) { resolve_todos(4); }

TEST(GoMate, SemMateNaoPara) {
    // With no other limit a search for a mate that is not there goes on until stop.
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
    Motor m;
    m.envia("position fen " + fen);
    m.envia("go mate 2");
    m.envia("isready");
    auto ls = m.ate("readyok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "readyok");
    for (const auto& l : ls) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    m.envia("stop");
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back().rfind("bestmove ", 0), 0u);
}

}  // namespace
