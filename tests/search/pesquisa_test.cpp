#include <gtest/gtest.h>
#include "eval/kelto.h"
#include "search/pesquisa.h"
#include "search/relogio.h"
#include "tests/search/busca.h"

namespace {

using namespace teste_busca;

std::string pontuacao(const std::string& info) {
    const auto a = info.find(" score ");
    const auto b = info.find(" nodes ");
    return a == std::string::npos || b == std::string::npos ? "" : info.substr(a + 7, b - a - 7);
}

struct Modo {
    int aval;
    bool qs;
    Modo(int a, bool q) : aval(AVAL_MODO), qs(QS_QUARN) {
        AVAL_MODO = a;
        QS_QUARN = q;
    }
    ~Modo() {
        AVAL_MODO = aval;
        QS_QUARN = qs;
    }
};

// Every leaf form must find the same forced mates with the same distance.
TEST(Pesquisa, MatesComDistanciaCerta) {
    struct {
        const char* fen;
        int prof;
        const char* lance;  // nullptr: any
        const char* score;
    } casos[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, "a1a8", "mate 1"},
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 4, nullptr, "mate 2"},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 6, nullptr, "mate 3"},
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", 4, "a8b8", "mate -1"},
        {"k7/8/2K5/8/8/8/8/1R6 b - - 0 1", 7, nullptr, "mate -3"},
    };
    const std::pair<int, bool> modos[] = {{1, true}, {1, false}, {0, false}, {2, true}};
    for (auto [aval, qs] : modos) {
        Modo m(aval, qs);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.fen) + " modo " + std::to_string(aval) + (qs ? " qs" : ""));
            const Posicao pos = jogo(c.fen);
            const Resultado r = busca(pos, c.prof);
            const auto info = linhas_info(r.saida);
            ASSERT_FALSE(info.empty());
            EXPECT_EQ(pontuacao(info.back()), c.score);
            EXPECT_EQ(valor_txt(r.valor), c.score);
            if (c.lance) {
                EXPECT_EQ(txt(pos, r.lance), c.lance);
            }
        }
    }
}

TEST(Pesquisa, Empates) {
    struct {
        const char* nome;
        const char* fen;
        const char* lances;
        int prof;
    } casos[] = {
        // Every White move reaches the hundredth ply without a capture or pawn move.
        {"cinquenta lances", "7k/8/8/8/8/8/8/K5Q1 w - - 99 80", "", 5},
        {"rei e bispo contra rei", "8/8/4k3/8/8/3B4/8/4K3 w - - 0 1", "", 5},
        // A queen down, but Nf3 repeats a position of the game.
        {"repeticao no jogo", "3qk1n1/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3 g8f6 f3g1 f6g8", 4},
    };
    // The level-1 Shashin bonus is added to root moves; without it a draw is exactly 0.
    const bool sh = SHASHIN;
    SHASHIN = false;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Posicao pos = jogo(c.fen, c.lances);
        const Resultado r = busca(pos, c.prof);
        EXPECT_EQ(r.valor, 0);
        const auto info = linhas_info(r.saida);
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(pontuacao(info.back()), "cp 0");
    }
    // A stalemated root has no move: nothing is printed and the move is 0.
    const Resultado afogado = busca(jogo("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1"), 3);
    EXPECT_EQ(afogado.lance, 0u);
    EXPECT_TRUE(afogado.saida.empty());
    // Without that history the same position is lost, and the knight move is chosen for the draw.
    const Posicao sem = jogo("3qk1n1/8/8/8/8/8/8/4K1N1 w - - 0 1");
    EXPECT_LT(busca(sem, 4).valor, -500);
    const Posicao com = jogo("3qk1n1/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(txt(com, busca(com, 4).lance), "g1f3");
    SHASHIN = sh;
}

TEST(Pesquisa, KingAndTwoKnightsIsSearched) {
    // Not insufficient material: the node is searched, not scored 0 at once.
    const Posicao pos = jogo("8/8/4k3/8/8/3NN3/8/4K3 w - - 0 1");
    const Resultado r = busca(pos, 3);
    EXPECT_NE(r.valor, 0);
}

