// Analysis through the engine binary as a GUI drives it: several lines, chosen root moves,
// bounds, hash fill and the Shashin line of an infinite search.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "board/fen.h"
#include "board/lances.h"
#include "info.h"
#include "inicio.h"
#include "motor.h"
#include "passeio.h"

namespace {

using Linhas = std::vector<std::string>;

const std::string MEIO_JOGO = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
const std::string KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// A mate in 2 that the capped root search sees climbing in steps of its cap.
const std::string MATE_EM_2 = "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1";
// Black to move with three legal moves: Kb8, Kb7 and Ka7 are the king's, nothing else moves.
const std::string TRES_LANCES = "k7/8/8/8/8/8/8/K7 b - - 0 1";

std::vector<std::string> legais(const std::string& fen) {
    garante_inicio();
    Posicao p;
    EXPECT_TRUE(le_fen(p, fen)) << fen;
    std::vector<std::string> r;
    for (unsigned l : lances_legais(p)) r.push_back(lance_txt(p, l));
    return r;
}

// The engine's whole answer to one go line on a fresh engine after the given set-up lines.
Linhas pesquisa(const std::vector<std::string>& preparo, const std::string& fen, const std::string& go) {
    Motor m;
    for (const auto& l : preparo) m.envia(l);
    m.envia("position fen " + fen);
    m.envia(go);
    return m.ate("bestmove", 120000);
}

// The depth lines and bestmove, without what changes from run to run.
Linhas estaveis(const Linhas& ls) {
    Linhas r;
    for (const auto& l : ls)
        if (l.rfind("info depth", 0) == 0 && l.find(" pv") != std::string::npos) r.push_back(sem_tempo(l));
    if (!ls.empty()) r.push_back(ls.back());
    return r;
}

// The lines of each depth of a MultiPV search, by depth.
std::vector<std::vector<Info>> por_prof(const std::vector<Info>& is) {
    std::vector<std::vector<Info>> r;
    for (const Info& i : is) {
        if (r.empty() || r.back().front().prof != i.prof || i.multipv == 1) r.emplace_back();
        r.back().push_back(i);
    }
    return r;
}

TEST(Analise, MultiPVUmIgualASemOpcao) {
    const struct {
        std::string fen;
        const char* go;
    } casos[] = {{MEIO_JOGO, "go depth 9"}, {KIWIPETE, "go depth 8"}, {MATE_EM_2, "go depth 7"},
                 {MEIO_JOGO, "go nodes 30000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen + " / " + c.go);
        const Linhas sem = pesquisa({}, c.fen, c.go);
        const Linhas com = pesquisa({"setoption name MultiPV value 1"}, c.fen, c.go);
        ASSERT_FALSE(bestmove(sem).empty());
        EXPECT_EQ(estaveis(com), estaveis(sem));
        for (const Info& i : infos(com)) EXPECT_EQ(i.multipv, 0);
    }
}

TEST(Analise, MultiPVTresLinhasDistintasOrdenadas) {
    for (const std::string& fen : {MEIO_JOGO, KIWIPETE}) {
        SCOPED_TRACE(fen);
        const Linhas ls = pesquisa({"setoption name MultiPV value 3"}, fen, "go depth 9");
        const auto profs = por_prof(infos(ls));
        ASSERT_EQ(profs.size(), 9u);
        const auto ok = legais(fen);
        for (const auto& linhas : profs) {
            SCOPED_TRACE(linhas.front().prof);
            ASSERT_EQ(linhas.size(), 3u);
            std::set<std::string> primeiros;
            for (std::size_t j = 0; j < linhas.size(); j++) {
                const Info& i = linhas[j];
                EXPECT_EQ(i.multipv, int(j) + 1);
                EXPECT_EQ(i.prof, linhas.front().prof);
                EXPECT_EQ(i.limite, "");  // each line's score is exact
                ASSERT_FALSE(i.pv.empty());
                EXPECT_NE(std::find(ok.begin(), ok.end(), i.pv[0]), ok.end()) << i.pv[0];
                primeiros.insert(i.pv[0]);
                if (j > 0) {
                    EXPECT_GE(linhas[j - 1].ordem(), i.ordem()) << linhas[j - 1].valor << " before " << i.valor;
                }
            }
            EXPECT_EQ(primeiros.size(), 3u);
        }
        EXPECT_EQ(bestmove(ls), profs.back().front().pv[0]);
    }
}

TEST(Analise, MultiPVMaiorQueOsLances) {
    ASSERT_EQ(legais(TRES_LANCES).size(), 3u);
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(threads);
        const Linhas ls = pesquisa({std::string("setoption name Threads value ") + threads,
                                    "setoption name MultiPV value 10"},
                                   TRES_LANCES, "go depth 6");
        const auto profs = por_prof(infos(ls));
        ASSERT_FALSE(profs.empty());
        for (const auto& linhas : profs) {
            ASSERT_EQ(linhas.size(), 3u) << linhas.front().prof;
            std::set<std::string> primeiros;
            for (const Info& i : linhas) primeiros.insert(i.pv.at(0));
            EXPECT_EQ(primeiros, (std::set<std::string>{"a8a7", "a8b7", "a8b8"}));
        }
        EXPECT_FALSE(bestmove(ls).empty());
    }
}

TEST(Analise, SearchMoves) {
    const auto todos = legais(MEIO_JOGO);
    const struct {
        const char* nome;
        const char* preparo;
        const char* lista;
        std::set<std::string> permitidos;  // empty: every legal move
    } casos[] = {
        {"legais", "", "a7a6 g8f6", {"a7a6", "g8f6"}},
        {"um so", "", "h7h6", {"h7h6"}},
        {"ilegais ficam de fora", "", "e2e4 a7a6 zz9 h7h6 a7a6", {"a7a6", "h7h6"}},
        {"so ilegais: todos", "", "e2e4 e7e3 xyz", {}},
        {"vazia: todos", "", "", {}},
        {"com MultiPV", "setoption name MultiPV value 3", "a7a6 g8f6 d7d6 f7f5", {"a7a6", "g8f6", "d7d6", "f7f5"}},
        {"com quatro fios", "setoption name Threads value 4", "d7d6 g8e7", {"d7d6", "g8e7"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> preparo;
        if (*c.preparo) preparo.push_back(c.preparo);
        const std::string go = std::string("go depth 7 searchmoves ") + c.lista;
        const Linhas ls = pesquisa(preparo, MEIO_JOGO, go);
        const std::string b = bestmove(ls);
        const auto is = infos(ls);
        ASSERT_FALSE(is.empty());
        EXPECT_EQ(is.back().prof, 7);
        std::set<std::string> vistos;
        for (const Info& i : is) vistos.insert(i.pv.at(0));
        vistos.insert(b);
        if (c.permitidos.empty()) {
            // Nothing left of the list: the same search as without it.
            EXPECT_EQ(estaveis(ls), estaveis(pesquisa(preparo, MEIO_JOGO, "go depth 7")));
        } else {
            for (const auto& v : vistos) EXPECT_TRUE(c.permitidos.count(v)) << v;
        }
        for (const auto& v : vistos) EXPECT_NE(std::find(todos.begin(), todos.end(), v), todos.end()) << v;
    }
}

TEST(Analise, SearchMovesComOutrosLimites) {
    // The list ends at the next keyword; the limits after it still apply.
    const Linhas ls = pesquisa({}, MEIO_JOGO, "go searchmoves g8f6 a7a6 depth 5");
    const auto is = infos(ls);
    ASSERT_FALSE(is.empty());
    EXPECT_EQ(is.back().prof, 5);
    const std::string b = bestmove(ls);
    EXPECT_TRUE(b == "g8f6" || b == "a7a6") << b;
    // Under a clock and a node limit.
    for (const char* go : {"go searchmoves h7h6 wtime 2000 btime 2000", "go nodes 20000 searchmoves h7h6"}) {
        SCOPED_TRACE(go);
        EXPECT_EQ(bestmove(pesquisa({}, MEIO_JOGO, go)), "h7h6");
    }
}

TEST(Analise, SearchMovesPassaOLivro) {
    // From the start position the book answers at once; a searchmoves line is searched.
    const std::string inicio = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    Motor m;
    m.envia("position startpos");
    m.envia("go wtime 3000 btime 3000");
    Linhas ls = m.ate("bestmove", 30000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.front(), "info string livro");
    m.envia("go wtime 3000 btime 3000 searchmoves h2h3");
    ls = m.ate("bestmove", 30000);
    EXPECT_TRUE(std::none_of(ls.begin(), ls.end(), [](const std::string& l) { return l == "info string livro"; }));
    EXPECT_FALSE(infos(ls).empty());
    EXPECT_EQ(bestmove(ls), "h2h3");
}

TEST(Analise, LimitesNaRaiz) {
    // The root move that mates fails high on its turbo cap, its own previous score plus 330,
    // depth after depth: the score printed is the cap, marked as a lower bound.
    const Linhas ls = pesquisa({}, MATE_EM_2, "go depth 9");
    const auto is = infos(ls);
    ASSERT_EQ(is.size(), 9u);
    int seguidos = 0;
    for (std::size_t j = 0; j < is.size(); j++) {
        SCOPED_TRACE(is[j].prof);
        if (is[j].limite.empty()) continue;
        EXPECT_EQ(is[j].limite, "lowerbound");
        ASSERT_GE(is[j].prof, 5);
        ASSERT_GT(j, 0u);
        if (is[j - 1].limite.empty()) continue;
        EXPECT_EQ(is[j].pv, is[j - 1].pv);
        EXPECT_EQ(is[j].ordem(), is[j - 1].ordem() + 330) << is[j - 1].valor << " -> " << is[j].valor;
        seguidos++;
    }
    EXPECT_GE(seguidos, 1);
    // Searched again to an exact score, or without caps, no bound is left.
    for (const char* op : {"setoption name Turbo exact value true", "setoption name Turbo search value false"}) {
        SCOPED_TRACE(op);
        for (const Info& i : infos(pesquisa({op}, MATE_EM_2, "go depth 9"))) EXPECT_EQ(i.limite, "") << i.prof;
    }
}

TEST(Analise, Hashfull) {
    Motor m;
    m.envia("setoption name Hash value 1");
    m.envia("position fen " + KIWIPETE);
    m.envia("go depth 8");
    auto is = infos(m.ate("bestmove", 120000));
    ASSERT_FALSE(is.empty());
    // Entries are never emptied during a search: the count only grows.
    for (std::size_t j = 0; j < is.size(); j++) {
        ASSERT_GE(is[j].hashfull, 0);
        EXPECT_LE(is[j].hashfull, 1000);
        if (j > 0) {
            EXPECT_GE(is[j].hashfull, is[j - 1].hashfull);
        }
    }
    const int cheio = is.back().hashfull;
    EXPECT_GT(cheio, 0);
    // ucinewgame empties the table.
    m.envia("ucinewgame");
    m.envia("go depth 1");
    is = infos(m.ate("bestmove", 30000));
    ASSERT_EQ(is.size(), 1u);
    EXPECT_LT(is[0].hashfull, cheio);
}

TEST(Analise, ShashinNoInicioDoInfinito) {
    const std::regex forma("info string (Tal|Capablanca|Petrosian) (-?[0-9]+\\.[0-9]{2}): mobility (-?[0-9]+\\.[0-9]{2})"
                           " material (-?[0-9]+\\.[0-9]{2}) king (-?[0-9]+\\.[0-9]{2})"
                           " density (-?[0-9]+\\.[0-9]{2}) advance (-?[0-9]+\\.[0-9]{2})");
    // Kiwipete, a mate in 2, and Black to move two rooks down: the factors take either sign.
    for (const std::string& fen : {KIWIPETE, MATE_EM_2, std::string("4k3/pp3ppp/8/8/8/8/PP3PPP/R3K2R b KQ - 0 1")}) {
        SCOPED_TRACE(fen);
        Motor m;
        m.envia("position fen " + fen);
        m.envia("d");
        m.envia("isready");
        // From "d": " Shashin: t a  m b  ks c  dk d  mv e  lnS f (Zone)".
        std::vector<double> d;  // lnS, then the five factors
        std::string zona;
        for (const auto& l : m.ate("readyok", 10000)) {
            if (l.rfind(" Shashin: ", 0) != 0) continue;
            std::istringstream ss(l);
            std::string w;
            double f[5] = {}, lns = 0;
            ss >> w >> w >> f[0] >> w >> f[1] >> w >> f[2] >> w >> f[3] >> w >> f[4] >> w >> lns >> zona;
            d = {lns, f[0], f[1], f[2], f[3], f[4]};
            zona = zona.substr(1, zona.size() - 2);
        }
        ASSERT_EQ(d.size(), 6u);

        m.envia("go infinite");
        m.envia("isready");
        Linhas ls = m.ate("readyok", 10000);
        m.envia("stop");
        const Linhas resto = m.ate("bestmove", 10000);
        ls.insert(ls.end(), resto.begin(), resto.end());
        int strings = 0;
        for (const auto& l : ls) {
            if (l.rfind("info string", 0) == 0) {
                strings++;
                // The zone first, the numbers those of "d" to two decimals, short for a pane.
                EXPECT_LT(l.size(), 100u) << l;
                std::smatch r;
                ASSERT_TRUE(std::regex_match(l, r, forma)) << l;
                EXPECT_EQ(r[1].str(), zona);
                for (int i = 0; i < 6; i++) {
                    EXPECT_NEAR(std::stod(r[i + 2].str()), d[std::size_t(i)], 0.0051) << l;
                    EXPECT_NE(r[i + 2].str(), "-0.00") << l;
                }
            }
            // It comes before every depth line.
            if (l.rfind("info depth", 0) == 0) {
                EXPECT_EQ(strings, 1) << l;
            }
        }
        EXPECT_EQ(strings, 1);

        // Other searches do not print it.
        m.envia("go depth 3");
        for (const auto& l : m.ate("bestmove", 30000)) EXPECT_NE(l.rfind("info string", 0), 0u) << l;
    }
}

// Scid's spellings of the option names do what the announced names do.
TEST(Analise, GrafiasDoScid) {
    const struct {
        const char* anunciada;
        const char* scid;
        const char* go;
    } casos[] = {
        {"setoption name MultiPV value 3", "setoption name MultiPv value 3", "go depth 6"},
        {"setoption name MultiPV value 3", "setoption name multipv value 3", "go depth 6"},
        {"setoption name UCI_LimitStrength value true", "setoption name uci_limitstrength value true",
         "go depth 12"},
    };
    // The depth lines only: the limited strength draws its move.
    auto linhas = [](const std::vector<std::string>& preparo, const char* go) {
        Linhas r = estaveis(pesquisa(preparo, KIWIPETE, go));
        if (!r.empty()) r.pop_back();
        return r;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.scid);
        const Linhas padrao = linhas({}, c.go), anunciada = linhas({c.anunciada}, c.go);
        EXPECT_NE(anunciada, padrao);
        EXPECT_EQ(linhas({c.scid}, c.go), anunciada);
    }
    const Linhas tres = linhas({"setoption name MultiPv value 3"}, "go depth 6");
    ASSERT_EQ(tres.size(), 18u);
    EXPECT_NE(tres.back().find(" multipv 3 "), std::string::npos) << tres.back();
}

// " wdl W D L" and the line without it.
std::pair<std::string, std::vector<int>> tira_wdl(const std::string& l) {
    const auto i = l.find(" wdl ");
    if (i == std::string::npos) return {l, {}};
    std::istringstream ss(l.substr(i + 5));
    std::vector<int> v(3, -1);
    ss >> v[0] >> v[1] >> v[2];
    const auto fim = l.find(" nodes ", i);
    return {l.substr(0, i) + (fim == std::string::npos ? "" : l.substr(fim)), v};
}

TEST(Analise, WdlSoComAOpcao) {
    const std::regex lugar(".* score (cp|mate) -?[0-9]+( lowerbound| upperbound)? wdl [0-9]+ [0-9]+ [0-9]+ nodes .*");
    // Black is mated in one, whatever it does.
    const std::string MATE_CONTRA = "k7/8/1K6/8/8/8/8/7R b - - 0 1";
    for (const std::string& fen : {MEIO_JOGO, KIWIPETE, MATE_EM_2, MATE_CONTRA}) {
        SCOPED_TRACE(fen);
        const Linhas sem = estaveis(pesquisa({"setoption name MultiPV value 3"}, fen, "go depth 7"));
        const Linhas com = estaveis(
            pesquisa({"setoption name MultiPV value 3", "setoption name UCI_ShowWDL value true"}, fen, "go depth 7"));
        ASSERT_EQ(com.size(), sem.size());
        ASSERT_GT(com.size(), 1u);
        for (const auto& l : sem) EXPECT_EQ(l.find("wdl"), std::string::npos) << l;
        for (std::size_t j = 0; j + 1 < com.size(); j++) {
            const auto& l = com[j];
            EXPECT_TRUE(std::regex_match(l, lugar)) << l;
            const auto [resto, w] = tira_wdl(l);
            // The same search: the line is the one printed without the option.
            EXPECT_EQ(resto, sem[j]);
            ASSERT_EQ(w.size(), 3u) << l;
            EXPECT_EQ(w[0] + w[1] + w[2], 1000) << l;
            for (int x : w) EXPECT_GE(x, 0) << l;
            const auto i = le_info(l);
            ASSERT_TRUE(i.has_value());
            EXPECT_EQ(i->wdl, w);
            if (i->valor.rfind("mate -", 0) == 0) {
                EXPECT_EQ(w, (std::vector<int>{0, 0, 1000})) << l;
            } else if (i->valor.rfind("mate ", 0) == 0) {
                EXPECT_EQ(w, (std::vector<int>{1000, 0, 0})) << l;
            }
        }
        EXPECT_EQ(com.back(), sem.back());
    }
}

// A change during a search waits for the next; a bad value is false.
TEST(Analise, WdlMudadoDuranteAPesquisa) {
    Motor m;
    m.envia("position fen " + MEIO_JOGO);
    m.envia("go infinite");
    m.envia("setoption name UCI_ShowWDL value true");
    m.envia("isready");
    Linhas ls = m.ate("readyok", 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m.envia("stop");
    const Linhas resto = m.ate("bestmove", 10000);
    ls.insert(ls.end(), resto.begin(), resto.end());
    ASSERT_FALSE(infos(ls).empty());
    for (const auto& i : infos(ls)) EXPECT_TRUE(i.wdl.empty());
    m.envia("go depth 4");
    const auto seguinte = infos(m.ate("bestmove", 30000));
    ASSERT_EQ(seguinte.size(), 4u);
    for (const auto& i : seguinte) EXPECT_EQ(i.wdl.size(), 3u);
    for (const char* mau : {"maybe", "True", "1", ""}) {
        m.envia("setoption name UCI_ShowWDL value true");
        m.envia(std::string("setoption name UCI_ShowWDL value ") + mau);
        m.envia("go depth 2");
        for (const auto& i : infos(m.ate("bestmove", 30000))) EXPECT_TRUE(i.wdl.empty()) << mau;
    }
}

}  // namespace

namespace {

// Forced mates whose best move fails high on its turbo cap at every depth: a plain search ends
// on a climbing bound, an analysis on the mate.
const struct {
    std::string fen;
    int mate;
} MATES_NO_TETO[] = {
    {MATE_EM_2, 2},
    {"4r3/1p3p1k/8/p4Q2/2PP1q1P/PP2p3/6K1/8 b - - 0 51", 4},
    {"1rr5/p1p2p1p/2Q5/kq6/8/B7/P3BPPP/5RK1 w - - 2 29", 5},
};

Info ultima_info(const Linhas& ls) {
    const auto is = infos(ls);
    return is.empty() ? Info{} : is.back();
}

TEST(Analise, AnalisarTerminaNoMateENaoNumLimite) {
    for (const auto& c : MATES_NO_TETO) {
        SCOPED_TRACE(c.fen);
        // Play as before: the capped move keeps its bound, and its one-move line still gives a
        // ponder move, from the hash table.
        const Linhas jogo = pesquisa({"setoption name OwnBook value false"}, c.fen, "go depth 13");
        EXPECT_EQ(ultima_info(jogo).limite, "lowerbound") << ultima_info(jogo).valor;
        EXPECT_NE(jogo.back().find(" ponder "), std::string::npos) << jogo.back();

        const Linhas analise =
            pesquisa({"setoption name UCI_AnalyseMode value true"}, c.fen, "go depth 13");
        EXPECT_EQ(ultima_info(analise).valor, "mate " + std::to_string(c.mate));
        EXPECT_EQ(ultima_info(analise).limite, "");
        EXPECT_EQ(bestmove(analise), bestmove(jogo));

        // go infinite analyses without the option.
        Motor m;
        m.envia("position fen " + c.fen);
        m.envia("go infinite");
        Linhas ls = m.ate("info depth 13 ", 120000);
        m.envia("stop");
        for (const auto& l : m.ate("bestmove", 30000)) ls.push_back(l);
        ASSERT_EQ(bestmove(ls), bestmove(jogo));
        EXPECT_EQ(ultima_info(ls).valor, "mate " + std::to_string(c.mate));
        EXPECT_EQ(ultima_info(ls).limite, "");
    }
}

TEST(Analise, OpcaoDeAnaliseComoAsOutrasCheck) {
    // Any text but true is false; set during a search it waits for the next.
    const Linhas ls = pesquisa({"setoption name UCI_AnalyseMode value maybe"}, MATE_EM_2, "go depth 13");
    EXPECT_EQ(ultima_info(ls).limite, "lowerbound");
    Motor m;
    m.envia("position fen " + MATE_EM_2);
    m.envia("go depth 13");
    m.envia("setoption name UCI_AnalyseMode value true");
    Linhas a = m.ate("bestmove", 120000);
    EXPECT_EQ(ultima_info(a).limite, "lowerbound");
    m.envia("go depth 13");
    a = m.ate("bestmove", 120000);
    EXPECT_EQ(ultima_info(a).valor, "mate 2");
}

TEST(Analise, MultiPVParadaAMeioDaIteracaoMostraTodasAsLinhas) {
    // Stopped inside an iteration, the last group before bestmove still has all k lines: those
    // the iteration did not reach with their last completed score and line. On one thread a node
    // limit stops at the same node every time; these stop inside an iteration.
    const std::string FINAL = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
    const std::string DAMA = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9";
    const struct {
        std::string fen;
        const char* go;
    } casos[] = {{MEIO_JOGO, "go nodes 20000"}, {MEIO_JOGO, "go nodes 50000"}, {KIWIPETE, "go nodes 100000"},
                 {FINAL, "go nodes 200000"},    {DAMA, "go movetime 150"},   {MATE_EM_2, "go movetime 400"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen + " / " + c.go);
        const Linhas ls = pesquisa({"setoption name MultiPV value 5"}, c.fen, c.go);
        const auto is = infos(ls);
        std::size_t ini = is.size();
        for (std::size_t j = 0; j < is.size(); j++)
            if (is[j].multipv == 1) ini = j;
        ASSERT_LT(ini, is.size());
        ASSERT_EQ(is.size() - ini, 5u);
        std::set<std::string> primeiros;
        for (std::size_t j = ini; j < is.size(); j++) {
            EXPECT_EQ(is[j].multipv, int(j - ini) + 1);
            EXPECT_LE(is[j].prof, is[ini].prof);
            ASSERT_FALSE(is[j].pv.empty());
            primeiros.insert(is[j].pv[0]);
        }
        EXPECT_EQ(primeiros.size(), 5u);
        EXPECT_EQ(bestmove(ls), is[ini].pv[0]);
    }
}

}  // namespace
