/*
 * Checks that the evaluation cache returns what a direct call of avalia_kelto would, whether a
 * value is asked for the first time, asked again, contested by another position or left from an
 * earlier search. Positions come from random games or one fixed FEN, and each test builds its own
 * CacheAval and calls nova_pesquisa before the first lookup.
 */
#include <gtest/gtest.h>
#include <vector>
#include "passeio.h"
#include "eval/kelto.h"
#include "search/cache_aval.h"
#include "tests/search/busca.h"

namespace {

using namespace teste_busca;

// Positions of random games from the start, a few from each game.
std::vector<Posicao> posicoes_de_jogos(int n) {
    return posicoes_de_jogos(jogo("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), n, 12345);
}

struct CacheAvalTeste : ::testing::Test {
    void SetUp() override { inicia(); }
};

TEST_F(CacheAvalTeste, DaOValorDiretoAntesEDepoisDeGuardar) {
    CacheAval c;
    c.nova_pesquisa();
    const auto ps = posicoes_de_jogos(3000);
    for (const Posicao& p : ps) ASSERT_EQ(c.kelto(p, p.chave()), avalia_kelto(p));
    // Second pass: many now come from the table.
    for (const Posicao& p : ps) ASSERT_EQ(c.kelto(p, p.chave()), avalia_kelto(p));
}

TEST_F(CacheAvalTeste, PosicoesNaMesmaCasaNaoSeConfundem) {
    const auto ps = posicoes_de_jogos(3000);
    const u64 mascara = (u64(1) << CacheAval::BITS) - 1;
    const Posicao* a = nullptr;
    const Posicao* b = nullptr;
    for (std::size_t i = 0; i < ps.size() && !a; i++)
        for (std::size_t j = i + 1; j < ps.size(); j++) {
            const u64 ki = ps[i].chave(), kj = ps[j].chave();
            // The keys agree in their low BITS bits but differ above them, so one position could
            // be mistaken for the other. The values must differ too, or such a mix-up would return
            // the right number and pass.
            if (ki != kj && (ki & mascara) == (kj & mascara) && avalia_kelto(ps[i]) != avalia_kelto(ps[j])) {
                a = &ps[i];
                b = &ps[j];
                break;
            }
        }
    ASSERT_TRUE(a && b) << "no two positions share a slot";
    CacheAval c;
    c.nova_pesquisa();
    EXPECT_EQ(c.kelto(*a, a->chave()), avalia_kelto(*a));
    EXPECT_EQ(c.kelto(*b, b->chave()), avalia_kelto(*b));
    // Asked again after b used the slot: a must not get b's value.
    EXPECT_EQ(c.kelto(*a, a->chave()), avalia_kelto(*a));
}

TEST_F(CacheAvalTeste, UmaNovaPesquisaNaoLeValoresDaAnterior) {
    const Posicao p = jogo("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    CacheAval c;
    c.nova_pesquisa();
    const int antes = c.kelto(p, p.chave());
    const bool segura = MOB_SEGURA;
    // The key stays the same while the direct value changes, so a leftover entry would show up as
    // antes.
    MOB_SEGURA = !segura;
    const int depois = avalia_kelto(p);
    c.nova_pesquisa();
    EXPECT_EQ(c.kelto(p, p.chave()), depois);
    MOB_SEGURA = segura;
    EXPECT_NE(antes, depois) << "the option should change this position's value";
    c.nova_pesquisa();
    EXPECT_EQ(c.kelto(p, p.chave()), antes);
}

}  // namespace
