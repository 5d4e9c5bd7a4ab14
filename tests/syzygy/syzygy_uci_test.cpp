// Syzygy tables through the engine binary, as a user sees them: the root ranking against the
// moves the fathom command gave, the printed verdicts, the path option's messages and the probe
// options. The tables are the repository's copies in tests/data/syzygy.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "board/fen.h"
#include "info.h"
#include "inicio.h"
#include "motor.h"
#include "passeio.h"

namespace {

namespace fs = std::filesystem;
using Linhas = std::vector<std::string>;

const std::string DADOS = KELTO_SOURCE_DIR "/tests/data/syzygy";
const std::string TRES = DADOS + "/tres";
const std::string QUATRO = DADOS + "/quatro";
const std::string TODAS = TRES + ":" + QUATRO;

const std::string KQK = "8/8/8/4k3/8/8/8/KQ6 w - - 0 1";
const std::string KRKB_EMPATE = "1k6/8/8/8/8/8/2b5/R3K3 b - - 0 1";
const std::string KBNK_AMALDICOADA = "8/8/8/4k3/8/8/8/KBN5 w - - 80 1";
const std::string KBNK = "8/8/8/4k3/8/8/8/KBN5 w - - 0 1";

// One row of tests/data/syzygy/raiz.txt.
struct Raiz {
    std::string nome, fen, veredicto;
    std::set<std::string> melhores;
};

std::string apara(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<Raiz> tabela_raiz() {
    std::ifstream f(DADOS + "/raiz.txt");
    std::vector<Raiz> r;
    std::string l;
    while (std::getline(f, l)) {
        if (l.empty() || l[0] == '#') continue;
        std::vector<std::string> c;
        std::istringstream ss(l);
        for (std::string parte; std::getline(ss, parte, '|');) c.push_back(apara(parte));
        if (c.size() != 4) continue;
        Raiz x{c[0], c[1], c[2], {}};
        std::istringstream ls(c[3]);
        for (std::string m; ls >> m;) x.melhores.insert(m);
        r.push_back(x);
    }
    return r;
}

// The table messages among the lines.
Linhas strings(const Linhas& ls) {
    Linhas r;
    for (const auto& l : ls)
        if (l.rfind("info string Syzygy", 0) == 0) r.push_back(l);
    return r;
}

// Sets the options, then searches the position; the whole answer up to bestmove.
Linhas busca(Motor& m, const std::string& fen, const std::string& go) {
    m.envia("position fen " + fen);
    m.envia(go);
    return m.ate("bestmove", 120000);
}

// The lines the engine prints for a setoption line, up to the answer to isready.
Linhas opcao(Motor& m, const std::string& linha) {
    m.envia(linha);
    m.envia("isready");
    Linhas r = m.ate("readyok");
    r.pop_back();
    return r;
}

int n_legais(const std::string& fen) {
    garante_inicio();
    Posicao p;
    EXPECT_TRUE(le_fen(p, fen)) << fen;
    return int(lances_legais(p).size());
}

// The score a root line must show for the tables' verdict: a win as the large table score or a
// mate found by the search, a loss likewise, every draw (the fifty-move rule's too) as 0.
::testing::AssertionResult mostra_veredicto(const Info& i, const std::string& veredicto) {
    const int v = i.ordem();
    bool ok = false;
    if (veredicto == "win") ok = i.valor == "cp 19999" || i.mate() > 0;
    else if (veredicto == "loss") ok = i.valor == "cp -19999" || (i.valor.rfind("mate -", 0) == 0);
    else ok = i.valor == "cp 0";
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "score " << i.valor << " (" << v << ") for a " << veredicto;
}

TEST(SyzygyRaiz, CadaPosicaoJogaUmDosLancesDaTabelaEMostraOVeredicto) {
    const std::vector<Raiz> raiz = tabela_raiz();
    ASSERT_GE(raiz.size(), 10u) << "tests/data/syzygy/raiz.txt not read";
    Motor m;
    ASSERT_TRUE(strings(opcao(m, "setoption name SyzygyPath value " + TODAS)).size() == 1);
    for (const Raiz& r : raiz) {
        SCOPED_TRACE(r.nome + ": " + r.fen);
        const Linhas ls = busca(m, r.fen, "go depth 8");
        EXPECT_TRUE(r.melhores.count(bestmove(ls))) << "bestmove " << bestmove(ls);
        const std::vector<Info> is = infos(ls);
        ASSERT_FALSE(is.empty());
        for (const Info& i : is) {
            // Only the best-ranked moves are searched, at every depth.
            ASSERT_FALSE(i.pv.empty());
            EXPECT_TRUE(r.melhores.count(i.pv[0])) << "depth " << i.prof << " line starts with " << i.pv[0];
            EXPECT_TRUE(mostra_veredicto(i, r.veredicto)) << "depth " << i.prof;
            // The root's probe counts one hit for each legal move.
            EXPECT_GE(i.tbhits, n_legais(r.fen)) << "depth " << i.prof;
        }
    }
}

TEST(SyzygyRaiz, SemTabelasNemVeredictoNemTbhits) {
    Motor m;
    for (const std::string& fen : {KQK, KRKB_EMPATE}) {
        const std::vector<Info> is = infos(busca(m, fen, "go depth 4"));
        ASSERT_FALSE(is.empty());
        for (const Info& i : is) {
            EXPECT_NE(i.valor, "cp 19999");
            EXPECT_EQ(i.tbhits, -1) << "tbhits without tables";
        }
    }
}

TEST(SyzygyRaiz, PalavrasDaLinhaInfoNaOrdem) {
    Motor m;
    opcao(m, "setoption name SyzygyPath value " + TODAS);
    const Linhas ls = busca(m, KQK, "go depth 3");
    const std::regex forma("info depth \\d+ seldepth \\d+ score cp 19999 nodes \\d+ nps \\d+ hashfull \\d+ "
                           "tbhits \\d+ time \\d+ pv .*");
    int n = 0;
    for (const auto& l : ls)
        if (l.rfind("info depth", 0) == 0) {
            EXPECT_TRUE(std::regex_match(l, forma)) << l;
            n++;
        }
    EXPECT_EQ(n, 3);
}

TEST(SyzygyRaiz, MultiPVMostraOVeredictoEmCadaLinha) {
    Motor m;
    opcao(m, "setoption name SyzygyPath value " + TODAS);
    opcao(m, "setoption name MultiPV value 3");
    const std::vector<Raiz> raiz = tabela_raiz();
    for (const Raiz& r : raiz) {
        if (r.nome.rfind("win KQ", 0) != 0 && r.nome.rfind("exactly one", 0) != 0 && r.nome.rfind("draw KR", 0) != 0)
            continue;
        SCOPED_TRACE(r.nome);
        const std::vector<Info> is = infos(busca(m, r.fen, "go depth 6"));
        std::vector<Info> ultima;
        for (const Info& i : is)
            if (i.prof == 6) ultima.push_back(i);
        // Three lines where three best-ranked moves exist, else as many as there are.
        ASSERT_EQ(ultima.size(), std::min<std::size_t>(3, r.melhores.size()));
        std::set<std::string> vistos;
        for (const Info& i : ultima) {
            EXPECT_EQ(i.multipv, int(vistos.size()) + 1);
            EXPECT_TRUE(r.melhores.count(i.pv[0])) << i.pv[0];
            EXPECT_TRUE(mostra_veredicto(i, r.veredicto));
            vistos.insert(i.pv[0]);
        }
        EXPECT_EQ(vistos.size(), ultima.size());
    }
}

TEST(SyzygyRaiz, SearchmovesOrdenaSoOsPedidos) {
    // Qe4 and Qf5 give the queen away (draws), Qb5 wins.
    const struct {
        std::string go;
        std::set<std::string> aceites;
        std::string valor;
    } casos[] = {
        {"go depth 5 searchmoves b1e4 b1f5 b1b5", {"b1b5"}, "cp 19999"},
        {"go depth 5 searchmoves b1e4 b1f5", {"b1e4", "b1f5"}, "cp 0"},
        {"go depth 5 searchmoves b1f5", {"b1f5"}, "cp 0"},
    };
    Motor m;
    opcao(m, "setoption name SyzygyPath value " + TODAS);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.go);
        const Linhas ls = busca(m, KQK, c.go);
        EXPECT_TRUE(c.aceites.count(bestmove(ls))) << bestmove(ls);
        const std::vector<Info> is = infos(ls);
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().valor, c.valor);
    }
}