// The node procedure itself on a fresh worker.
struct NoPesquisa : ::testing::Test {
    Fio* f = nullptr;
    void SetUp() override {
        inicia();
        tt_limpa();
        f = fios[0];
        parar.store(false);
        relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    }
    // Places pos at `ply` of the search path of a game that consists of pos alone.
    int pesquisa(const Posicao& pos, int alfa, int beta, int prof, int ply) {
        f->reinicia(pos);
        for (int p = 0; p < ply; p++) f->chaves[n_historico + p] = 0x5A5A0000 + p;
        f->chaves[n_historico + ply] = pos.chave();
        f->pilha[ply].lance_em = 0;
        return f->pesquisa(pos, alfa, beta, prof, ply, true);
    }
};

TEST_F(NoPesquisa, MateEAfogado) {
    const Posicao mate = jogo("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(pesquisa(mate, -INFINITO, INFINITO, 2, 3), -30997);
    // At depth 0 in check the extension searches the evasions instead of standing pat.
    for (auto [aval, qs] : {std::pair{1, true}, {1, false}, {0, false}, {2, true}}) {
        Modo m(aval, qs);
        EXPECT_EQ(pesquisa(mate, -INFINITO, INFINITO, 0, 3), -30997) << aval << qs;
    }
    const Posicao afogado = jogo("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(pesquisa(afogado, -INFINITO, INFINITO, 2, 3), 0);
}

TEST_F(NoPesquisa, CinquentaAntesDoMate) {
    const Posicao mate = jogo("k7/1Q6/1K6/8/8/8/8/8 b - - 100 90");
    EXPECT_EQ(pesquisa(mate, -INFINITO, INFINITO, 2, 3), 0);
}

TEST_F(NoPesquisa, DistanciaAoMateCortaAJanela) {
    // At ply 5 nothing can beat a mate in 4 plies: the window closes and alpha comes back.
    const Posicao pos = jogo("r1bqkbnr/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 2 2");
    EXPECT_EQ(pesquisa(pos, 30996, 30998, 3, 5), 30996);
    EXPECT_EQ(f->nos.load(), 1u);
}

TEST_F(NoPesquisa, ParadaDevolveZero) {
    const Posicao pos = jogo("r1bqkbnr/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 2 2");
    parar.store(true);
    EXPECT_EQ(pesquisa(pos, -100, 100, 4, 1), 0);
    parar.store(false);
    SondaTT r;
    EXPECT_FALSE(tt_sonda(pos.chave(), 1, r));
}

TEST_F(NoPesquisa, GravaEUsaATabela) {
    const Posicao pos = jogo("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    const int v = pesquisa(pos, -INFINITO, INFINITO, 4, 2);
    SondaTT r;
    ASSERT_TRUE(tt_sonda(pos.chave(), 2, r));
    EXPECT_EQ(r.tipo, TT_EXATO);
    EXPECT_EQ(r.valor, v);
    EXPECT_EQ(r.prof, 4);
    EXPECT_NE(r.lance, 0u);
    // A null-window node at the same depth takes the stored score without searching.
    const std::uint64_t antes = f->nos.load();
    EXPECT_EQ(f->pesquisa(pos, v - 1, v, 4, 2, true), v);
    EXPECT_EQ(f->nos.load(), antes + 1);
    // A wider window searches again.
    EXPECT_EQ(f->pesquisa(pos, v - 10, v + 10, 4, 2, true), v);
    EXPECT_GT(f->nos.load(), antes + 2);
}

// Fail-soft and full-window re-searches must agree with plain alpha-beta on the exact score.
TEST_F(NoPesquisa, PVSIgualAJanelaCheia) {
    const char* fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    // Keep both trees free of the pruning that depends on the window.
    bool* const chaves_poda[] = {&NULL_MOVE, &USA_RFP, &USA_FUT, &USA_LMP, &USA_EMR, &USA_SE, &FILTRO_VERTICAL, &USA_LMR};
    bool guardado[8];
    for (int i = 0; i < 8; i++) {
        guardado[i] = *chaves_poda[i];
        *chaves_poda[i] = false;
    }
    const bool antes = USA_PVS;
    for (const char* fen : fens) {
        const Posicao pos = jogo(fen);
        USA_PVS = true;
        tt_limpa();
        const int a = pesquisa(pos, -INFINITO, INFINITO, 3, 2);
        USA_PVS = false;
        tt_limpa();
        const int b = pesquisa(pos, -INFINITO, INFINITO, 3, 2);
        EXPECT_EQ(a, b) << fen;
    }
    USA_PVS = antes;
    for (int i = 0; i < 8; i++) *chaves_poda[i] = guardado[i];
}

}  // namespace
