// The WDL probe of an interior node: when it ends the node, with which score, and what it leaves
// in the hash table.
#include <gtest/gtest.h>
#include <string>
#include "search/syzygy.h"
#include "tests/search/no_fixture.h"
#include "uci/comandos.h"

namespace {

using namespace teste_busca;

const std::string DADOS = KELTO_SOURCE_DIR "/tests/data/syzygy";

struct SondaNo : NoFixture {
    void SetUp() override {
        NoFixture::SetUp();
        ASSERT_GT(tb_carrega(DADOS + "/tres:" + DADOS + "/quatro").pecas, 0);
        // A root outside the tables: the probes of this search are the nodes' own.
        tb_prepara_busca(jogo(FEN_INICIAL));
        ASSERT_EQ(tb_pecas_no, 4);
    }
    void TearDown() override {
        SYZYGY_PROF = 1;
        SYZYGY_50 = true;
        tb_carrega("");
        tb_prepara_busca(jogo(FEN_INICIAL));
    }
    // The node at ply 3, reached by a capture (any move word but 0 does).
    int no(const Posicao& pos, int alfa, int beta, int prof, Lance veio = faz_lance(0, 1)) {
        prepara(pos, 3);
        f->pilha[3].lance_em = veio;
        return f->pesquisa(pos, alfa, beta, prof, 3, true);
    }
};

Posicao de(const std::string& fen) {
    Posicao p;
    EXPECT_TRUE(le_fen(p, fen)) << fen;
    return p;
}

TEST_F(SondaNo, FimDoNoEEntradaNaTabela) {
    const int GANHO = VALOR_TB - 3;
    const struct {
        const char* fen;
        int alfa, beta;
        int valor;  // the node's score when the probe ends it
        int tipo;   // the bound stored
    } casos[] = {
        // KR v K, the rook's side to move: a win, a lower bound, once it reaches beta.
        {"8/8/8/8/3k4/8/8/R5K1 w - - 0 1", 99, 100, GANHO, TT_MINIMO},
        // The same with Black to move: a loss, an upper bound, at or below alpha.
        {"8/8/8/8/3k4/8/8/R5K1 b - - 0 1", -100, -99, -GANHO, TT_MAXIMO},
        // KR v KB drawn, and KP v K drawn: exact, whatever the window.
        {"1k6/8/8/8/8/8/2b5/R3K3 b - - 0 1", -INFINITO, INFINITO, 0, TT_EXATO},
        {"8/8/8/8/4k3/8/4P3/4K3 w - - 0 1", 500, 501, 0, TT_EXATO},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen);
        tt_limpa();
        const Posicao p = de(c.fen);
        const std::uint64_t antes = tb_acertos();
        EXPECT_EQ(no(p, c.alfa, c.beta, 4), c.valor);
        EXPECT_EQ(nos(), 1u) << "the node searched moves";
        EXPECT_EQ(tb_acertos(), antes + 1);
        SondaTT t{};
        ASSERT_TRUE(tt_sonda(p.chave(), 3, t));
        EXPECT_EQ(t.valor, c.valor);
        EXPECT_EQ(t.tipo, c.tipo);
        EXPECT_EQ(t.lance, 0u);
        EXPECT_GE(t.prof, 4);
    }
}

TEST_F(SondaNo, SemCorteAPesquisaContinua) {
    // A win below beta (a mate could be nearer) and a loss above alpha: the node searches on.
    const struct {
        const char* fen;
        int alfa, beta;
    } casos[] = {
        {"8/8/8/8/3k4/8/8/R5K1 w - - 0 1", -INFINITO, INFINITO},
        {"8/8/8/8/3k4/8/8/R5K1 b - - 0 1", -INFINITO, INFINITO},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen);
        no(de(c.fen), c.alfa, c.beta, 2);
        EXPECT_GT(nos(), 1u);
    }
}

TEST_F(SondaNo, QuandoNaoSonda) {
    const Posicao krk = de("8/8/8/8/3k4/8/8/R5K1 w - - 0 1");
    Posicao um_lance = krk;
    um_lance.regra50 = 1;
    const struct {
        const char* caso;
        Posicao pos;
        int prof_minima;
        Lance veio;
    } casos[] = {
        {"the halfmove clock is not 0", um_lance, 1, faz_lance(0, 1)},
        {"after a null move", krk, 1, 0},
        {"below SyzygyProbeDepth", krk, 5, faz_lance(0, 1)},
        {"a castling right", de("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), 1, faz_lance(0, 1)},
        {"more pieces than the tables", de("8/8/8/8/3k4/8/1P6/R5K1 w - - 0 1"), 1, faz_lance(0, 1)},
    };
    // No pruning ends these nodes before their moves.
    OpcoesPesquisa::sem_poda();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SYZYGY_PROF = c.prof_minima;
        tt_limpa();
        const std::uint64_t antes = tb_acertos();
        no(c.pos, 99, 100, 4, c.veio);
        EXPECT_EQ(tb_acertos(), antes);
        EXPECT_GT(nos(), 1u);
    }
}

}  // namespace
