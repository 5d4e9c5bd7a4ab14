// The move, the score and the node count of "go depth N" through the engine program, for the
// searches the other tests run and a few more, must stay those recorded from the reference build.
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include "motor.h"
#include "processador.h"

namespace {

// Starts the engine program once per case, sends it options, a position and a go command as text,
// and compares the answer with recorded strings. A parameterised test repeats the whole case table
// for each executable built for a processor level, so the builds must agree on move, score and
// node count. From the reply, the test takes the closing bestmove line and the last completed info
// line, which is cut down to the recorded form before comparing.
struct CasoGo {
    const char* nome;
    std::vector<const char*> opcoes;  // "setoption name ..." after OwnBook off and one thread
    const char* posicao;
    const char* go;
    const char* bestmove;  // the whole line
    const char* final;     // depth, score and nodes of the last iteration's info line
};

// The last string must match the layout built by resumo character for character, with score kind
// and number together, as in "score cp 91" or "score mate 3". The bestmove string includes the
// ponder move when there is one; the repetition case has none.
const CasoGo CASOS[] = {
    {"d4 d5", {}, "position startpos moves d2d4 d7d5", "go depth 3", "bestmove g1f3 ponder g8f6",
     "depth 3 score cp 91 nodes 644"},
    {"siciliana", {}, "position startpos moves e2e4 c7c5 g1f3", "go depth 6", "bestmove d7d5 ponder f1b5",
     "depth 6 score cp -98 nodes 13250"},
    {"siciliana quarn", {"Evaluation value quarn"}, "position startpos moves e2e4 c7c5 g1f3", "go depth 4",
     "bestmove d7d5 ponder b1c3", "depth 4 score cp -18 nodes 1857"},
    {"quarn classic", {"Evaluation value quarn", "Leaf quiescence value classic"},
     "position startpos moves e2e4 e7e5", "go depth 4", "bestmove b1c3 ponder d8f6",
     "depth 4 score cp 4 nodes 4092"},
    {"inicial", {}, "position startpos", "go depth 5", "bestmove g1f3 ponder g8f6",
     "depth 5 score cp 59 nodes 2362"},
    {"kiwipete", {}, "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "go depth 6", "bestmove e2a6 ponder e6d5", "depth 6 score cp -3 nodes 71439"},
    {"final de torres", {}, "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "go depth 10",
     "bestmove b4f4 ponder h4g3", "depth 10 score cp 21 nodes 244916"},
    {"simples", {"Evaluation value simple"},
     "position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9", "go depth 6",
     "bestmove d4c6 ponder b7c6", "depth 6 score cp 37 nodes 9348"},
    {"hiper-romantico", {"Personality value hyper-romantic"},
     "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", "go depth 6",
     "bestmove c3d5 ponder e7d8", "depth 6 score cp 141 nodes 10693"},
    {"ratio sem shashin", {"Shashin value false", "Log formula value ratio"},
     "position fen 2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11", "go depth 6",
     "bestmove c4d5 ponder e6d5", "depth 6 score cp 8 nodes 24297"},
    {"mate em 3", {}, "position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go depth 6",
     "bestmove f6a6 ponder f7f6", "depth 6 score mate 3 nodes 3286"},
    {"repeticao", {}, "position fen 3qk1n1/8/8/8/8/8/8/4K1N1 w - - 0 1 moves g1f3 g8f6 f3g1 f6g8", "go depth 4",
     "bestmove g1f3", "depth 4 score cp 0 nodes 30"},
    {"chess960", {"UCI_Chess960 value true"},
     "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "go depth 5",
     "bestmove e2e4 ponder c8e7", "depth 5 score cp -41 nodes 3021"},
    {"promocao", {}, "position fen 8/P7/8/8/8/8/7k/K7 w - - 0 1", "go depth 8", "bestmove a7a8q ponder h2g3",
     "depth 8 score cp 1130 nodes 18695"},
    {"tecnicas desligadas", {"LMR value false", "Null move value false", "Futility pruning value false"},
     "position fen r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12", "go depth 5",
     "bestmove b1d2 ponder h7h6", "depth 5 score cp 159 nodes 16283"},
};

// "depth D score S nodes N" of an info line.
std::string resumo(const std::string& info) {
    std::istringstream ss(info);
    std::string w, prof, score, nos;
    // Words are compared whole, so "seldepth" is not taken for "depth". A field that never appears
    // stays empty and makes the comparison fail.
    while (ss >> w) {
        if (w == "depth") ss >> prof;
        if (w == "score") {
            // The score takes two words: "score cp 91" gives "cp 91", and "score mate 3" gives
            // "mate 3".
            std::string a, b;
            ss >> a >> b;
            score = a + " " + b;
        }
        if (w == "nodes") ss >> nos;
    }
    return "depth " + prof + " score " + score + " nodes " + nos;
}

// The level name picks the processor check and also becomes part of the test's name.
struct Executavel {
    const char* nivel;
    const char* caminho;
};

// GoogleTest finds this by argument lookup, so it must stay in the type's namespace; it prints the
// level instead of raw bytes.
void PrintTo(const Executavel& e, std::ostream* os) { *os << e.nivel; }

class IdentidadeGo : public testing::TestWithParam<Executavel> {};

TEST_P(IdentidadeGo, LanceValorENos) {
    // Checked before any engine starts, since an unsupported instruction would kill the process.
    if (!processador_corre(GetParam().nivel))
        GTEST_SKIP() << "this processor does not run the " << GetParam().nivel << " build";
    for (const CasoGo& c : CASOS) {
        SCOPED_TRACE(c.nome);
        Motor m(GetParam().caminho);
        // A book move would bypass the search, and several threads would make node counts vary
        // between runs.
        m.envia("setoption name OwnBook value false");
        m.envia("setoption name Threads value 1");
        for (const char* o : c.opcoes) m.envia(std::string("setoption name ") + o);
        m.envia(c.posicao);
        m.envia(c.go);
        const std::vector<std::string> ls = m.ate("bestmove", 120000);
        // Guards the call to back() below; failing here also ends the remaining cases for this
        // executable.
        ASSERT_FALSE(ls.empty());
        std::string ultima;
        // Each match overwrites the previous one, leaving the deepest report; currmove lines are
        // passed over because they carry no final score.
        for (const std::string& l : ls)
            if (l.rfind("info depth ", 0) == 0 && l.find(" currmove ") == std::string::npos) ultima = l;
        EXPECT_EQ(ls.back(), c.bestmove);
        EXPECT_EQ(resumo(ultima), c.final) << ultima;
        m.envia("quit");
        EXPECT_EQ(m.espera_fim(10000), 0);
    }
}

const Executavel EXECUTAVEIS[] = {
    {"generico", KELTO_EXE},
#ifdef KELTO_EXE_POPCNT
    {"popcnt", KELTO_EXE_POPCNT},
#endif
#ifdef KELTO_EXE_AVX2
    {"avx2", KELTO_EXE_AVX2},
#endif
};

// The level becomes the test name suffix, so it must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Niveis, IdentidadeGo, testing::ValuesIn(EXECUTAVEIS),
                         [](const testing::TestParamInfo<Executavel>& i) { return std::string(i.param.nivel); });

}  // namespace
