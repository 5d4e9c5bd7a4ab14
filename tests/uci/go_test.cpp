#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"
#include "motor.h"

namespace {

using Linhas = std::vector<std::string>;

bool comeca(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

int conta(const Linhas& ls, const std::string& p) {
    int n = 0;
    for (const auto& l : ls) n += comeca(l, p);
    return n;
}

// The move of a "bestmove" line and its ponder move ("" when absent).
std::pair<std::string, std::string> le_bestmove(const std::string& l) {
    std::istringstream ss(l);
    std::string w, m, p, pm;
    ss >> w >> m >> p >> pm;
    return {m, p == "ponder" ? pm : ""};
}

bool legal(const std::string& fen, const std::string& moves, const std::string& lance) {
    garante_inicio();
    Posicao p;
    if (!le_fen(p, fen)) return false;
    std::istringstream ss(moves);
    std::string w;
    unsigned l;
    while (ss >> w) {
        if (!texto_para_lance(p, w, l)) return false;
        Posicao q;
        executa_lance(p, q, l);
        p = q;
    }
    return texto_para_lance(p, lance, l);
}

const std::string INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Nothing of the kind `prefixo` arrives within `ms` (the engine is still thinking);
// returns the lines that did arrive.
Linhas nada_ate(Motor& m, const std::string& prefixo, int ms) {
    Linhas ls = m.ate(prefixo, ms);
    for (const auto& l : ls) EXPECT_FALSE(comeca(l, prefixo)) << l;
    return ls;
}

TEST(Go, InfinitoIsreadyStop) {
    Motor m;
    m.envia("position startpos moves e2e4");
    m.envia("go infinite");
    nada_ate(m, "bestmove", 300);
    m.envia("isready");
    Linhas ls = m.ate("readyok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "readyok");
    EXPECT_EQ(conta(ls, "bestmove"), 0);
    m.envia("stop");
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    auto [lance, ponder] = le_bestmove(ls.back());
    EXPECT_TRUE(legal(INICIAL, "e2e4", lance)) << ls.back();
    if (!ponder.empty()) {
        EXPECT_TRUE(legal(INICIAL, std::string("e2e4 ").append(lance), ponder)) << ls.back();
    }
    // Still alive and idle.
    m.envia("isready");
    EXPECT_EQ(m.linha(10000).value_or(""), "readyok");
}

TEST(Go, PonderhitAplicaOsLimites) {
    Motor m;
    m.envia("position startpos moves e2e4");
    m.envia("go ponder wtime 1000 btime 1000");
    nada_ate(m, "bestmove", 500);  // no limit while pondering
    m.envia("ponderhit");
    Linhas ls = m.ate("bestmove", 10000);  // now the 1 s clock applies
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_TRUE(legal(INICIAL, "e2e4", le_bestmove(ls.back()).first));
    // The next go is an ordinary one.
    m.envia("go depth 2");
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove "));
}

// Milliseconds until a line starting with `prefixo` (the lines read are left in `ls`).
double ms_ate(Motor& m, const std::string& envio, const std::string& prefixo, Linhas& ls) {
    const auto t0 = std::chrono::steady_clock::now();
    m.envia(envio);
    ls = m.ate(prefixo, 30000);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

TEST(Go, PonderhitNaoCustaMaisQueUmLanceNormal) {
    // The same move on the same clock, once searched normally and once pondered on for a while
    // before the ponderhit: the time from the ponderhit may not exceed the normal move's.
    // The iteration running at the ponderhit must not run on to the hard limit (five times
    // the soft one on this clock).
    const std::string pos = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6";
    const std::string relogio = "wtime 20000 btime 20000";
    Motor m;
    m.envia("setoption name OwnBook value false");
    m.envia("position startpos moves " + pos);
    m.envia("isready");
    ASSERT_EQ(m.ate("readyok", 30000).back(), "readyok");
    Linhas ls;
    const double normal = ms_ate(m, "go " + relogio, "bestmove", ls);
    ASSERT_TRUE(comeca(ls.back(), "bestmove ")) << ls.back();
    EXPECT_TRUE(legal(INICIAL, pos, le_bestmove(ls.back()).first)) << ls.back();

    m.envia("ucinewgame");
    m.envia("position startpos moves " + pos);
    m.envia("go ponder " + relogio);
    nada_ate(m, "bestmove", 1000);
    const double depois = ms_ate(m, "ponderhit", "bestmove", ls);
    ASSERT_TRUE(comeca(ls.back(), "bestmove ")) << ls.back();
    EXPECT_TRUE(legal(INICIAL, pos, le_bestmove(ls.back()).first)) << ls.back();
    // Room for a loaded machine: a normal move never ends before the soft limit, which is what
    // the move after the ponderhit spends at most.
    EXPECT_LE(depois / normal, 1.5) << "normal " << normal << " ms, after ponderhit " << depois << " ms";
}

TEST(Go, PonderStop) {
    Motor m;
    m.envia("position startpos");
    m.envia("go ponder wtime 1000 btime 1000 winc 10 binc 10");
    nada_ate(m, "bestmove", 300);
    m.envia("stop");
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_TRUE(legal(INICIAL, "", le_bestmove(ls.back()).first));
}

TEST(Go, PonderhitSemPonderNaoFazNada) {
    Motor m;
    m.envia("position startpos");
    m.envia("go infinite");
    m.envia("ponderhit");
    nada_ate(m, "bestmove", 300);
    m.envia("stop");
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove "));
}

TEST(Go, LinhasDuranteAPesquisaCorremDepoisEmOrdem) {
    Motor m;
    m.envia("position startpos");
    m.envia("go infinite");
    nada_ate(m, "bestmove", 200);
    // One write: the lines after stop are already waiting when the search ends.
    m.envia_bruto("position startpos\nposition startpos moves e2e4\nstop  \r\ngo depth 1\n");
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    auto primeiro = le_bestmove(ls.back()).first;
    EXPECT_TRUE(legal(INICIAL, "", primeiro)) << ls.back();
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    auto segundo = le_bestmove(ls.back()).first;
    // A black reply: the later position line won.
    EXPECT_TRUE(legal(INICIAL, "e2e4", segundo)) << ls.back();
    EXPECT_FALSE(legal(INICIAL, "", segundo)) << ls.back();
}

TEST(Go, QuitDuranteAPesquisa) {
    Motor m;
    m.envia("position startpos");
    m.envia("go infinite");
    nada_ate(m, "bestmove", 200);
    m.envia("quit");
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST(Go, FimDaEntradaDuranteAPesquisa) {
    Motor m;
    m.envia("position startpos");
    m.envia("go infinite");
    nada_ate(m, "bestmove", 200);
    m.fecha_entrada();
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST(Go, SemLancesLegaisBestmove0000) {
    const char* posicoes[] = {
        "position startpos moves f2f3 e7e5 g2g4 d8h4",  // mated
        "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",   // stalemate
    };
    const char* gos[] = {"go depth 3", "go wtime 1000 btime 1000", "go movetime 100"};
    for (const char* pos : posicoes)
        for (const char* go : gos) {
            SCOPED_TRACE(std::string(pos) + " / " + go);
            Motor m;
            m.envia(pos);
            m.envia(go);
            Linhas ls = m.ate("bestmove", 10000);
            ASSERT_FALSE(ls.empty());
            EXPECT_EQ(ls.back(), "bestmove 0000");
        }
    // Under go infinite the answer still waits for stop.
    Motor m;
    m.envia(posicoes[0]);
    m.envia("go infinite");
    nada_ate(m, "bestmove", 300);
    m.envia("isready");
    EXPECT_EQ(m.ate("readyok", 10000).back(), "readyok");
    m.envia("stop");
    EXPECT_EQ(m.ate("bestmove", 10000).back(), "bestmove 0000");
}

std::vector<int> profundidades(const Linhas& ls) {
    std::vector<int> ps;
    for (const auto& l : ls) {
        if (!comeca(l, "info depth ") || l.find(" pv ") == std::string::npos) continue;
        ps.push_back(std::stoi(l.substr(11)));
    }
    return ps;
}

TEST(Go, Profundidade3) {
    Motor m;
    m.envia("position startpos moves d2d4 d7d5");
    m.envia("go depth 3");
    Linhas ls = m.ate("bestmove", 30000);
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_EQ(profundidades(ls), (std::vector<int>{1, 2, 3}));
    // The move played is the first of the depth-3 variation.
    std::string ultima;
    for (const auto& l : ls)
        if (comeca(l, "info depth 3 ")) ultima = l;
    const auto pv = ultima.find(" pv ");
    ASSERT_NE(pv, std::string::npos);
    std::istringstream ss(ultima.substr(pv + 4));
    std::string primeiro;
    ss >> primeiro;
    EXPECT_EQ(le_bestmove(ls.back()).first, primeiro);
}

TEST(Go, UmLanceLegalParaNaProfundidade4ComRelogio) {
    const std::string pos = "position fen k7/8/8/8/8/8/1r5p/K7 w - - 0 1";  // only Kxb2
    {
        Motor m;
        m.envia(pos);
        m.envia("go wtime 100000 btime 100000");
        Linhas ls = m.ate("bestmove", 30000);
        ASSERT_FALSE(ls.empty());
        EXPECT_EQ(le_bestmove(ls.back()).first, "a1b2");
        const auto ps = profundidades(ls);
        ASSERT_FALSE(ps.empty());
        EXPECT_EQ(ps.back(), 4);
    }
    {
        Motor m;
        m.envia(pos);
        m.envia("go infinite");
        // It goes on past depth 4 by itself.
        Linhas ls = m.ate("info depth 6 ", 20000);
        ASSERT_FALSE(ls.empty());
        EXPECT_TRUE(comeca(ls.back(), "info depth 6 ")) << ls.back();
        EXPECT_EQ(conta(ls, "bestmove"), 0);
        m.envia("stop");
        ls = m.ate("bestmove", 10000);
        ASSERT_FALSE(ls.empty());
        EXPECT_EQ(le_bestmove(ls.back()).first, "a1b2");
    }
}

TEST(Go, QuatroFios) {
    Motor m;
    m.envia("setoption name Threads value 4");
    m.envia("position startpos moves e2e4 c7c5 g1f3");
    m.envia("go depth 6");
    Linhas ls = m.ate("bestmove", 60000);
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_TRUE(legal(INICIAL, "e2e4 c7c5 g1f3", le_bestmove(ls.back()).first)) << ls.back();
    const auto ps = profundidades(ls);
    ASSERT_GE(ps.size(), 6u);
    for (int d = 0; d < 6; d++) EXPECT_EQ(ps[d], d + 1);
    // A deeper secondary result may be repeated before bestmove, never beyond the limit.
    for (int d : ps) EXPECT_LE(d, 6);

    m.envia("go infinite");
    nada_ate(m, "bestmove", 300);
    m.envia("isready");
    EXPECT_EQ(m.ate("readyok", 10000).back(), "readyok");
    m.envia("stop");
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(legal(INICIAL, "e2e4 c7c5 g1f3", le_bestmove(ls.back()).first)) << ls.back();

    m.envia("go wtime 2000 btime 2000 winc 20 binc 20");
    ls = m.ate("bestmove", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(legal(INICIAL, "e2e4 c7c5 g1f3", le_bestmove(ls.back()).first)) << ls.back();

    // The Quarn evaluation searches on one worker whatever Threads says.
    m.envia("setoption name Evaluation value quarn");
    m.envia("go depth 4");
    ls = m.ate("bestmove", 60000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(legal(INICIAL, "e2e4 c7c5 g1f3", le_bestmove(ls.back()).first)) << ls.back();
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST(Go, RelogioNegativoJogaLogo) {
    // Some interfaces send the clock of a side that has overstepped as a negative number:
    // that is no time left, to be answered at once, not an absent clock.
    const char* gos[] = {"go wtime -50 btime 1000", "go btime 1000 wtime -1 winc 10 binc 10",
                         "go wtime 0 btime 0"};
    Motor m;
    m.envia("position startpos moves g1f3");
    m.envia("position startpos moves g1f3 g8f6");
    for (const char* go : gos) {
        SCOPED_TRACE(go);
        m.envia(go);
        Linhas ls = m.ate("bestmove", 10000);
        ASSERT_FALSE(ls.empty());
        EXPECT_TRUE(legal(INICIAL, "g1f3 g8f6", le_bestmove(ls.back()).first)) << ls.back();
    }
}

TEST(Go, RelogioMinusculoRespondeLogo) {
    // Clocks of 0 to 10 ms, white and black to move: a legal move each time, and no waiting
    // for a floor longer than the clock (the wait here is generous, the figures are bench/relogio.py's).
    const char* lances[] = {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6", "d2d4 g8f6 c2c4 e7e6 b1c3"};
    Motor m;
    m.envia("setoption name OwnBook value false");
    for (int n = 0; n <= 10; n++) {
        for (const char* jogo : lances) {
            SCOPED_TRACE(testing::Message() << n << " ms, " << jogo);
            m.envia(std::string("position startpos moves ") + jogo);
            m.envia("go wtime " + std::to_string(n) + " btime " + std::to_string(n));
            Linhas ls = m.ate("bestmove", 2000);
            ASSERT_FALSE(ls.empty());
            ASSERT_TRUE(comeca(ls.back(), "bestmove ")) << ls.back();
            EXPECT_TRUE(legal(INICIAL, jogo, le_bestmove(ls.back()).first)) << ls.back();
        }
    }
}

TEST(Go, RelogioMinusculoJogaUmaIteracaoCompleta) {
    // With 1 to 4 ms the move still comes from a finished iteration: an info line with its
    // variation before every bestmove, after a normal go and after a ponderhit alike.
    const char* lances[] = {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6", "d2d4 g8f6 c2c4 e7e6 b1c3", ""};
    Motor m;
    m.envia("setoption name OwnBook value false");
    for (const char* overhead : {"50", "0"}) {
        m.envia(std::string("setoption name Move Overhead value ") + overhead);
        for (int n = 1; n <= 4; n++) {
            for (int k = 0; k < 24; k++) {
                const char* jogo = lances[k % 3];
                const bool ponder = k % 4 == 3;
                SCOPED_TRACE(testing::Message() << n << " ms, overhead " << overhead << ", " << jogo
                                                << (ponder ? ", ponderhit" : ""));
                m.envia(std::string("position startpos moves ") + jogo);
                const std::string relogio = "wtime " + std::to_string(n) + " btime " + std::to_string(n);
                if (ponder) {
                    m.envia("go ponder " + relogio);
                    m.envia("ponderhit");
                } else {
                    m.envia("go " + relogio);
                }
                Linhas ls = m.ate("bestmove", 2000);
                ASSERT_FALSE(ls.empty());
                ASSERT_TRUE(comeca(ls.back(), "bestmove ")) << ls.back();
                bool com_pv = false;
                for (const auto& l : ls) com_pv |= comeca(l, "info depth ") && l.find(" pv ") != std::string::npos;
                EXPECT_TRUE(com_pv) << ls.back();
            }
        }
    }
}

TEST(Go, LinhasGoMalFormadas) {
    const char* linhas[] = {
        "go depth -3",
        "go depth 0",
        "go wtime abc btime 100",
        "go btime 1000 wtime xyz",
        "go searchmoves e2e4 d2d4 depth 2",
        "go depth 2 foo 17 bar",
        "go movetime -5",
        "go movetime",
        "go movestogo -3 wtime 1000 btime 1000",
        "go movestogo 0 wtime 1000 btime 1000",
        "go wtime -100 btime -100",
        "go wtime 0 btime 0",
        "go depth 99999999999999999999999",
        "go wtime 99999999999999999999999 btime 5",
        "go winc -1000000 wtime 1000 btime 1000",
        "go infinite ponder",
        "go ponder",
        "go ponder depth 2",
        "go depth",
        "go ",
        "go perft",
    };
    Motor m;
    m.envia("position startpos moves e2e4 e7e5");
    for (const char* l : linhas) {
        SCOPED_TRACE(l);
        m.envia(l);
        m.ate("bestmove", 200);  // quick ones answer by themselves
        m.envia("stop");
        m.envia("isready");
        Linhas ls = m.ate("readyok", 20000);
        ASSERT_FALSE(ls.empty()) << "no answer";
        EXPECT_EQ(ls.back(), "readyok");
        // Drain a bestmove printed after the stop, if any.
        m.ate("bestmove", 100);
    }
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST(Go, LanceDoLivro) {
    // The start position is in the built-in book: the move comes at once, without a search.
    const char* sem_livro[] = {"go depth 2", "go infinite", "go ponder wtime 60000 btime 60000"};
    Motor m;
    m.envia("position startpos");
    m.envia("go wtime 60000 btime 60000");
    Linhas ls = m.ate("bestmove", 10000);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0], "info string livro");
    EXPECT_TRUE(legal(INICIAL, "", le_bestmove(ls[1]).first)) << ls[1];
    EXPECT_EQ(le_bestmove(ls[1]).second, "");  // no ponder move with a book move
    for (const char* go : sem_livro) {
        SCOPED_TRACE(go);
        m.envia("position startpos");
        m.envia(go);
        ls = m.ate("info depth ", 10000);  // a search, not a book move
        m.envia("stop");
        for (const auto& l : m.ate("bestmove", 10000)) ls.push_back(l);
        EXPECT_EQ(conta(ls, "info string livro"), 0);
        EXPECT_GE(conta(ls, "info depth "), 1);
        EXPECT_EQ(conta(ls, "bestmove "), 1);
    }
}

TEST(Go, PerftNaoDaBestmove) {
    Motor m;
    m.envia("position startpos");
    m.envia("go perft 2");
    m.envia("isready");
    Linhas ls = m.ate("readyok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "readyok");
    EXPECT_EQ(conta(ls, "bestmove"), 0);
    EXPECT_GE(conta(ls, "a2a3"), 1);
}

TEST(Go, SaidaNaoSeMisturaSobIsready) {
    Motor m;
    m.envia("position startpos moves e2e4");
    m.envia("go infinite");
    std::string rajada;
    for (int i = 0; i < 300; i++) rajada += "isready\n";
    for (int vez = 0; vez < 5; vez++) {
        m.envia_bruto(rajada);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m.envia("stop");
    Linhas ls = m.ate("bestmove", 20000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_EQ(conta(ls, "readyok"), 1500);
    for (const auto& l : ls)
        EXPECT_TRUE(l == "readyok" || comeca(l, "info depth ") || comeca(l, "bestmove ") ||
                    comeca(l, "info string Tal ") || comeca(l, "info string Capablanca ") ||
                    comeca(l, "info string Petrosian "))
            << l;
}

// Virtual size in kB of the one engine this test thread has started (0 if not found).
std::pair<pid_t, long> motor_filho() {
    std::ifstream filhos("/proc/thread-self/children");
    pid_t pid = 0;
    filhos >> pid;
    if (pid <= 0) return {0, 0};
    std::ifstream st("/proc/" + std::to_string(pid) + "/status");
    std::string l;
    while (std::getline(st, l))
        if (comeca(l, "VmSize:")) return {pid, std::atol(l.c_str() + 7)};
    return {pid, 0};
}

TEST(Go, SemThreadsPesquisaNoFioPrincipal) {
    // When not even the principal worker's thread can be had (no room for its stack), the
    // search runs on the main thread, and the other workers are not waited for.
    Motor m;
    m.envia("setoption name Threads value 4");
    m.envia("position startpos moves d2d4");
    m.envia("isready");
    ASSERT_EQ(m.ate("readyok", 10000).back(), "readyok");
    const auto [pid, kb] = motor_filho();
    ASSERT_GT(pid, 0);
    ASSERT_GT(kb, 0);
    const rlimit lim{rlim_t(kb + 32 * 1024) * 1024, rlim_t(kb + 32 * 1024) * 1024};
    ASSERT_EQ(prlimit(pid, RLIMIT_AS, &lim, nullptr), 0);
    m.envia("go depth 4");
    Linhas ls = m.ate("bestmove", 30000);
    ASSERT_FALSE(ls.empty());
    ASSERT_TRUE(comeca(ls.back(), "bestmove "));
    EXPECT_TRUE(legal(INICIAL, "d2d4", le_bestmove(ls.back()).first)) << ls.back();
    EXPECT_EQ(profundidades(ls).back(), 4);
    m.envia("isready");
    EXPECT_EQ(m.ate("readyok", 10000).back(), "readyok");
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST(Go, SaidaFechadaTerminaSemSinal) {
    // The GUI closes the engine's output while it thinks: the next write must end it quietly.
    int para[2], de[2];
    ASSERT_EQ(pipe(para), 0);
    ASSERT_EQ(pipe(de), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(para[0], 0);
        dup2(de[1], 1);
        close(para[0]);
        close(para[1]);
        close(de[0]);
        close(de[1]);
        signal(SIGPIPE, SIG_DFL);
        execl(KELTO_EXE, KELTO_EXE, (char*)nullptr);
        _exit(127);
    }
    close(para[0]);
    close(de[1]);
    close(de[0]);  // nobody reads the engine's output
    const std::string cmds = "position startpos\ngo infinite\n";
    ASSERT_EQ(write(para[1], cmds.data(), cmds.size()), ssize_t(cmds.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string mais = "isready\nstop\n";
    (void)!write(para[1], mais.data(), mais.size());
    int estado = 0;
    pid_t r = 0;
    for (int i = 0; i < 1000 && r == 0; i++) {
        r = waitpid(pid, &estado, WNOHANG);
        if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(para[1]);
    if (r == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &estado, 0);
        FAIL() << "engine did not end";
    }
    EXPECT_TRUE(WIFEXITED(estado)) << "ended by signal " << (WIFSIGNALED(estado) ? WTERMSIG(estado) : 0);
}

}  // namespace
