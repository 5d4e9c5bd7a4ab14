// A weak level's blind spots: which of the opponent's replies are missed, how often, and that
// a search without them is left alone.
#include <gtest/gtest.h>
#include <string>
#include "board/fen.h"
#include "board/lances.h"
#include "search/descuido.h"
#include "tests/util/inicio.h"

namespace {

constexpr std::uint32_t SEMPRE = 0xFFFFFFFFu;

// White to reply to Black's d7-d5: e4xd5 and Nf3xe5 are next to that move (two king steps at
// most from d5), Bb2xe5 and Rd1xd5 come from afar, Ra1-a8 is a quiet check, Ra1-a2 a quiet move.
const char* const FEN = "6k1/8/8/3pn3/4P3/5N2/1B6/R2R2K1 w - - 0 1";

Posicao posicao() {
    garante_inicio();
    Posicao pos;
    EXPECT_TRUE(le_fen(pos, FEN));
    return pos;
}

Lance lance(const Posicao& pos, const std::string& t) {
    unsigned l = 0;
    EXPECT_TRUE(texto_para_lance(pos, t, l)) << t;
    return l;
}

const Lance ULTIMO = faz_lance(51, 35);  // d7-d5

TEST(Descuido, QueRespostasFalham) {
    const Posicao pos = posicao();
    const struct Caso {
        const char* lance;
        std::uint32_t longe, xeque, perto;
        bool falha;
    } casos[] = {
        {"b2e5", SEMPRE, 0, 0, true},       // a capture from afar
        {"d1d5", SEMPRE, 0, 0, true},       // from afar, of the piece just moved
        {"b2e5", 0, SEMPRE, SEMPRE, false}, // only far captures have that chance
        {"e4d5", SEMPRE, SEMPRE, 0, false}, // next to the last move: seen
        {"f3e5", SEMPRE, SEMPRE, 0, false}, // two steps away still counts as near
        {"e4d5", 0, 0, SEMPRE, true},       // ...unless near ones are missed too
        {"a1a8", 0, SEMPRE, 0, true},       // a quiet check
        {"a1a8", SEMPRE, 0, SEMPRE, false},
        {"a1a2", SEMPRE, SEMPRE, SEMPRE, false},  // a quiet move that gives no check
        {"g1h1", SEMPRE, SEMPRE, SEMPRE, false},
    };
    for (const Caso& c : casos) {
        const Descuido d{true, c.longe, c.xeque, c.perto, 12345};
        EXPECT_EQ(descuidado(d, pos, ULTIMO, lance(pos, c.lance)), c.falha)
            << c.lance << " " << c.longe << " " << c.xeque << " " << c.perto;
    }
}

TEST(Descuido, ChanceDoNivel) {
    // Over many searches (seeds) a reply is missed about as often as the level says, and the
    // same seed always misses the same replies.
    const Posicao pos = posicao();
    const Lance far = lance(pos, "b2e5"), perto = lance(pos, "e4d5");
    for (int permil : {100, 400, 700}) {
        int falhas = 0, falhas_perto = 0;
        const int N = 4000;
        for (int s = 0; s < N; s++) {
            const Descuido d = descuido_de(permil, 0x9E3779B97F4A7C15ULL * (s + 1));
            const bool f = descuidado(d, pos, ULTIMO, far);
            EXPECT_EQ(descuidado(d, pos, ULTIMO, far), f);
            falhas += f;
            falhas_perto += descuidado(d, pos, ULTIMO, perto);
        }
        EXPECT_NEAR(double(falhas) / N, permil / 1000.0, 0.03) << permil;
        // A capture next to the last move is missed far less often, and only at the bottom.
        EXPECT_LT(falhas_perto, falhas / 3) << permil;
        if (permil <= 400) {
            EXPECT_EQ(falhas_perto, 0) << permil;
        }
    }
    // Different searches miss different replies.
    int iguais = 0;
    for (int s = 0; s < 200; s++)
        iguais += descuidado(descuido_de(500, s * 7919 + 1), pos, ULTIMO, far) ==
                  descuidado(descuido_de(500, s * 7919 + 2), pos, ULTIMO, far);
    EXPECT_LT(iguais, 150);
    EXPECT_GT(iguais, 50);
}

TEST(Descuido, ListaFiltrada) {
    const Posicao pos = posicao();
    ListaLances todos;
    todos.n = 0;
    gera_lances(pos, todos, false);
    const Descuido d{true, SEMPRE, SEMPRE, 0, 99};

    // The replies missed go, the others stay in their order.
    ListaLances l = todos;
    descuida(d, pos, ULTIMO, l, false);
    int j = 0;
    for (int i = 0; i < todos.n; i++) {
        const Lance m = todos.lances[i];
        if (descuidado(d, pos, ULTIMO, m)) continue;
        ASSERT_LT(j, l.n);
        EXPECT_EQ(l.lances[j++], m);
    }
    EXPECT_EQ(j, l.n);
    EXPECT_FALSE(na_lista(l, lance(pos, "b2e5")));
    EXPECT_FALSE(na_lista(l, lance(pos, "a1a8")));
    EXPECT_TRUE(na_lista(l, lance(pos, "e4d5")));
    EXPECT_LT(l.n, todos.n);

    // After a null move there is no last move to look near: nothing is missed.
    l = todos;
    descuida(d, pos, 0, l, false);
    EXPECT_EQ(l.n, todos.n);

    // A list of all moves that would lose every one is kept whole (no false mate or
    // stalemate); a list of captures may lose them all.
    ListaLances perdidos;
    perdidos.n = 0;
    perdidos.lances[perdidos.n++] = lance(pos, "b2e5");
    perdidos.lances[perdidos.n++] = lance(pos, "d1d5");
    ListaLances capturas = perdidos;
    descuida(d, pos, ULTIMO, perdidos, false);
    EXPECT_EQ(perdidos.n, 2);
    descuida(d, pos, ULTIMO, capturas, true);
    EXPECT_EQ(capturas.n, 0);

    // A level that overlooks nothing has no blind spots at all.
    EXPECT_FALSE(descuido_de(0, 5).ativo);
}

}  // namespace
