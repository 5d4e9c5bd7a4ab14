// Limited strength through the engine program: the options change nothing while the limit is
// off, and with it on every level still plays legal moves, spends its node budget and answers
// stop, ponderhit and a nearly empty clock.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <regex>
#include <string>
#include <vector>
#include "limites.h"
#include "motor.h"
#include "search/nivel.h"

using namespace limites_go;

namespace {

using Linhas = std::vector<std::string>;

const char* const POSICOES[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// The levels looked at: both ends of the weakened range and three between.
const int NIVEIS[] = {ELO_MINIMO, ELO_MINIMO + (ELO_MAXIMO - ELO_MINIMO) / 4, (ELO_MINIMO + ELO_MAXIMO) / 2,
                      ELO_MAXIMO - (ELO_MAXIMO - ELO_MINIMO) / 4, ELO_MAXIMO - 1};

// An engine line without the figures that change from run to run.
std::string sem_tempo(const std::string& l) {
    static const std::regex re(" (time|nps|hashfull) [0-9]+");
    return std::regex_replace(l, re, "");
}

Linhas busca(Motor& m, const std::string& opcoes, const std::string& fen, const std::string& go) {
    std::istringstream ss(opcoes);
    std::string l;
    while (std::getline(ss, l)) m.envia(l);
    m.envia("ucinewgame");
    m.envia("position fen " + fen);
    m.envia(go);
    Linhas r;
    // The currmove lines come after a second of searching, which depends on the machine.
    for (const auto& x : m.ate("bestmove", 60000))
        if (x.find(" currmove ") == std::string::npos) r.push_back(sem_tempo(x));
    return r;
}

TEST(NivelMotor, SemLimiteJogaIgual) {
    // The same searches with the options untouched, with a rating set but the limit off, and
    // with the limit on at the top of the range, where it no longer weakens.
    const std::string variantes[] = {
        "setoption name UCI_Elo value 1500",
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " + std::to_string(ELO_MAXIMO),
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 99999",
    };
    for (const char* go : {"go depth 7", "go nodes 30000"}) {
        for (const char* fen : POSICOES) {
            Motor base;
            base.envia("setoption name OwnBook value false");
            const Linhas esperado = busca(base, "", fen, go);
            ASSERT_FALSE(esperado.empty());
            for (const std::string& v : variantes) {
                Motor m;
                m.envia("setoption name OwnBook value false");
                EXPECT_EQ(busca(m, v, fen, go), esperado) << v << "\n" << fen << " " << go;
            }
        }
    }
}

TEST(NivelMotor, CadaNivelJogaLegalNoSeuOrcamento) {
    for (int elo : NIVEIS) {
        SCOPED_TRACE(elo);
        const std::uint64_t orcamento = nivel_de(elo).nos;
        Motor m;
        m.envia("setoption name OwnBook value false");
        m.envia("setoption name UCI_LimitStrength value true");
        m.envia("setoption name UCI_Elo value " + std::to_string(elo));
        for (const char* fen : POSICOES) {
            SCOPED_TRACE(fen);
            m.envia(std::string("position fen ") + fen);
            // Without a clock the budget ends the search.
            m.envia("go depth 100");
            const Resposta r = resposta(m, fen, 60000);
            ASSERT_TRUE(r.completa);
            EXPECT_LE(r.nos, orcamento + folga_nos(1));
            // Under a short clock, whichever comes first.
            m.envia("go wtime 2000 btime 2000 winc 20 binc 20");
            EXPECT_TRUE(resposta(m, fen, 60000).completa);
            // "go nodes" below the budget still holds.
            m.envia("go nodes 300");
            const Resposta r2 = resposta(m, fen, 60000);
            ASSERT_TRUE(r2.completa);
            EXPECT_LE(r2.nos, std::min<std::uint64_t>(orcamento, 300) + folga_nos(1));
        }
    }
}

TEST(NivelMotor, AvaliacoesPersonalidadesEFios) {
    // The limit over every evaluation, a personality and two threads: legal moves, within budget.
    const struct {
        const char* opcoes;
        int fios;
    } casos[] = {
        {"setoption name Evaluation value simple", 1},
        {"setoption name Evaluation value quarn\nsetoption name Personality value romantic", 1},
        {"setoption name Personality value positional", 1},
        {"setoption name Threads value 2", 2},
    };
    const int elo = NIVEIS[2];
    const std::uint64_t orcamento = nivel_de(elo).nos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcoes);
        Motor m;
        std::istringstream ss(c.opcoes);
        std::string l;
        while (std::getline(ss, l)) m.envia(l);
        m.envia("setoption name UCI_LimitStrength value true");
        m.envia("setoption name UCI_Elo value " + std::to_string(elo));
        for (const char* fen : POSICOES) {
            m.envia(std::string("position fen ") + fen);
            m.envia("go depth 100");
            const Resposta r = resposta(m, fen, 60000);
            ASSERT_TRUE(r.completa) << fen;
            EXPECT_LE(r.nos, orcamento + folga_nos(c.fios)) << fen;
            m.envia("go wtime 1000 btime 1000");
            EXPECT_TRUE(resposta(m, fen, 60000).completa) << fen;
        }
    }
}

TEST(NivelMotor, MaisNosComOElo) {
    // On a position that needs a long search, a stronger level searches more.
    const std::string fen = POSICOES[5];
    std::uint64_t ant = 0;
    for (int elo : NIVEIS) {
        Motor m;
        m.envia("setoption name UCI_LimitStrength value true");
        m.envia("setoption name UCI_Elo value " + std::to_string(elo));
        m.envia("position fen " + fen);
        m.envia("go depth 100");
        const Resposta r = resposta(m, fen, 60000);
        ASSERT_TRUE(r.completa) << elo;
        EXPECT_GT(r.nos, ant) << elo;
        ant = r.nos;
    }
}