// ---------------------------------------------------------------------------------------------
// The path option

TEST(SyzygyCaminho, MensagensDeCadaCaminho) {
    const fs::path tmp = fs::temp_directory_path() / ("kelto_syzygy_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    // A folder without tables; one whose "tables" cannot be read (a folder under a table's name,
    // a cut copy, a file of the right size that is no table).
    const fs::path vazia = tmp / "vazia", ma = tmp / "ma";
    fs::create_directories(vazia);
    fs::create_directories(ma / "KQvK.rtbw");
    {
        std::ifstream in(TRES + "/KRvK.rtbw", std::ios::binary);
        std::string tudo((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(ma / "KRvK.rtbw", std::ios::binary) << tudo.substr(0, 100);
        std::ofstream(ma / "KPvK.rtbz", std::ios::binary) << std::string(1040, 'x');
    }
    const struct {
        std::string valor;
        Linhas esperadas;
    } casos[] = {
        {TODAS, {"info string Syzygy: 14 WDL and 10 DTZ tables, up to 4 pieces"}},
        {TRES, {"info string Syzygy: 5 WDL and 5 DTZ tables, up to 3 pieces"}},
        {"<empty>", {"info string Syzygy tables off"}},
        {"/no/such/folder", {"info string Syzygy: cannot open folder /no/such/folder",
                             "info string Syzygy: no usable tables in /no/such/folder; tables off"}},
        {vazia.string(), {"info string Syzygy: no usable tables in " + vazia.string() + "; tables off"}},
        {ma.string(), {"info string Syzygy: cannot read table " + (ma / "KPvK.rtbz").string(),
                       "info string Syzygy: cannot read table " + (ma / "KQvK.rtbw").string(),
                       "info string Syzygy: cannot read table " + (ma / "KRvK.rtbw").string(),
                       "info string Syzygy: no usable tables in " + ma.string() + "; tables off"}},
        // The good folder's tables load; the bad files are named.
        {"/no/such/folder:" + TRES, {"info string Syzygy: cannot open folder /no/such/folder",
                                     "info string Syzygy: 5 WDL and 5 DTZ tables, up to 3 pieces"}},
        // Spaces in a path are part of it.
        {"/no/such folder", {"info string Syzygy: cannot open folder /no/such folder",
                             "info string Syzygy: no usable tables in /no/such folder; tables off"}},
    };
    Motor m;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(opcao(m, "setoption name SyzygyPath value " + c.valor), c.esperadas);
        // Whatever was loaded, the engine searches; tbhits only while tables are loaded.
        const std::vector<Info> is = infos(busca(m, KQK, "go depth 2"));
        ASSERT_FALSE(is.empty());
        const bool carregadas = c.esperadas.back().find("tables, up to") != std::string::npos;
        EXPECT_EQ(is.back().tbhits >= 0, carregadas);
    }
    fs::remove_all(tmp);
}

TEST(SyzygyCaminho, VariasPastasECadaUmaSoNaoChega) {
    // KBN v K lies in the second folder: with the first alone it is not ranked.
    Motor m;
    opcao(m, "setoption name SyzygyPath value " + TRES);
    std::vector<Info> is = infos(busca(m, KBNK, "go depth 4"));
    ASSERT_FALSE(is.empty());
    EXPECT_NE(is.back().valor, "cp 19999");
    EXPECT_EQ(is.back().tbhits, 0);
    opcao(m, "setoption name SyzygyPath value " + QUATRO + ":" + TRES);
    is = infos(busca(m, KBNK, "go depth 4"));
    ASSERT_FALSE(is.empty());
    EXPECT_EQ(is.back().valor, "cp 19999");
}

TEST(SyzygyCaminho, DesligadasJogaComoQuemNuncaAsTeve) {
    const std::string fens[] = {KQK, KRKB_EMPATE, "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"};
    for (const std::string& fen : fens) {
        SCOPED_TRACE(fen);
        Motor nunca;
        Linhas a = busca(nunca, fen, "go depth 7");
        Motor teve;
        opcao(teve, "setoption name SyzygyPath value " + TODAS);
        EXPECT_EQ(opcao(teve, "setoption name SyzygyPath value <empty>"), Linhas{"info string Syzygy tables off"});
        Linhas b = busca(teve, fen, "go depth 7");
        for (auto* ls : {&a, &b})
            for (auto& l : *ls) l = sem_tempo(l);
        EXPECT_EQ(a, b);
    }
}

TEST(SyzygyCaminho, DuranteUmaBuscaValeParaAProxima) {
    Motor m;
    m.envia("position fen " + KQK);
    m.envia("go infinite");
    m.envia("setoption name SyzygyPath value " + TODAS);
    m.envia("stop");
    const Linhas ls = m.ate("bestmove");
    EXPECT_TRUE(strings(ls).empty()) << "the path was loaded during the search";
    // The setoption line waited for the search: its message comes now.
    m.envia("isready");
    const Linhas depois = m.ate("readyok");
    EXPECT_EQ(strings(depois), Linhas{"info string Syzygy: 14 WDL and 10 DTZ tables, up to 4 pieces"});
    const std::vector<Info> is = infos(busca(m, KQK, "go depth 3"));
    ASSERT_FALSE(is.empty());
    EXPECT_EQ(is.back().valor, "cp 19999");
}

// ---------------------------------------------------------------------------------------------
// The probe options

TEST(SyzygySondas, LimiteDePecas) {
    // KR v KB has four pieces: with the limit at 3 the root is not ranked (no hit before any
    // capture, a score of the search's own), but the search still probes the 3-piece positions
    // its captures reach; at 0 nothing is probed.
    const struct {
        int limite;
        bool raiz;
        bool no_interior;
    } casos[] = {{7, true, true}, {4, true, true}, {3, false, true}, {0, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE("SyzygyProbeLimit " + std::to_string(c.limite));
        Motor m;
        opcao(m, "setoption name SyzygyPath value " + TODAS);
        opcao(m, "setoption name SyzygyProbeLimit value " + std::to_string(c.limite));
        const std::vector<Info> is = infos(busca(m, KRKB_EMPATE, "go depth 10"));
        ASSERT_GE(is.size(), 10u);
        EXPECT_EQ(is.front().tbhits, c.raiz ? 12 : 0) << "depth 1, before any capture";
        EXPECT_EQ(is.back().valor == "cp 0", c.raiz) << is.back().valor;
        EXPECT_EQ(is.back().tbhits > is.front().tbhits, c.no_interior) << is.back().tbhits;
    }
}

TEST(SyzygySondas, ProfundidadeMinima) {
    // At 100 the interior nodes never probe: the root's 12 hits stay all there is.
    const struct {
        int prof;
        bool no_interior;
    } casos[] = {{1, true}, {100, false}};
    for (const auto& c : casos) {
        Motor m;
        opcao(m, "setoption name SyzygyPath value " + TODAS);
        opcao(m, "setoption name SyzygyProbeDepth value " + std::to_string(c.prof));
        const std::vector<Info> is = infos(busca(m, KRKB_EMPATE, "go depth 10"));
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().tbhits > 12, c.no_interior) << "SyzygyProbeDepth " << c.prof << ": " << is.back().tbhits;
        EXPECT_EQ(is.back().valor, "cp 0");
    }
}

TEST(SyzygySondas, RegraDosCinquentaDesligadaGanhaAVitoriaAmaldicoada) {
    const struct {
        std::string valor_opcao;
        std::string valor;
        std::set<std::string> aceites;
    } casos[] = {
        // The moves that bring the win nearest the fifty moves (fathom's best rank), as a draw.
        {"true", "cp 0", {"a1b2", "c1d3", "c1e2"}},
        // Every winning move counts once the rule does not.
        {"false", "cp 19999", {"a1a2", "a1b2", "b1a2", "b1c2", "b1d3", "b1g6", "b1h7", "c1a2", "c1b3", "c1d3", "c1e2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("Syzygy50MoveRule " + c.valor_opcao);
        Motor m;
        opcao(m, "setoption name SyzygyPath value " + TODAS);
        opcao(m, "setoption name Syzygy50MoveRule value " + c.valor_opcao);
        const Linhas ls = busca(m, KBNK_AMALDICOADA, "go depth 6");
        EXPECT_TRUE(c.aceites.count(bestmove(ls))) << bestmove(ls);
        const std::vector<Info> is = infos(ls);
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().valor, c.valor);
    }
}

TEST(SyzygySondas, DireitosDeRoqueNaoSaoSondados) {
    // The same KR v K with and without a castling right, in standard chess and Chess960.
    const struct {
        std::string fen;
        bool chess960;
        bool sondada;
    } casos[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false, true},
        {"4k3/8/8/8/8/8/8/R3K3 w A - 0 1", true, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen + (c.chess960 ? " (Chess960)" : ""));
        Motor m;
        opcao(m, "setoption name SyzygyPath value " + TODAS);
        if (c.chess960) opcao(m, "setoption name UCI_Chess960 value true");
        const std::vector<Info> is = infos(busca(m, c.fen, "go depth 6"));
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().tbhits > 0, c.sondada);
        EXPECT_EQ(is.back().valor == "cp 19999", c.sondada) << is.back().valor;
    }
}

TEST(SyzygySondas, ForcaLimitadaNaoUsaAsTabelas) {
    const struct {
        std::string linhas;
        bool usadas;
    } casos[] = {
        {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1500", false},
        // At the top rating the engine is not weakened, tables included.
        {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1975", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        Motor m;
        opcao(m, "setoption name SyzygyPath value " + TODAS);
        std::istringstream ss(c.linhas);
        for (std::string l; std::getline(ss, l);) opcao(m, l);
        const std::vector<Info> is = infos(busca(m, KRKB_EMPATE, "go depth 6"));
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().tbhits > 0, c.usadas);
    }
}

}  // namespace
