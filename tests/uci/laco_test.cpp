/*
 * Runs the engine binary on scripted input and checks its output lines and exit code, covering the
 * command loop and perft. Most tests hand a whole script to corre_motor and compare the lines it
 * returns. Those that need timing or the exit status drive a Motor step by step. Each test starts
 * its own engine, so no position carries over between tests.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "motor.h"

namespace {

using Linhas = std::vector<std::string>;

TEST(Laco, UciIdentificaETermina) {
    auto l = corre_motor("uci\n");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "id name Kelto 0.8 64bit");
    EXPECT_EQ(l[1], "id author Vendramel");
    EXPECT_EQ(l.back(), "uciok");
    // The reply is the same every time it is asked for.
    auto duas = corre_motor("uci\nuci\n");
    ASSERT_EQ(duas.size(), 2 * l.size());
    EXPECT_EQ(Linhas(duas.begin(), duas.begin() + long(l.size())), l);
}

TEST(Laco, NadaAntesDoPrimeiroComandoEFimDeEntrada) {
    Motor m;
    EXPECT_FALSE(m.linha(300).has_value());
    m.fecha_entrada();
    EXPECT_EQ(m.espera_fim(), 0);
}

struct CasoLinha {
    const char* entrada;
    Linhas saida;
};

// Expected output is the complete output, so a command that should be ignored must print nothing.
// Matching is case-sensitive: ISREADY gets no reply and QUIT does not stop the isready after it,
// while quit with extra words still does.
const CasoLinha CASOS[] = {
    {"isready\n", {"readyok"}},
    {"  isready  \r\n", {"readyok"}},
    {"isready\r\r  \r\n", {"readyok"}},
    {"ISREADY\nstop\nponderhit\nfoo bar\n\n   \nisready\n", {"readyok"}},
    {"quit now please\nisready\n", {}},
    {"QUIT\nisready\n", {"readyok"}},
    {"isready", {"readyok"}},  // last line without a newline
};

TEST(Laco, Linhas) {
    for (const auto& c : CASOS) EXPECT_EQ(corre_motor(c.entrada), c.saida) << c.entrada;
}

TEST(Laco, QuitTerminaComCodigoZero) {
    Motor m;
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(), 0);
}

TEST(Laco, EntradaMaNaoDerrubaOMotor) {
    std::string lixo;
    // 7919 is odd, so every run of 256 steps yields each byte value once. The 4096 bytes therefore
    // include 16 NULs and 16 newlines, which break the junk into several lines.
    for (int i = 0; i < 4096; i++) lixo += char((i * 7919) % 256);
    const std::string longa(100000, 'x');
    const std::string entrada = lixo + "\n" + longa + "\n" + std::string(100000, ' ') + "\n" +
                                "position " + longa + "\n" + "position fen " + longa + "\n" +
                                "perft " + longa + "\n" + "position startpos moves " + longa + "\n" +
                                "isready\n";
    auto l = corre_motor(entrada);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "readyok");
}

// Drops the timing line, which varies between runs, so that two perft outputs can be compared for
// equality.
Linhas perft_de(const std::string& comandos) {
    auto l = corre_motor(comandos);
    Linhas r;
    for (auto& x : l)
        if (x.rfind("Tempo: ", 0) != 0) r.push_back(x);
    return r;
}

TEST(Laco, PerftNaPosicaoInicial) {
    auto l = perft_de("position startpos\nperft\n");
    // 20 moves, a blank line and the total.
    ASSERT_EQ(l.size(), 22u);
    EXPECT_EQ(l[0], "a2a3: 1");
    EXPECT_EQ(l[19], "g1h3: 1");
    EXPECT_EQ(l[20], "");
    EXPECT_EQ(l[21], "Nodes searched: 20");
    auto d2 = perft_de("position startpos\nperft 2\n");
    ASSERT_EQ(d2.size(), 22u);
    EXPECT_EQ(d2[0], "a2a3: 20");
    EXPECT_EQ(d2[21], "Nodes searched: 400");
    EXPECT_EQ(perft_de("perft 0\n"), perft_de("perft 1\n"));
    EXPECT_EQ(perft_de("perft x\n"), perft_de("perft\n"));
}

TEST(Laco, PerftFormatoDoTempo) {
    auto l = corre_motor("perft 3\n");
    ASSERT_FALSE(l.empty());
    const std::string& t = l.back();
    EXPECT_EQ(t.rfind("Tempo: ", 0), 0u) << t;
    EXPECT_NE(t.find(" s  ("), std::string::npos) << t;
    EXPECT_NE(t.find(" posicoes/s)"), std::string::npos) << t;
}

TEST(Laco, PerftSemLancesLegais) {
    auto l = corre_motor("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\nperft 3\n");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "Nodes searched: 0");
    // The elapsed time is cut from the line itself, from index 7 (after "Tempo: ") to the next
    // space, so only the fixed text and the zero rate are really checked.
    EXPECT_EQ(l[2], "Tempo: " + l[2].substr(7, l[2].find(' ', 7) - 7) + " s  (0 posicoes/s)");
}

TEST(Laco, FenMaMantemPosicaoAnterior) {
    auto l = perft_de("position startpos moves e2e4\nposition fen 8/8/8/8/8/8/8/8 w - - 0 1\nperft 1\n");
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "Nodes searched: 20");
    // Both sides have 20 first moves, so the total alone could not tell the kept position from the
    // initial one; a black move can.
    EXPECT_EQ(l[0], "a7a6: 1");
}

}  // namespace
