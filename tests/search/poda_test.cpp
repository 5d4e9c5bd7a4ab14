#include <gtest/gtest.h>
#include <climits>
#include "eval/kelto.h"
#include "eval/estilo.h"
#include "tests/search/no_fixture.h"

namespace {

using namespace teste_busca;

struct Poda : NoFixture {
    void SetUp() override {
        NoFixture::SetUp();
        OpcoesPesquisa::sem_poda();
        AVAL_MODO = 1;
        QS_QUARN = true;
    }
    Lance lance(const Posicao& pos, const std::string& t) {
        unsigned l = 0;
        EXPECT_TRUE(texto_para_lance(pos, t, l)) << t;
        return l;
    }
    // Legal children of pos that left an entry of depth `prof` in the table.
    int filhos_na_tabela(const Posicao& pos, int ply, int prof) {
        ListaLances ll;
        ll.n = 0;
        gera_lances(pos, ll, false);
        int n = 0;
        for (int i = 0; i < ll.n; i++) {
            Posicao c;
            executa_lance(pos, c, ll.lances[i]);
            SondaTT r;
            if (lance_legal(c) && tt_sonda(c.chave(), ply + 1, r) && r.prof == prof) n++;
        }
        return n;
    }
};

const char* const CALMA = "r1bqkbnr/pppp1ppp/2n5/8/8/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
// Fourteen quiet moves, none giving check, and nothing for Black to capture.
const char* const PEOES = "7k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1";

TEST_F(Poda, FutilidadeInversa) {
    const Posicao pos = jogo(CALMA);
    const int e = avalia_kelto(pos);
    const int beta = e - 500;
    struct {
        const char* nome;
        bool usa;
        int lado, prof, ply, alfa;
        bool aplica;
    } casos[] = {
        {"profundidade 5", true, 0, 5, 2, beta - 1, true},
        {"profundidade 6", true, 0, 6, 2, beta - 1, false},
        {"desligada", false, 0, 5, 2, beta - 1, false},
        {"no de variante principal", true, 0, 5, 2, beta - 20, false},
        {"lado 1, ply par", true, 1, 3, 4, beta - 1, true},
        {"lado 1, ply impar", true, 1, 3, 3, beta - 1, false},
        {"lado 2, ply impar", true, 2, 3, 3, beta - 1, true},
        {"lado 2, ply par", true, 2, 3, 2, beta - 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        USA_RFP = c.usa;
        RFP_LADO = c.lado;
        tt_limpa();
        const int v = pesquisa(pos, c.alfa, beta, c.prof, c.ply);
        EXPECT_EQ(nos() == 1, c.aplica);
        if (c.aplica) {
            EXPECT_EQ(v, e - c.prof * 100);
        }
    }
    // Depth 5 with an evaluation of beta + 500 returns exactly beta.
    USA_RFP = true;
    RFP_LADO = 0;
    EXPECT_EQ(pesquisa(pos, e - 501, e - 500, 5, 2), beta);
}

TEST_F(Poda, Futilidade) {
    const Posicao pos = jogo(CALMA);
    const int e = avalia_kelto(pos);
    const int base = e + 2 * 120;
    const int alfa = base + 10;
    auto procura = [&](int a) {
        tt_limpa();
        return pesquisa(pos, a, a + 1, 2, 2);
    };
    USA_FUT = false;
    EXPECT_LT(procura(alfa), base);
    USA_FUT = true;
    EXPECT_GE(procura(alfa), base);
    // Not on the plies the side rule excludes, nor when alpha is below the base.
    FUT_LADO = 2;
    EXPECT_LT(procura(alfa), base);
    FUT_LADO = 0;
    EXPECT_LT(procura(base - 30), base - 29);
}

TEST_F(Poda, LancesTardiosPorProfundidade) {
    const Posicao pos = jogo(PEOES);
    USA_LMP = true;
    // Depth 1: every child is one node plus its leaf quiescence node.
    pesquisa(pos, 5000, 5001, 1, 2);
    EXPECT_EQ(nos(), 1u + 2 * 4);
    struct {
        int prof, lado, ply, filhos;
    } casos[] = {{2, 0, 2, 7}, {3, 0, 2, 12}, {3, 1, 2, 12}, {3, 2, 2, 14}, {3, 2, 3, 12}, {3, 1, 3, 14}};
    for (const auto& c : casos) {
        LMP_LADO = c.lado;
        tt_limpa();
        pesquisa(pos, 5000, 5001, c.prof, c.ply);
        EXPECT_EQ(filhos_na_tabela(pos, c.ply, c.prof - 1), c.filhos) << c.prof << " " << c.lado << " " << c.ply;
    }
    // Principal-variation nodes are never pruned this way.
    LMP_LADO = 0;
    tt_limpa();
    pesquisa(pos, 5000, 5010, 2, 2);
    EXPECT_EQ(filhos_na_tabela(pos, 2, 1), 14);
}

TEST_F(Poda, FiltroVerticalNaProfundidade1) {
    // Rook takes pawn leaves White's balance at +500; every other move keeps +400.
    const Posicao pos = jogo("7k/8/8/p7/8/8/8/R6K w - - 0 1");
    FILTRO_VERTICAL = true;
    ASSERT_EQ(QuarnEval::piecesac, 33);
    auto procura = [&](int alfa) {
        tt_limpa();
        // A quiet hash move goes first, so the capture is not the node's first legal move.
        tt_grava(pos.chave(), 2, 0, 0, lance(pos, "h1g1"), -INFINITO, INFINITO);
        pesquisa(pos, alfa, alfa + 1, 1, 2);
        return nos();
    };
    // M = 500 at alpha 830 is 330 below: skipped with everything else; only the hash move is searched.
    EXPECT_EQ(procura(830), 3u);
    // At alpha 829 the capture is searched; quiet moves (and the checking Ra8, 429 below) are not.
    EXPECT_EQ(procura(829), 5u);
    FILTRO_VERTICAL = false;
    EXPECT_GT(procura(830), 5u);
}

// "Vertical margin" is not clamped: a huge value (saturated to the int range) must act as a
// margin no move can reach, a huge negative one as a margin every move is under.
TEST_F(Poda, MargemVerticalExtrema) {
    // White, a queen down, fails low at both alphas and so reaches every move.
    const Posicao pos = jogo("q6k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1");
    FILTRO_VERTICAL = true;
    auto nos_com = [&](int margem, int alfa) {
        VMARGEM = margem;
        tt_limpa();
        pesquisa(pos, alfa, alfa + 1, 2, 2);
        return nos();
    };
    struct {
        int margem, referencia, alfa;
    } casos[] = {
        {INT_MAX, 1000000000, -100}, {INT_MAX, 1000000000, 100},
        {INT_MIN, -1000000000, -100}, {INT_MIN, -1000000000, 100},
    };
    for (const auto& c : casos) {
        const auto esperado = nos_com(c.referencia, c.alfa);
        EXPECT_EQ(nos_com(c.margem, c.alfa), esperado) << c.margem << " at alpha " << c.alfa;
    }
}

TEST(PodaTabela, ProfundidadeReduzida) {
    struct {
        int prof, n;
        bool nula;
        int reduzida;
    } casos[] = {
        {8, 8, true, 5},  {8, 14, false, 4}, {8, 12, false, 5}, {8, 6, true, 6},  {6, 7, false, 3},
        {5, 8, true, 3},  {3, 4, true, 1},   {3, 13, false, 1}, {4, 13, false, 1}, {10, 20, false, 6},
    };
    for (const auto& c : casos)
        EXPECT_EQ(prof_reduzida(c.prof, c.n, c.nula), c.reduzida) << c.prof << " " << c.n << " " << c.nula;
}

// The recapture of a queen is the only move: as a singular hash move it is searched one ply deeper.
TEST_F(Poda, ExtensaoSingular) {
    const Posicao pos = jogo("6k1/8/8/8/3q4/8/7K/3R4 w - - 0 1");
    const Lance rxd4 = lance(pos, "d1d4");
    Posicao filho;
    executa_lance(pos, filho, rxd4);
    for (bool se : {true, false}) {
        OpcoesPesquisa o;
        USA_SE = se;
        tt_limpa();
        tt_grava(pos.chave(), 2, 10, 400, rxd4, -INFINITO, 400);
        pesquisa(pos, -INFINITO, INFINITO, 10, 2);
        SondaTT r;
        ASSERT_TRUE(tt_sonda(filho.chave(), 3, r));
        EXPECT_EQ(r.prof, se ? 10 : 9);
    }
}

TEST_F(Poda, MarcasDasReducoesPrecoces) {
    const Posicao pos = jogo(PEOES);
    struct {
        bool usa, ativo;
        int modo;
        bool primeira, visto, cand;
        int cand_filho, visto_filho;
    } casos[] = {
        {true, true, 0, true, false, false, 1, 1},  {true, true, 1, true, true, true, 0, 1},
        {true, true, 1, false, false, false, 1, 1}, {true, true, 2, false, false, true, 0, 1},
        {true, true, 2, false, true, false, 1, 1},  {true, true, 3, false, true, false, 0, 1},
        {true, true, 3, false, false, true, 1, 1},  {false, true, 0, false, true, true, 0, 1},
        {true, false, 0, false, false, true, 0, 0},
    };
    for (const auto& c : casos) {
        USA_EMR = c.usa;
        EMR_MODO = c.modo;
        tt_limpa();
        prepara(pos, 2);
        f->emr_ativo = c.ativo;
        f->primeira_raiz = c.primeira;
        f->mat_raiz = -10000;
        f->pilha[2].emr_visto = c.visto;
        f->pilha[2].emr_cand = c.cand;
        f->pesquisa(pos, 5000, 5001, 5, 2, true);
        // The flags left are those of the last move, which is a candidate by every move rule.
        EXPECT_EQ(f->pilha[3].emr_cand, c.cand_filho) << c.usa << c.ativo << c.modo << c.primeira << c.visto << c.cand;
        EXPECT_EQ(f->pilha[3].emr_visto, c.visto_filho) << c.usa << c.ativo << c.modo << c.primeira << c.visto << c.cand;
    }
    // At an odd ply the opponent's replies inherit the flags unchanged.
    USA_EMR = true;
    for (int cand : {0, 1}) {
        tt_limpa();
        prepara(pos, 3);
        f->emr_ativo = true;
        f->pilha[3].emr_cand = std::uint8_t(cand);
        f->pilha[3].emr_visto = 1;
        f->pesquisa(pos, 5000, 5001, 3, 3, true);
        EXPECT_EQ(f->pilha[4].emr_cand, cand);
        EXPECT_EQ(f->pilha[4].emr_visto, 1);
    }
}

TEST(PodaTabela, CandidatoDasReducoesPrecoces) {
    struct {
        const char* fen;
        const char* lance;
        int mat_raiz;
        bool candidato;
    } casos[] = {
        {"7k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1", "a2a3", 0, true},
        {"7k/8/P7/8/8/8/6PP/4K3 w - - 0 1", "a6a7", 0, false},     // pawn to the seventh
        {"7k/8/8/P7/8/8/6PP/4K3 w - - 0 1", "a5a6", 0, false},     // pawn to the sixth
        {"4k3/8/8/8/8/p7/6PP/4K3 b - - 0 1", "a3a2", 0, false},    // Black's seventh
        {"4k3/8/8/8/p7/8/6PP/4K3 b - - 0 1", "a4a3", 0, false},    // Black's sixth
        {"4k3/8/8/p7/8/8/6PP/4K3 b - - 0 1", "a5a4", 0, true},
        {"7k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1", "a2a3", 800, false},  // gives up more than 150 of the root's
        {"7k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1", "a2a3", 650, true},
        {"7k/8/8/8/8/8/PP3PPP/4K3 w - - 0 1", "a2a3", 651, false},
    };
    for (const auto& c : casos) {
        const Posicao pos = jogo(c.fen);
        unsigned l = 0;
        ASSERT_TRUE(texto_para_lance(pos, c.lance, l)) << c.lance;
        Posicao filho;
        executa_lance(pos, filho, l);
        EXPECT_EQ(emr_lance_candidato(pos, l, lance_quieto(pos, l), filho.em_xeque(), -material_lado(filho), c.mat_raiz),
                  c.candidato)
            << c.fen << " " << c.lance << " " << c.mat_raiz;
    }
}

}  // namespace
