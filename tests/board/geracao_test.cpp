/*
 * Pins down which moves are generated and in what order, what making a move changes, and which
 * move texts are accepted. The helpers turn a FEN into generated moves and those into one string,
 * so a changed order fails just like a missing move. Castling is checked in both notations through
 * the global CHESS960, which must be set before moves are turned into text and is put back to
 * false by the tests that change it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"

namespace {

// Returns the moves in generation order, with no legality filter, written in the notation CHESS960
// selects at the time of the call.
std::vector<std::string> textos(const char* fen, bool so_capturas) {
    garante_inicio();
    Posicao p;
    le_fen(p, fen);
    ListaLances l;
    l.n = 0;
    gera_lances(p, l, so_capturas);
    std::vector<std::string> r;
    for (int i = 0; i < l.n; i++) r.push_back(lance_txt(p, l.lances[i]));
    return r;
}

std::string junta(const std::vector<std::string>& v) {
    std::string s;
    for (auto& t : v) {
        if (!s.empty()) s += ' ';
        s += t;
    }
    return s;
}

TEST(Geracao, OrdemNaPosicaoInicial) {
    EXPECT_EQ(junta(textos("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false)),
              "a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4 "
              "b1a3 b1c3 g1f3 g1h3");
    EXPECT_TRUE(textos("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true).empty());
}

TEST(Geracao, PromocoesNaOrdemDamaTorreBispoCavalo) {
    const char* fen = "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1";
    auto todos = textos(fen, false);
    // Guards the iterator range below. King moves follow the promotions, so only the first twelve
    // entries are compared.
    ASSERT_GE(todos.size(), 12u);
    EXPECT_EQ(junta({todos.begin(), todos.begin() + 12}),
              "b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n b7c8q b7c8r b7c8b b7c8n");
    // Tactical generation keeps only the queen push, then all capture-promotions.
    auto taticos = textos(fen, true);
    EXPECT_EQ(junta(taticos), "b7b8q b7a8q b7a8r b7a8b b7a8n b7c8q b7c8r b7c8b b7c8n");
}

struct CasoRoque {
    const char* fen;
    // A leading "!" means that this one move must be absent, while other castling may still be
    // present.
    const char* lance;  // UCI text in standard notation, "" when castling must be absent
    bool chess960;
    const char* nota;
};

const CasoRoque ROQUES[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", false, "free king side"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", false, "free queen side"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", true, "king takes rook in Chess960 mode"},
    {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq - 0 1", "", false, "king in check"},
    {"r3k2r/8/8/8/5r2/8/8/R3K2R w KQ - 0 1", "!e1g1", false, "crosses an attacked square"},
    {"1k6/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", true, "Chess960 king b1, rook a1"},
    {"1k6/8/8/8/8/8/8/4K1R1 w G - 0 1", "e1g1", true, "king on e1 rook g1"},
};

TEST(Geracao, Roques) {
    for (const auto& c : ROQUES) {
        CHESS960 = c.chess960;
        auto t = textos(c.fen, false);
        std::string l = c.lance;
        bool negado = !l.empty() && l[0] == '!';
        if (negado) l = l.substr(1);
        bool tem = false;
        for (auto& x : t) tem |= x == l;
        // With no text to look for, the list is generated again and searched by move type, which
        // catches castling to either side.
        if (l.empty()) {
            Posicao p;
            le_fen(p, c.fen);
            ListaLances lista;
            lista.n = 0;
            gera_lances(p, lista, false);
            for (int i = 0; i < lista.n; i++) EXPECT_NE(lance_tipo(lista.lances[i]), LANCE_ROQUE) << c.nota;
        } else {
            EXPECT_EQ(tem, !negado) << c.nota;
        }
    }
    CHESS960 = false;
}

TEST(Geracao, RoqueChess960ColocaReiETorre) {
    garante_inicio();
    Posicao p, q;
    le_fen(p, "1k6/8/8/8/8/8/8/RK6 w A - 0 1");
    unsigned m = 0;
    ASSERT_TRUE(texto_para_lance(p, "b1a1", m));
    EXPECT_EQ(lance_tipo(m), LANCE_ROQUE);
    executa_lance(p, q, m);
    // White pieces are stored as the bare type, so REI alone means the white king. From b1 and a1
    // the king lands on c1 (2) and the rook on d1 (3), leaving both starting squares empty.
    EXPECT_EQ(q.tabuleiro[2], REI);
    EXPECT_EQ(q.tabuleiro[3], TORRE);
    EXPECT_EQ(q.tabuleiro[0], VAZIO);
    EXPECT_EQ(q.tabuleiro[1], VAZIO);
    // King already on g1: only f1 must be empty; the king stays, the rook goes to f1.
    le_fen(p, "6k1/8/8/8/8/8/8/6KR w H - 0 1");
    ASSERT_TRUE(texto_para_lance(p, "g1h1", m));
    // The king's start and end squares are the same here, so clearing the start after placing the
    // king would erase it.
    executa_lance(p, q, m);
    EXPECT_EQ(q.tabuleiro[6], REI);
    EXPECT_EQ(q.tabuleiro[5], TORRE);
    EXPECT_EQ(q.tabuleiro[7], VAZIO);
    EXPECT_EQ(q.regra50, 1);  // castling does not reset the clock
}

TEST(Geracao, EfeitosDoLance) {
    garante_inicio();
    Posicao p, q;
    le_fen(p, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    unsigned m = 0;
    ASSERT_TRUE(texto_para_lance(p, "e2e4", m));
    executa_lance(p, q, m);
    // 20 is e3, halfway between e2 (12) and e4 (28).
    EXPECT_EQ(q.ep, 20);  // set even with no black pawn able to take
    EXPECT_EQ(q.regra50, 0);
    ASSERT_TRUE(texto_para_lance(q, "g8f6", m));
    Posicao r;
    executa_lance(q, r, m);
    EXPECT_EQ(r.ep, -1);
    EXPECT_EQ(r.regra50, 1);
    EXPECT_EQ(r.num_lance, 2);
    // A bishop taking the rook on h8 removes black's right stored as h8.
    le_fen(p, "r3k2r/8/8/8/8/8/1B6/4K3 w kq - 0 1");
    ASSERT_TRUE(texto_para_lance(p, "b2h8", m));
    executa_lance(p, q, m);
    // A right is held as its rook's square, so a capture on 63 must clear that entry and leave the
    // one for a8 (56) alone.
    EXPECT_EQ(q.roque[2], -1);
    EXPECT_EQ(q.roque[3], 56);
    EXPECT_EQ(q.regra50, 0);
}

struct CasoTexto {
    const char* fen;
    const char* texto;
    bool valido;
};

// Both castling texts must be accepted in both modes. The promotion letter must be lower case, and
// a move that leaves the king attacked is refused.
const CasoTexto TEXTOS[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", true},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", true},
    {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", false},  // blocked by the king
    {"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", true},
    {"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", false},
    {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1f2", false},  // stays in check... f2 attacked by rook
    {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1e2", true},
    {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1d1", false},
};

TEST(Geracao, TextoParaLance) {
    garante_inicio();
    for (bool modo : {false, true}) {
        CHESS960 = modo;
        for (const auto& c : TEXTOS) {
            Posicao p;
            le_fen(p, c.fen);
            // An arbitrary starting value shows that a refused text leaves the output move
            // untouched.
            unsigned m = 12345;
            EXPECT_EQ(texto_para_lance(p, c.texto, m), c.valido) << c.texto << " 960=" << modo;
            if (!c.valido) {
                EXPECT_EQ(m, 12345u);
            }
        }
    }
    CHESS960 = false;
}

TEST(Geracao, ReiNormalAntesDoRoqueEmChess960) {
    garante_inicio();
    // King f1, rook h1: "f1g1" is the ordinary king move, not the castling text.
    Posicao p;
    le_fen(p, "6k1/8/8/8/8/8/8/5K1R w H - 0 1");
    unsigned m = 0;
    // Castling from here would also bring the king to g1, so the text could fit either move.
    ASSERT_TRUE(texto_para_lance(p, "f1g1", m));
    EXPECT_EQ(lance_tipo(m), LANCE_NORMAL);
}

}  // namespace
