/*
 * Checks the root of the search on two levels. Three table tests call the score formatter, the
 * aspiration bound and the turbo ceiling directly with literal inputs, so no position is searched.
 * The other tests run whole searches on real positions and read the outcome both from the returned
 * result and from the printed info lines, which a shared pattern splits into fields. The table
 * tests for the bound and the ceiling, and the aspiration search, overwrite global options and put
 * the saved values back at their end.
 */
#include <gtest/gtest.h>
#include "board/perft.h"
#include <regex>
#include "search/pesquisa.h"
#include "search/raiz.h"
#include "tests/search/busca.h"

namespace {

using namespace teste_busca;

// Plies to mate are 31000 minus the absolute score, and they become moves by rounding up for the
// winner and down for the loser: 30997 is 3 plies, "mate 2", while -30873 is 127 plies, "mate
// -63". The rows at 30873 and 30872 pin the border where the text switches to centipawns.
TEST(Raiz, ValorTxt) {
    struct {
        int v;
        const char* txt;
    } casos[] = {{30999, "mate 1"},   {30998, "mate 1"},    {30997, "mate 2"},      {30995, "mate 3"},
                 {30873, "mate 64"},  {30872, "cp 30872"},  {-30998, "mate -1"},    {-30996, "mate -2"},
                 {-30873, "mate -63"}, {-30872, "cp -30872"}, {0, "cp 0"},          {-15, "cp -15"},
                 {250, "cp 250"}};
    for (const auto& c : casos) EXPECT_EQ(valor_txt(c.v), c.txt) << c.v;
}

// A limit of -32000 means the window stays open below. A real bound is the previous score minus
// the window, 20 - 50 = -30, and needs the option on, no repeat of the depth, the minimum depth
// reached, a non-empty previous line and a score outside the mate range: 30871 still gets 30821,
// 30872 gets none.
TEST(Raiz, LimiteDeAspiracao) {
    struct {
        bool usa;
        int janela, prof_min;
        bool repete;
        int prof, pv_n, valor, limite;
    } casos[] = {
        {true, 50, 5, false, 5, 3, 20, -30},        {true, 50, 5, false, 4, 3, 20, -32000},
        {true, 50, 5, true, 7, 3, 20, -32000},      {true, 50, 5, false, 7, 0, 20, -32000},
        {true, 50, 5, false, 7, 3, 30871, 30821},   {true, 50, 5, false, 7, 3, 30872, -32000},
        {true, 50, 5, false, 7, 3, -30871, -30921}, {true, 50, 5, false, 7, 3, -30990, -32000},
        {false, 50, 5, false, 7, 3, 20, -32000},    {true, 10, 2, false, 2, 1, -5, -15},
    };
    const bool u = USA_ASP;
    const int j = ASP_JANELA, p = ASP_PROF;
    for (const auto& c : casos) {
        USA_ASP = c.usa;
        ASP_JANELA = c.janela;
        ASP_PROF = c.prof_min;
        EXPECT_EQ(limite_aspiracao(c.repete, c.prof, c.pv_n, c.valor), c.limite)
            << c.prof << " " << c.valor << " " << c.repete;
    }
    USA_ASP = u;
    ASP_JANELA = j;
    ASP_PROF = p;
}

// A result of 32000 means no ceiling. Where several ceilings apply the lowest wins, and one that
// does not exceed alpha is dropped altogether: 30 against alpha 60 gives 32000.
TEST(Raiz, TetoTurbo) {
    struct {
        const char* nome;
        bool turbo, degraus, exato_irrelevante;
        int i, pv_n, f, Y, alfa;
        bool visto;
        int bo, W, teto;
    } casos[] = {
        {"profundidade 4: sem teto", true, true, false, 4, 3, 20, -32000, -32000, false, 0, 0, 32000},
        {"turbo desligado", false, true, false, 9, 3, 20, 60, 60, true, 100, 0, 32000},
        {"sem variante anterior", true, true, false, 7, 0, 20, -32000, -30, false, 0, 0, 32000},
        {"lance novo: f + 330", true, true, false, 5, 3, 20, -32000, -30, false, 0, 0, 350},
        {"f de mate: sem teto", true, true, false, 6, 3, 30990, -32000, -32000, false, 0, 0, 32000},
        {"bo muito abaixo do material", true, true, false, 6, 3, 20, -32000, -30, true, -200, 200, 32000},
        {"degrau: bo + 330", true, true, false, 6, 3, 20, -32000, -30, true, 10, 0, 340},
        {"degraus desligados: f + 330", true, false, false, 6, 3, 20, -32000, -30, true, 10, 0, 350},
        {"bo de mate: f + 330", true, true, false, 6, 3, 20, -32000, -30, true, -30950, 0, 350},
        {"profundidade 9: todos os tetos", true, true, false, 9, 3, 100, 60, 60, true, 100, 0, 130},
        {"profundidade 8: so bo + 330", true, true, false, 8, 3, 100, 60, 60, true, 100, 0, 430},
        {"sem Y: so bo + 330", true, true, false, 9, 3, 100, -32000, 50, true, 100, 0, 430},
        {"teto 30 nao passa de alfa 60", true, true, false, 9, 3, 0, 60, 60, true, 0, 0, 32000},
        {"Y baixo: so bo + 100", true, true, false, 9, 3, 40, 20, 20, true, 100, 0, 200},
        {"Y abaixo de f - 50", true, true, false, 9, 3, 100, 20, 20, true, 100, 0, 430},
        {"material: bo + 90 e bo + 100", true, true, false, 9, 3, 0, 60, 60, true, 100, 220, 190},
    };
    const bool t = TURBO, d = TURBO_DEGRAUS;
    const int dp = TURBO_DPROF;
    // Fixed so that the rows with i = 9 and i = 8 fall on either side of the threshold: the same
    // inputs give 130 at 9 but only bo + 330 = 430 at 8.
    TURBO_DPROF = 9;
    for (const auto& c : casos) {
        TURBO = c.turbo;
        TURBO_DEGRAUS = c.degraus;
        EXPECT_EQ(teto_turbo(c.i, c.pv_n, c.f, c.Y, c.alfa, c.visto, c.bo, c.W), c.teto) << c.nome;
    }
    TURBO = t;
    TURBO_DEGRAUS = d;
    TURBO_DPROF = dp;
}

// The tests read captures by number: 1 depth, 2 seldepth, 3 score, 5 nodes, 6 nps, 8 time. A new
// group placed before any of these shifts the indices. The last group must match at least once, so
// a line with an empty variation fails.
const std::regex INFO(
    "info depth (\\d+) seldepth (\\d+) score (cp -?\\d+|mate -?\\d+)( lowerbound)? nodes (\\d+) nps (\\d+) "
    "hashfull (\\d+) time (\\d+) pv"
    "( [a-h][1-8][a-h][1-8][qrbn]?)+");

TEST(Raiz, ProfundidadePedidaImprimeCadaIteracao) {
    const Posicao pos = jogo("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
    const Resultado r = busca(pos, 3);
    const auto info = linhas_info(r.saida);
    ASSERT_EQ(info.size(), 3u);
    for (int d = 1; d <= 3; d++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(info[d - 1], m, INFO)) << info[d - 1];
        EXPECT_EQ(std::stoi(m[1]), d);
        const std::uint64_t nos = std::stoull(m[5]), nps = std::stoull(m[6]), t = std::stoull(m[8]);
        EXPECT_GE(t, 1u);
        // Integer division, so the printed rate must be truncated: 12345 nodes in time 7 give
        // 1763571.
        EXPECT_EQ(nps, nos * 1000 / t);
        EXPECT_GE(std::stoi(m[2]), d);
    }
    EXPECT_EQ(r.prof, 3);
    const std::string ultima = info.back();
    // Compares origin and destination squares only; a promotion letter is left out.
    EXPECT_EQ(ultima.substr(ultima.find(" pv ") + 4, 4), txt(pos, r.lance).substr(0, 4));
}

// A fail-low against the one-sided bound repeats the depth with the bound open, and only then reports.
TEST(Raiz, AspiracaoFalhadaRepeteAProfundidade) {
    const int j = ASP_JANELA;
    ASP_JANELA = 10;
    const char* fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
        "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
        "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    };
    int quedas = 0;
    for (const char* fen : fens) {
        const Resultado r = busca(jogo(fen), 8);
        const auto info = linhas_info(r.saida);
        // One line per depth, so a repeated depth must not add a ninth.
        ASSERT_EQ(info.size(), 8u) << fen;
        int anterior = 0;
        for (int d = 1; d <= 8; d++) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(info[d - 1], m, INFO)) << info[d - 1];
            EXPECT_EQ(std::stoi(m[1]), d);
            const std::string s = m[3];
            // The drop is measured in centipawns, so a mate score would make the subtraction below
            // meaningless.
            ASSERT_EQ(s.rfind("cp ", 0), 0u);
            const int v = std::stoi(s.substr(3));
            // Counts scores strictly under the bound: after 30, a 19 counts and a 20 does not.
            if (d > ASP_PROF && v < anterior - ASP_JANELA) quedas++;
            anterior = v;
        }
    }
    ASP_JANELA = j;
    // The positions were chosen because their score drops below the bound at some depth.
    EXPECT_GT(quedas, 0);
}