// The root lines of the last group reported (multipv 1, 2, ...), as move and centipawn score;
// a mate score counts as a large one of its sign.
struct Linha {
    std::string lance;
    int valor;
};
std::vector<Linha> ultimas_linhas(const Linhas& ls) {
    std::vector<Linha> r;
    int prof_r = -1;
    for (const auto& l : ls) {
        std::istringstream ss(l);
        std::string w, tipo, lance;
        int prof = -1, mpv = 0, v = 0;
        bool tem_pv = false;
        ss >> w;
        if (w != "info") continue;
        while (ss >> w) {
            if (w == "depth") ss >> prof;
            else if (w == "multipv") ss >> mpv;
            else if (w == "score") {
                ss >> tipo >> v;
                if (tipo == "mate") v = v > 0 ? 30000 - v : -30000 - v;
            } else if (w == "pv") {
                tem_pv = bool(ss >> lance);
                break;
            }
        }
        if (!tem_pv || mpv < 1) continue;
        if (mpv == 1) {
            r.clear();
            prof_r = prof;
        }
        // A search stopped inside an iteration completes its group with the lines of the last
        // iteration that reached them, of a smaller depth.
        if (prof <= prof_r) r.push_back({lance, v});
    }
    return r;
}

TEST(NivelMotor, PerdaLimitadaPorLance) {
    // The move played is one of the lines reported, within the level's loss of the best.
    for (int elo : NIVEIS) {
        SCOPED_TRACE(elo);
        const Nivel nv = nivel_de(elo);
        Motor m;
        m.envia("setoption name UCI_LimitStrength value true");
        m.envia("setoption name UCI_Elo value " + std::to_string(elo));
        for (int vez = 0; vez < 3; vez++) {
            for (const char* fen : POSICOES) {
                SCOPED_TRACE(fen);
                m.envia(std::string("position fen ") + fen);
                m.envia("go depth 100");
                const Resposta r = resposta(m, fen, 60000);
                ASSERT_TRUE(r.completa);
                const std::vector<Linha> ls = ultimas_linhas(r.linhas);
                ASSERT_FALSE(ls.empty());
                EXPECT_LE(int(ls.size()), nv.linhas);
                std::istringstream ss(r.linhas.back());
                std::string w, lance;
                ss >> w >> lance;
                bool achou = false;
                for (const Linha& l : ls) {
                    if (l.lance != lance) continue;
                    achou = true;
                    EXPECT_GE(l.valor, ls[0].valor - nv.perda) << lance;
                }
                EXPECT_TRUE(achou) << r.linhas.back();
            }
        }
    }
}

Motor* motor_fraco() {
    Motor* m = new Motor;
    m->envia("setoption name OwnBook value false");
    m->envia("setoption name UCI_LimitStrength value true");
    m->envia("setoption name UCI_Elo value " + std::to_string(ELO_MINIMO));
    return m;
}

// No bestmove within ms; returns the lines that did arrive.
Linhas nada_ate(Motor& m, int ms) {
    Linhas ls = m.ate("bestmove", ms);
    for (const auto& l : ls) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    return ls;
}

TEST(NivelMotor, InfinitoEsperaOStop) {
    std::unique_ptr<Motor> m(motor_fraco());
    const std::string fen = POSICOES[1];
    m->envia("position fen " + fen);
    m->envia("go infinite");
    // The budget is spent at once, yet the answer waits for stop.
    nada_ate(*m, 300);
    m->envia("isready");
    const Linhas ls = m->ate("readyok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "readyok");
    for (const auto& l : ls) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    m->envia("stop");
    EXPECT_TRUE(resposta(*m, fen, 10000).completa);
}

TEST(NivelMotor, PonderhitEStop) {
    std::unique_ptr<Motor> m(motor_fraco());
    const std::string fen = POSICOES[2];
    m->envia("position fen " + fen);
    m->envia("go ponder wtime 1000 btime 1000");
    nada_ate(*m, 300);
    m->envia("ponderhit");
    EXPECT_TRUE(resposta(*m, fen, 10000).completa);
    m->envia("go ponder wtime 1000 btime 1000 winc 10 binc 10");
    nada_ate(*m, 300);
    m->envia("stop");
    EXPECT_TRUE(resposta(*m, fen, 10000).completa);
}

TEST(NivelMotor, RelogioDeDoisMilissegundos) {
    std::unique_ptr<Motor> m(motor_fraco());
    for (const char* fen : POSICOES) {
        m->envia(std::string("position fen ") + fen);
        m->envia("go wtime 2 btime 2");
        EXPECT_TRUE(resposta(*m, fen, 10000).completa) << fen;
        m->envia("go wtime 2 btime 2 winc 2 binc 2 movestogo 1");
        EXPECT_TRUE(resposta(*m, fen, 10000).completa) << fen;
    }
}

TEST(NivelMotor, NaoRespondeNoMesmoInstante) {
    // Even a tiny budget is not answered at once under a clock, and stop ends the pause.
    std::unique_ptr<Motor> m(motor_fraco());
    const std::string fen = POSICOES[1];
    m->envia("position fen " + fen);
    const auto t0 = std::chrono::steady_clock::now();
    m->envia("go movetime 400");
    ASSERT_TRUE(resposta(*m, fen, 10000).completa);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    EXPECT_GE(ms.count(), 200);
    m->envia("go movetime 600000");
    nada_ate(*m, 300);
    m->envia("stop");
    EXPECT_TRUE(resposta(*m, fen, 10000).completa);
}

}  // namespace
