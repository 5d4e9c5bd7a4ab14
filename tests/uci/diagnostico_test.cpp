/*
 * Checks the diagnostic commands d, estado and logstats. Some tests send text to the engine and
 * compare the lines it prints; others call trata_d and trata_logstats directly and capture their
 * output. The expected text comes from literals or is rebuilt from the same evaluation functions
 * and global measures. The logstats totals are global, so the test that changes them in this
 * process puts them back to zero at the end.
 */
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "board/fen.h"
#include "captura.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"
#include "eval/shashin.h"
#include "inicio.h"
#include "motor.h"
#include "quarn/quarn.h"
#include "uci/comandos.h"
#include "uci/diagnostico.h"

namespace {

using Linhas = std::vector<std::string>;

const Linhas TABULEIRO_INICIAL = {
    " 8  r n b q k b n r",
    " 7  p p p p p p p p",
    " 6  . . . . . . . .",
    " 5  . . . . . . . .",
    " 4  . . . . . . . .",
    " 3  . . . . . . . .",
    " 2  P P P P P P P P",
    " 1  R N B Q K B N R",
    "    a b c d e f g h",
    " Vez: brancas   En passant: -   Roque: Bh1 Ba1 Ph8 Pa8",
};

TEST(Diagnostico, DNaPosicaoInicial) {
    // No position command is sent first: the engine must already hold the start position when it
    // begins.
    Linhas esperado = TABULEIRO_INICIAL;
    esperado.push_back(" Shashin: t 0  m 0  ks 0  dk 0  mv 0  lnS 0 (Capablanca)");
    esperado.push_back(" Avaliacao (para quem joga): simples 0  kelto 0  quarn 0");
    EXPECT_EQ(corre_motor("d\n"), esperado);
    // Castling notation changes only move texts, not the board; ucinewgame keeps the position.
    EXPECT_EQ(corre_motor("setoption name UCI_Chess960 value true\nd\n"), esperado);
    const Linhas e4 = corre_motor("position startpos moves e2e4\nd\n");
    ASSERT_EQ(e4.size(), 12u);
    EXPECT_EQ(e4[4], " 4  . . . . P . . .");
    // None of these three commands may touch the position, so the output must equal that of the
    // plain run.
    EXPECT_EQ(corre_motor("position startpos moves e2e4\nucinewgame\nsetoption name Clear Hash\nd\n"), e4);
}

// Formats as a default stream does, with six significant digits and no trailing zeros: 12.5 gives
// "12.5" and 0.0 gives "0", where std::to_string would give "12.500000".
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

struct CasoD {
    const char* fen;
    const char* zona;
};

// Only the zone is fixed here. The measures and evaluations are computed in the test, so a change
// of weights needs no new literals unless it moves a position to another zone.
const CasoD CASOS_D[] = {
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9", "Capablanca"},
    {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", "Tal"},
    {"r1bqk2r/pppp1Qpp/2n2n2/2b1p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "Petrosian"},
    {"8/3k4/2p1p3/1pPpPp2/1P1P1P2/3K4/8/8 w - - 0 50", "Capablanca"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "Capablanca"},
};

// The two report lines carry the measures and the three evaluations of the shown position.
TEST(Diagnostico, DLinhasDeShashinEAvaliacao) {
    garante_inicio();
    for (const CasoD& c : CASOS_D) {
        Posicao p;
        ASSERT_TRUE(le_fen(p, c.fen));
        const Linhas l = captura_saida([&] { trata_d(p); });
        ASSERT_EQ(l.size(), 12u) << c.fen;
        EXPECT_EQ(Linhas(l.begin(), l.begin() + 10), captura_saida([&] { mostra(p); })) << c.fen;

        // These two calls set the global measures for p, so SH_F and SH_LNS must be read after
        // them.
        contexto_raiz(p);
        shashin_raiz(p);
        const std::string shashin = " Shashin: t " + num(SH_F[0]) + "  m " + num(SH_F[1]) + "  ks " + num(SH_F[2]) +
                                    "  dk " + num(SH_F[3]) + "  mv " + num(SH_F[4]) + "  lnS " + num(SH_LNS) +
                                    " (" + c.zona + ")";
        EXPECT_EQ(l[10], shashin) << c.fen;
        const std::string aval = " Avaliacao (para quem joga): simples " + std::to_string(avalia(p)) + "  kelto " +
                                 std::to_string(avalia_kelto(p)) + "  quarn " +
                                 std::to_string(avalia_quarn(p, -32000, 32000));
        EXPECT_EQ(l[11], aval) << c.fen;
    }
}

TEST(Diagnostico, DComLanceEnPassantEPretasAJogar) {
    const Linhas l = corre_motor("position startpos moves e2e4 c7c5 e4e5 d7d5\nd\n");
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[3], " 5  . . p p P . . .");
    // Only the last move, d7d5, leaves an en passant square. The pawn on e5 could take on d6,
    // while the chance given by c7c5 has passed.
    EXPECT_EQ(l[9], " Vez: brancas   En passant: d6   Roque: Bh1 Ba1 Ph8 Pa8");
    const std::regex shashin(" Shashin: t \\S+  m \\S+  ks \\S+  dk \\S+  mv \\S+  lnS \\S+ \\((Tal|Capablanca|Petrosian)\\)");
    EXPECT_TRUE(std::regex_match(l[10], shashin)) << l[10];
    EXPECT_TRUE(std::regex_match(l[11], std::regex(" Avaliacao \\(para quem joga\\): simples -?\\d+  kelto -?\\d+  quarn -?\\d+")))
        << l[11];
    // "d" leaves the position as it was.
    const Linhas dois = corre_motor("position startpos moves e2e4 c7c5 e4e5 d7d5\nd\nd\n");
    ASSERT_EQ(dois.size(), 24u);
    EXPECT_EQ(Linhas(dois.begin(), dois.begin() + 12), Linhas(dois.begin() + 12, dois.end()));
}

struct CasoEstado {
    const char* comandos;
    const char* esperado;
};

// In the repetition cases the position given by the command counts as the first occurrence. Four
// plies out and back make it the second, still a game, and eight make it the third, a draw. For
// the fifty-move rule the fifth FEN field decides: 99 plays on, 100 is a draw. A lone knight or
// bare kings draw at once, while a rook does not.
const CasoEstado CASOS_ESTADO[] = {
    {"position startpos", "estado jogo"},
    {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "estado afogado"},
    {"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "estado mate"},
    {"position startpos moves f2f3 e7e5 g2g4 d8h4", "estado mate"},
    // The start position reached for the third time; the second time is not yet a draw.
    {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "estado empate"},
    {"position startpos moves g1f3 g8f6 f3g1 f6g8", "estado jogo"},
    {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", "estado jogo"},
    {"position fen 7k/8/8/8/8/8/8/KR6 w - - 0 1 moves b1b2 h8g8 b2b1 g8h8 b1b2 h8g8 b2b1 g8h8", "estado empate"},
    {"position fen 7k/8/8/8/8/8/8/KR6 w - - 0 1 moves b1b2 h8g8 b2b1 g8h8", "estado jogo"},
    {"position fen 7k/8/8/8/8/8/8/KN6 w - - 0 1", "estado empate"},
    {"position fen 7k/8/8/8/8/8/8/K7 b - - 0 1", "estado empate"},
    {"position fen 7k/8/8/8/8/8/8/KR6 w - - 0 1", "estado jogo"},
    {"position fen 7k/8/8/8/8/8/8/KR6 w - - 100 80", "estado empate"},
    {"position fen 7k/8/8/8/8/8/8/KR6 w - - 99 80", "estado jogo"},
    // Mate and stalemate come before the fifty-move rule.
    {"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 100 80", "estado mate"},
    {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 120 80", "estado afogado"},
};

TEST(Diagnostico, Estado) {
    std::string entrada;
    Linhas esperado;
    for (const CasoEstado& c : CASOS_ESTADO) {
        // All cases run through one engine, so each position command must also discard the history
        // of the one before, or repetitions would carry over. Only estado prints, one line per
        // case, which lets index i match output to case.
        entrada += std::string(c.comandos) + "\nestado\n";
        esperado.push_back(c.esperado);
    }
    const Linhas l = corre_motor(entrada);
    ASSERT_EQ(l.size(), esperado.size());
    for (std::size_t i = 0; i < l.size(); i++) EXPECT_EQ(l[i], esperado[i]) << CASOS_ESTADO[i].comandos;
}

// The order must follow the index used by LOG_DESVIO, est_soma and est_min, because the tests pair
// them by g. If N_GRUPOS grew without a new name here, the entry would be null and building a
// std::string from it would be undefined.
const char* const GRUPOS[N_GRUPOS] = {"tabelas",    "passados",   "protegidos",    "isolados",
                                      "dobrados",   "mobilidade", "torres col.",   "escudo rei",
                                      "ataque rei", "par bispos", "ilhas",         "conectados",
                                      "postos avanc.", "torre 7a", "torres dobr.", "dama-torre"};

TEST(Diagnostico, LogstatsSemRecolhaNemOn) {
    // Nothing gathered yet: the mean is taken as 0 and the minima start at zero.
    const Linhas l = corre_motor("logstats\n");
    ASSERT_EQ(l.size(), std::size_t(N_GRUPOS));
    for (int g = 0; g < N_GRUPOS; g++) {
        // The report subtracts the group's offset from the mean and from the minimum, both 0 here.
        // Subtracting from 0.0 instead of negating keeps an offset of zero printing as "0" rather
        // than "-0".
        const std::string d = num(0.0 - double(LOG_DESVIO[g]));
        EXPECT_EQ(l[std::size_t(g)], std::string(GRUPOS[g]) + " media " + d + " min " + d);
    }
}

TEST(Diagnostico, LogstatsOnRecolheEReporta) {
    // "on" prints nothing; the evaluations of "d" and of a short search are gathered.
    Motor m;
    m.envia("logstats on");
    m.envia("position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9");
    m.envia("go depth 3");
    const Linhas busca = m.ate("bestmove");
    // Covers all output since the engine started, so a line printed by "logstats on" would fail
    // here.
    for (const auto& x : busca) EXPECT_TRUE(x.rfind("info", 0) == 0 || x.rfind("bestmove", 0) == 0) << x;
    m.envia("logstats off");
    Linhas l;
    for (int g = 0; g < N_GRUPOS; g++) l.push_back(m.linha().value_or("<none>"));
    m.envia("isready");
    // The very next line must be readyok, which proves that the report had no extra lines.
    EXPECT_EQ(m.linha(), std::optional<std::string>("readyok"));
    const std::regex forma("(.+) media (-?[0-9.e+-]+) min (-?[0-9.e+-]+)");
    for (int g = 0; g < N_GRUPOS; g++) {
        std::smatch r;
        ASSERT_TRUE(std::regex_match(l[std::size_t(g)], r, forma)) << l[std::size_t(g)];
        EXPECT_EQ(r[1], GRUPOS[g]);
        // A minimum was recorded: no longer the 1e9 that "on" starts from.
        EXPECT_LT(std::stod(r[3]), 1e8) << l[std::size_t(g)];
    }
    // Gathering stopped: a later report repeats the same figures.
    m.envia("d");
    // Discards the twelve lines of "d" so that the next read starts at the report.
    for (int i = 0; i < 12; i++) m.linha();
    m.envia("logstats");
    Linhas de_novo;
    for (int g = 0; g < N_GRUPOS; g++) de_novo.push_back(m.linha().value_or("<none>"));
    EXPECT_EQ(de_novo, l);
    m.envia("quit");
}

TEST(Diagnostico, LogstatsContas) {
    garante_inicio();
    std::istringstream on("on");
    EXPECT_TRUE(captura_saida([&] { trata_logstats(on); }).empty());
    EXPECT_TRUE(LOG_ESTAT);
    // "on" starts a fresh count: sums at zero and minima at 1e9, high enough for the first value
    // gathered to replace them.
    EXPECT_EQ(est_n.load(), 0.0);
    for (int g = 0; g < N_GRUPOS; g++) {
        EXPECT_EQ(est_soma[g].load(), 0.0);
        EXPECT_EQ(est_min[g].load(), 1e9);
    }
    // The figures are chosen so that the offset D cancels in each group: the mean is (50 + 4D) / 4
    // - D = 12.5 and the minimum is (-40 + D) - D = -40.
    est_n = 4;
    for (int g = 0; g < N_GRUPOS; g++) {
        est_soma[g] = 50.0 + LOG_DESVIO[g] * 4;
        est_min[g] = -40.0 + LOG_DESVIO[g];
    }
    std::istringstream nada("");
    const Linhas l = captura_saida([&] { trata_logstats(nada); });
    // A call without an argument also ends the gathering, just as "off" does.
    EXPECT_FALSE(LOG_ESTAT);
    ASSERT_EQ(l.size(), std::size_t(N_GRUPOS));
    for (int g = 0; g < N_GRUPOS; g++) EXPECT_EQ(l[std::size_t(g)], std::string(GRUPOS[g]) + " media 12.5 min -40");
    // The totals are global to this program, so they go back to the zeros of a run in which
    // nothing was gathered, the minima included.
    est_n = 0;
    for (int g = 0; g < N_GRUPOS; g++) est_soma[g] = est_min[g] = 0.0;
}

}  // namespace