TEST(Raiz, MateParaAPesquisa) {
    const Posicao pos = jogo("k7/8/2K5/8/8/8/8/1R6 w - - 0 1");
    // No depth, no infinite: a mate in 2 ends the search at depth 3.
    Resultado r = busca(pos, 0, 20000);
    EXPECT_EQ(r.prof, 3);
    // 31000 - 3: the mate falls on the third ply, which is why depth 3 suffices.
    EXPECT_EQ(r.valor, 30997);
    // Under infinite it goes on until stopped (here by the hard limit).
    r = busca(pos, 0, 150, true);
    EXPECT_GT(r.prof, 3);
    EXPECT_EQ(r.valor, 30997);
}

TEST(Raiz, LanceUnico) {
    // Black's only move is Ka8-b8... the king has one square.
    const Posicao pos = jogo("k7/2R5/1K6/8/8/8/8/8 b - - 0 1");
    // The early stop expected below depends on there being a single legal reply, so this is
    // established first.
    ASSERT_EQ(perft(pos, 1), 1u);
    Resultado r = busca(pos, 0, 20000);
    EXPECT_EQ(r.prof, 4);
    EXPECT_EQ(linhas_info(r.saida).size(), 4u);
    r = busca(pos, 0, 150, true);
    EXPECT_GT(r.prof, 4);
}

}  // namespace
