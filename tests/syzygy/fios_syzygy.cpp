// Table probes with eight threads, through the engine binary (under ThreadSanitizer in its build):
// every worker probes, the root is ranked once, and tbhits counts the probes of all of them.
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "info.h"
#include "motor.h"

namespace {

using Linhas = std::vector<std::string>;

const std::string DADOS = KELTO_SOURCE_DIR "/tests/data/syzygy";
const std::string TODAS = DADOS + "/tres:" + DADOS + "/quatro";

Info ultima(const Linhas& ls) {
    Info r;
    for (const auto& l : ls)
        if (auto i = le_info(l)) r = *i;
    return r;
}

Linhas busca(Motor& m, const std::string& fen, const std::string& go) {
    m.envia("position fen " + fen);
    m.envia(go);
    return m.ate("bestmove", 300000);
}

TEST(SyzygyFios, OitoFiosSondamEJoganOLanceDaTabela) {
    // KP v KP and KR v KB: pawn moves and captures all through the tree, so every worker probes.
    const struct {
        std::string fen;
        std::set<std::string> melhores;
        std::string valor;
    } casos[] = {
        {"4K3/8/7k/4Pp2/8/8/8/8 w - f6 0 1", {"e5f6"}, "cp 19999"},
        {"2K5/8/8/4kPp1/8/8/8/8 w - g6 0 1", {"f5g6"}, "cp 0"},
        {"1k6/8/8/8/8/8/2b5/R3K3 b - - 0 1", {"b8b7", "c2d3", "c2e4", "c2f5", "c2g6", "c2h7"}, "cp 0"},
        {"8/q1P1k2K/8/8/8/8/8/8 w - - 0 1", {"c7c8n"}, "cp 0"},
    };
    Motor m;
    m.envia("setoption name Threads value 8");
    m.envia("setoption name SyzygyPath value " + TODAS);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen);
        const Linhas ls = busca(m, c.fen, "go depth 9");
        EXPECT_TRUE(c.melhores.count(bestmove(ls))) << bestmove(ls);
        const Info i = ultima(ls);
        EXPECT_EQ(i.valor, c.valor);
        EXPECT_GT(i.tbhits, 0);
    }
}

TEST(SyzygyFios, TabelasNovasEncontradasPorVariosFiosAoMesmoTempo) {
    // Right after loading, several workers meet the same tables at once from a 5-piece root (the
    // library maps a table at its first probe); a fresh engine each time. This crashed one run in
    // four with 4 threads while the tables were mapped on first use.
    for (int vez = 0; vez < 10; vez++) {
        SCOPED_TRACE(vez);
        Motor m;
        m.envia("setoption name Threads value 8");
        m.envia("setoption name SyzygyPath value " + TODAS);
        const Linhas ls = busca(m, "8/8/2P5/8/5P2/K6p/3k4/8 b - - 0 1", "go movetime 300");
        EXPECT_FALSE(bestmove(ls).empty());
    }
}

TEST(SyzygyFios, TbhitsContaTodosOsFios) {
    // The same node budget on one thread and on eight: the share of probes among the nodes is
    // about the same, which it would not be if only one worker's probes were counted.
    const std::string fen = "8/8/3k4/2p5/8/3P4/4K3/8 w - - 0 1";
    double parte[2] = {};
    const int fios[2] = {1, 8};
    for (int j = 0; j < 2; j++) {
        Motor m;
        m.envia("setoption name Threads value " + std::to_string(fios[j]));
        m.envia("setoption name SyzygyPath value " + TODAS);
        const Info i = ultima(busca(m, fen, "go nodes 200000"));
        ASSERT_GT(i.nos, 0);
        ASSERT_GT(i.tbhits, 0);
        parte[j] = double(i.tbhits) / double(i.nos);
    }
    EXPECT_GT(parte[1], 0.4 * parte[0]) << "one thread " << parte[0] << ", eight " << parte[1];
}

}  // namespace
