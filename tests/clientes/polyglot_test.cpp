// Kelto behind Debian's polyglot, the adaptor that xboard-protocol interfaces use: whole
// games through the adaptor, which checks every engine move with its own rules.
#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"
#include "motor.h"
#include "passeio.h"
#include "uci/jogo.h"

namespace fs = std::filesystem;

namespace {

bool comeca(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

std::string acha_polyglot() {
    std::string caminhos = "/usr/games";
    if (const char* p = std::getenv("PATH")) caminhos = std::string(p) + ":" + caminhos;
    std::istringstream ss(caminhos);
    std::string d;
    while (std::getline(ss, d, ':')) {
        const std::string exe = d + "/polyglot";
        if (!d.empty() && access(exe.c_str(), X_OK) == 0) return exe;
    }
    return {};
}

long long agora_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The game as the test sees it, under the engine's own move rules.
struct Tabuleiro {
    Posicao pos;
    Tabuleiro() {
        garante_inicio();
        le_fen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    }
    std::vector<unsigned> legais() const { return lances_legais(pos); }
    bool joga(const std::string& texto) {
        unsigned l = 0;
        if (!texto_para_lance(pos, texto, l)) return false;
        Posicao q;
        executa_lance(pos, q, l);
        pos = q;
        return true;
    }
    // The legal move that a short algebraic text ("Nf3", "exd5", "O-O", "e8=Q+") names.
    std::optional<std::string> de_san(std::string san) const {
        while (!san.empty() && (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?'))
            san.pop_back();
        for (unsigned l : legais()) {
            const std::string uci = lance_txt(pos, l);
            const int peca = pos.tabuleiro[lance_de(l)] % 6;
            if (lance_tipo(l) == LANCE_ROQUE) {
                const bool curto = lance_para(l) % 8 > lance_de(l) % 8;
                if (san == (curto ? "O-O" : "O-O-O")) return uci;
                continue;
            }
            std::string s = san;
            char promo = 0;
            if (s.size() > 2 && s[s.size() - 2] == '=') {
                promo = char(std::tolower(s.back()));
                s.resize(s.size() - 2);
            }
            if (s.size() < 2 || s.substr(s.size() - 2) != uci.substr(2, 2)) continue;
            if ((uci.size() == 5 ? uci[4] : 0) != promo) continue;
            std::string resto = s.substr(0, s.size() - 2);
            const bool peao = resto.empty() || (resto[0] >= 'a' && resto[0] <= 'h');
            if (peao != (peca == PEAO)) continue;
            if (!peao) {
                if (std::string("PNBRQK")[peca] != resto[0]) continue;
                resto.erase(0, 1);
            }
            bool ok = true;
            for (char c : resto)
                if (c != 'x' && c != uci[0] && c != uci[1]) ok = false;
            if (ok) return uci;
        }
        return std::nullopt;
    }
};

bool resultado(const std::string& l) { return comeca(l, "1-0") || comeca(l, "0-1") || comeca(l, "1/2-1/2"); }

// The adaptor in front of the engine, as an xboard interface drives it.
class Adaptador {
public:
    // Started in the ini's folder: polyglot writes its first log lines to the working directory.
    Adaptador(const std::string& polyglot, const fs::path& ini)
        : m_(polyglot, {ini.string()}, ini.parent_path().string()) {}

    void envia(const std::string& l) { m_.envia(l); }

    // One line; any complaint of the adaptor about a move or the engine fails the test.
    std::optional<std::string> linha(int timeout_ms) {
        auto l = m_.linha(timeout_ms);
        if (l && (l->find("llegal") != std::string::npos || l->find("rror") != std::string::npos ||
                  comeca(*l, "tellusererror")))
            ADD_FAILURE() << "adaptor: " << *l;
        return l;
    }

    // Lines up to one that starts with `prefixo`, which is returned; nullopt on a timeout.
    std::optional<std::string> ate(const std::string& prefixo, int timeout_ms, std::vector<std::string>* antes = nullptr) {
        const long long fim = agora_ms() + timeout_ms;
        while (agora_ms() < fim) {
            auto l = linha(int(fim - agora_ms()));
            if (!l) break;
            if (comeca(*l, prefixo)) return l;
            if (antes) antes->push_back(*l);
        }
        return std::nullopt;
    }

    // The adaptor answers once it has handled every earlier line.
    bool ping(int n, std::vector<std::string>* antes = nullptr) {
        m_.envia("ping " + std::to_string(n));
        return ate("pong " + std::to_string(n), 10000, antes).has_value();
    }

    // The engine's move ("move ..."), or the result line that ended the game.
    std::optional<std::string> lance_ou_fim(int timeout_ms) {
        const long long fim = agora_ms() + timeout_ms;
        while (agora_ms() < fim) {
            auto l = linha(int(fim - agora_ms()));
            if (!l) break;
            if (comeca(*l, "move ") || resultado(*l)) return l;
        }
        return std::nullopt;
    }

    int termina() {
        m_.envia("quit");
        return m_.espera_fim(10000);
    }

private:
    Motor m_;
};

class Polyglot : public ::testing::Test {
protected:
    std::string polyglot;
    fs::path pasta, ini, log;

    void SetUp() override {
        polyglot = acha_polyglot();
        if (polyglot.empty()) GTEST_SKIP() << "polyglot is not installed (Debian package polyglot): xboard test skipped";
        char modelo[] = "/tmp/kelto_polyglot_XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        pasta = modelo;
        ini = pasta / "kelto.ini";
        log = pasta / "polyglot.log";
        // The adaptor keeps its settings under HOME: a fresh one, not the user's.
        setenv("HOME", pasta.c_str(), 1);
        std::ofstream f(ini);
        f << "[PolyGlot]\nEngineCommand = " << KELTO_LANCADOR << "\nEngineDir = " << pasta.string()
          << "\nLog = true\nLogFile = " << log.string() << "\n[Engine]\nHash = 16\n";
    }
    void TearDown() override {
        if (pasta.empty()) return;
        if (HasFailure()) {
            // The adaptor's own record of both sides, for the failure report.
            std::ifstream f(log);
            std::vector<std::string> ls;
            for (std::string l; std::getline(f, l);)
                if (l.find("feature option") == std::string::npos) ls.push_back(l);
            for (size_t i = ls.size() > 60 ? ls.size() - 60 : 0; i < ls.size(); i++) std::cerr << ls[i] << "\n";
        }
        std::error_code e;
        fs::remove_all(pasta, e);
    }
    // Lines of the adaptor's record that hold `texto` and end with `fim`.
    int conta_no_log(const std::string& texto, const std::string& fim = "") const {
        std::ifstream f(log);
        int n = 0;
        for (std::string l; std::getline(f, l);)
            n += l.find(texto) != std::string::npos && l.size() >= fim.size() &&
                 l.compare(l.size() - fim.size(), fim.size(), fim) == 0;
        return n;
    }
};

// The side to move has no legal move: mate or stalemate as the result line says.
void confere_fim(const Tabuleiro& t, const std::string& fim) {
    if (fim.find("mates") != std::string::npos) {
        EXPECT_TRUE(t.legais().empty() && t.pos.em_xeque()) << fim;
    } else if (fim.find("tale") != std::string::npos) {
        EXPECT_TRUE(t.legais().empty() && !t.pos.em_xeque()) << fim;
    }
}

TEST_F(Polyglot, JogoContraLancesAleatoriosComPonder) {
    Adaptador a(polyglot, ini);
    a.envia("xboard");
    a.envia("protover 2");
    ASSERT_TRUE(a.ate("feature done=1", 20000)) << "no feature list from the adaptor";
    ASSERT_TRUE(a.ping(1));

    // The engine plays White at 10 s a game; the test answers at random or with the
    // engine's own hint, so that pondering both hits and misses.
    a.envia("new");
    a.envia("level 0 0:10 0");
    a.envia("hard");
    a.envia("post");
    Tabuleiro t;
    std::mt19937 rng(20261218);
    long long relogio = 10000;
    int seguiu_dica = 0, lances = 0;
    bool ponder = true;
    std::string fim;
    a.envia("time " + std::to_string(relogio / 10));
    a.envia("otim 1000");
    a.envia("go");
    while (lances < 400) {
        const long long t0 = agora_ms();
        auto r = a.lance_ou_fim(int(relogio) + 15000);
        ASSERT_TRUE(r) << "no move from the engine after ply " << lances;
        if (resultado(*r)) {
            fim = *r;
            break;
        }
        relogio -= agora_ms() - t0;
        EXPECT_GT(relogio, 0) << "the engine lost on time at ply " << lances;
        const std::string lance = r->substr(5);
        ASSERT_TRUE(t.joga(lance)) << "illegal engine move " << lance;
        lances++;

        // A mate or stalemate by the engine's move is announced at once.
        std::vector<std::string> antes;
        std::optional<std::string> dica;
        a.envia("hint");
        ASSERT_TRUE(a.ping(100 + lances, &antes)) << "no pong after " << lance;
        for (const auto& l : antes) {
            if (resultado(l)) fim = l;
            if (comeca(l, "Hint: ")) dica = l.substr(6);
        }
        if (!fim.empty()) break;

        const auto legais = t.legais();
        ASSERT_FALSE(legais.empty()) << "no result line, yet no legal move";
        std::string resposta = lance_txt(t.pos, legais[rng() % legais.size()]);
        if (dica && ponder && rng() % 2 == 0) {
            const auto d = t.de_san(*dica);
            ASSERT_TRUE(d) << "hint " << *dica << " names no legal move";
            resposta = *d;
            seguiu_dica++;
        }
        if (ponder && lances >= 20) {
            // The rest of the game without pondering.
            a.envia("easy");
            ponder = false;
        }
        ASSERT_TRUE(t.joga(resposta));
        lances++;
        a.envia("time " + std::to_string(relogio / 10));
        a.envia("otim 1000");
        a.envia("usermove " + resposta);
    }
    ASSERT_FALSE(fim.empty()) << "the game had no result after " << lances << " plies";
    confere_fim(t, fim);
    // The engine really pondered, and was told when the reply was the one it pondered on.
    const int ponders = conta_no_log("Adapter->Engine: go ", " ponder");
    const int hits = conta_no_log("Adapter->Engine: ponderhit");
    EXPECT_GT(ponders, 0);
    if (seguiu_dica > 0) {
        EXPECT_GT(hits, 0);
    }
    std::cerr << "against random replies: " << lances << " plies, " << fim << ", " << ponders << " ponder searches, "
              << hits << " ponderhits\n";
    EXPECT_EQ(a.termina(), 0);
}

TEST_F(Polyglot, OMotorJogaOsDoisLados) {
    Adaptador a(polyglot, ini);
    a.envia("xboard");
    a.envia("protover 2");
    ASSERT_TRUE(a.ate("feature done=1", 20000)) << "no feature list from the adaptor";
    a.envia("new");
    a.envia("level 0 0:20 0");
    a.envia("sd 4");
    a.envia("easy");
    a.envia("post");
    ASSERT_TRUE(a.ping(1));

    // "go" after every move: the engine takes the side to move, each side on its own clock.
    Tabuleiro t;
    long long relogio[2] = {20000, 20000};
    std::string fim;
    int lances = 0;
    const int teto = 600;
    for (; lances < teto; lances++) {
        const int lado = t.pos.vez;
        a.envia("time " + std::to_string(relogio[lado] / 10));
        a.envia("otim " + std::to_string(relogio[1 - lado] / 10));
        a.envia("go");
        const long long t0 = agora_ms();
        auto r = a.lance_ou_fim(int(relogio[lado]) + 15000);
        ASSERT_TRUE(r) << "no move from the engine at ply " << lances;
        if (resultado(*r)) {
            fim = *r;
            break;
        }
        relogio[lado] -= agora_ms() - t0;
        EXPECT_GT(relogio[lado], 0) << "the engine lost on time at ply " << lances;
        const std::string lance = r->substr(5);
        ASSERT_TRUE(t.joga(lance)) << "illegal engine move " << lance;
        if (t.legais().empty()) {
            // Mate or stalemate: the adaptor announces it right after the move.
            auto f = a.ate("1", 10000);
            ASSERT_TRUE(f && resultado(*f)) << "no result line after the last move";
            fim = *f;
            lances++;
            break;
        }
        // A draw by rule may be announced here too; the ping shows the adaptor is with us.
        std::vector<std::string> antes;
        ASSERT_TRUE(a.ping(lances + 2, &antes)) << "no pong after " << lance;
        for (const auto& l : antes)
            if (resultado(l)) fim = l;
        if (!fim.empty()) {
            lances++;
            break;
        }
    }
    if (fim.empty()) {
        // Two equal sides may shuffle for long: the referee calls it a draw at the cap.
        a.envia("result 1/2-1/2 {adjudicated}");
        ASSERT_TRUE(a.ping(9999));
    } else {
        confere_fim(t, fim);
    }
    std::cerr << "self-play: " << lances << " plies, " << (fim.empty() ? "adjudicated at the cap" : fim) << "\n";
    EXPECT_EQ(a.termina(), 0);
}

}  // namespace
