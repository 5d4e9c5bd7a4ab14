#include <gtest/gtest.h>
#include "board/lances.h"
#include "eval/kelto.h"
#include "tests/search/no_fixture.h"

namespace {

using namespace teste_busca;

struct Quiescencia : NoFixture {};

TEST_F(Quiescencia, FicaParadoAcimaDeBeta) {
    // White can take a free queen, but standing pat already beats beta: no move is generated.
    const Posicao pos = jogo("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    prepara(pos, 2);
    AVAL_MODO = 1;
    const int e = avalia_kelto(pos);
    EXPECT_EQ(f->quiescencia(pos, -INFINITO, e - 10, 2), e);
    EXPECT_EQ(nos(), 1u);
    const int m = material_lado(pos);
    prepara(pos, 2);
    EXPECT_EQ(f->quiescencia_material(pos, -INFINITO, m, 2), m);
    EXPECT_EQ(nos(), 1u);
    // Below beta the capture is found.
    prepara(pos, 2);
    EXPECT_EQ(f->quiescencia_material(pos, -INFINITO, INFINITO, 2), m + 900);
    EXPECT_GT(nos(), 1u);
}

TEST_F(Quiescencia, XequeSemDefesa) {
    const Posicao mate = jogo("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    prepara(mate, 4);
    EXPECT_EQ(f->quiescencia(mate, -INFINITO, INFINITO, 4), 4 - VALOR_MATE);
    // The material form never looks at checks.
    EXPECT_EQ(f->quiescencia_material(mate, -INFINITO, INFINITO, 4), -900);
    // In check with evasions, every evasion is searched: no stand pat.
    const Posicao xeque = jogo("k7/8/1K6/8/8/8/8/R7 b - - 0 1");
    prepara(xeque, 3);
    const int v = f->quiescencia(xeque, -INFINITO, INFINITO, 3);
    EXPECT_GT(v, -LIMIAR_MATE);
    EXPECT_GT(nos(), 1u);
}

TEST_F(Quiescencia, Ply127UsaAvaliacaoSimples) {
    const Posicao pos = jogo("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    for (int modo : {0, 1, 2}) {
        AVAL_MODO = modo;
        prepara(pos, 127);
        EXPECT_EQ(f->quiescencia(pos, -INFINITO, INFINITO, 127), avalia(pos)) << modo;
        EXPECT_EQ(f->pesquisa(pos, -INFINITO, INFINITO, 3, 127, true), avalia(pos)) << modo;
    }
    EXPECT_EQ(f->quiescencia_material(pos, -INFINITO, INFINITO, 127), material_lado(pos));
}

// Losing captures are pruned only on the plies the side rule names.
TEST_F(Quiescencia, RegraDoLadoNoSEE) {
    // The queen's only capture takes a pawn defended by a pawn.
    const Posicao pos = jogo("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    struct {
        bool see;
        int lado, ply;
        bool podado;
    } casos[] = {{true, 0, 2, true},  {true, 0, 3, true},  {true, 1, 2, true},   {true, 1, 3, false},
                 {true, 2, 2, false}, {true, 2, 3, true},  {false, 0, 2, false}, {false, 1, 3, false}};
    for (const auto& c : casos) {
        USA_SEE = c.see;
        SEE_LADO = c.lado;
        prepara(pos, c.ply);
        f->quiescencia_material(pos, -INFINITO, INFINITO, c.ply);
        EXPECT_EQ(nos() == 1, c.podado) << c.see << " " << c.lado << " " << c.ply;
        prepara(pos, c.ply);
        AVAL_MODO = 1;
        f->quiescencia(pos, -INFINITO, INFINITO, c.ply);
        EXPECT_EQ(nos() == 1, c.podado) << "classica " << c.see << " " << c.lado << " " << c.ply;
    }
}

// Which evaluation scores a leaf, and the positional part frozen over the capture sequence.
TEST_F(Quiescencia, FolhaPorModo) {
    const Posicao calma = jogo("r1bqkbnr/pppp1ppp/2n5/8/8/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    contexto_raiz(calma);
    struct {
        int modo;
        bool qs;
        int esperado;
    } casos[] = {{0, false, avalia(calma)},
                 {0, true, avalia(calma)},
                 {1, false, avalia_kelto(calma)},
                 {1, true, avalia_kelto(calma)},
                 {2, true, avalia_quarn(calma, -INFINITO, INFINITO)}};
    for (const auto& c : casos) {
        AVAL_MODO = c.modo;
        QS_QUARN = c.qs;
        EXPECT_EQ(pesquisa(calma, -INFINITO, INFINITO, 0, 2), c.esperado) << c.modo << c.qs;
    }
    // A free queen: the material quiescence adds its value to the frozen leaf evaluation.
    const Posicao dama = jogo("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    AVAL_MODO = 1;
    QS_QUARN = true;
    EXPECT_EQ(pesquisa(dama, -INFINITO, INFINITO, 0, 2), avalia_kelto(dama) + 900);
}

// The material quiescence carries the material from node to child: after every capture,
// en passant capture and promotion (each promotion piece, with and without a capture) it must
// be the count of the child itself.
TEST_F(Quiescencia, MaterialDepoisIgualAoDoFilho) {
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",  // en passant
        "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",                           // en passant, Black
        "1r2k3/2P5/8/8/8/8/5p2/4K1N1 w - - 0 1",                        // promotions, White
        "1r2k3/2P5/8/8/8/8/5p2/4K1N1 b - - 0 1",                        // promotions, Black
    };
    for (const char* fen : fens) {
        const Posicao pos = jogo(fen);
        ListaLances lista;
        lista.n = 0;
        gera_lances(pos, lista, true);
        ASSERT_GT(lista.n, 0) << fen;
        for (int i = 0; i < lista.n; i++) {
            Posicao filho;
            executa_lance(pos, filho, lista.lances[i]);
            EXPECT_EQ(material_depois(pos, lista.lances[i], material_lado(pos)), material_lado(filho))
                << fen << " move " << lista.lances[i];
        }
    }
}

}  // namespace
