/*
 * Feeds the text of "position" commands to the handler and checks the board it leaves against the
 * global game record: the key history, its length, the accepted move text and the
 * started-from-startpos flag. Boards are passed by value but the record is shared, so it has to be
 * checked before another command can rewrite it. Each test calls garante_inicio before it touches
 * a position. One test also drives the engine through Motor with protocol text.
 */
#include <gtest/gtest.h>
#include <sstream>
#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "inicio.h"
#include "motor.h"
#include "uci/comandos.h"
#include "uci/jogo.h"

namespace {

// Takes the words after "position". The board is copied in and returned, so a caller can still
// compare the old one.
Posicao comando(Posicao pos, const std::string& resto) {
    std::istringstream in(resto);
    trata_position(pos, in);
    return pos;
}

Posicao de_fen(const char* fen) {
    Posicao p;
    le_fen(p, fen);
    return p;
}

TEST(Position, InicioSemLances) {
    garante_inicio();
    // Starting from a different board shows that startpos replaces it.
    Posicao p = comando(de_fen("8/8/8/8/8/8/8/K1k5 w - - 0 1"), "startpos");
    EXPECT_EQ(p.chave(), de_fen(FEN_INICIAL.c_str()).chave());
    EXPECT_EQ(n_historico, 0);
    EXPECT_EQ(lances_jogo, "");
    EXPECT_TRUE(jogo_desde_inicio);
}

TEST(Position, HistoricoELances) {
    garante_inicio();
    Posicao p = comando(Posicao{}, "startpos moves e2e4 e7e5 g1f3");
    EXPECT_EQ(n_historico, 3);
    EXPECT_EQ(lances_jogo, "e2e4 e7e5 g1f3");
    // Entry 0 holds the starting key and entry k the key after move k, so three moves fill entries
    // 0 to 3.
    EXPECT_EQ(historico_jogo[3], p.chave());
    EXPECT_EQ(historico_jogo[0], de_fen(FEN_INICIAL.c_str()).chave());
    // The list is replayed from the start, not appended to p, so the last key lands in entry 2 and
    // not 5.
    Posicao q = comando(p, "startpos moves e2e4 e7e5");
    EXPECT_EQ(historico_jogo[2], q.chave());
}

TEST(Position, ParaNoPrimeiroLanceInvalido) {
    garante_inicio();
    Posicao p = comando(Posicao{}, "startpos moves e2e4 e7e9 g1f3");
    EXPECT_EQ(n_historico, 1);
    EXPECT_EQ(lances_jogo, "e2e4");
    EXPECT_EQ(p.vez, 1);
}

TEST(Position, RepeticaoNoHistorico) {
    garante_inicio();
    comando(Posicao{}, "startpos moves g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(n_historico, 4);
    EXPECT_EQ(historico_jogo[4], historico_jogo[0]);
}

TEST(Position, JogoLongoGuardaAteAoLimite) {
    garante_inicio();
    // Knights out and back: every fourth move returns to the start, far past the record's length.
    std::string lances = "startpos moves";
    for (int i = 0; i < MAX_LANCES_JOGO / 4 + 10; i++) lances += " g1f3 g8f6 f3g1 f6g8";
    const Posicao p = comando(Posicao{}, lances);
    EXPECT_EQ(n_historico, MAX_LANCES_JOGO);
    EXPECT_EQ(p.chave(), de_fen(FEN_INICIAL.c_str()).chave());
    // The last recorded key is the position after move MAX_LANCES_JOGO (a multiple of 4 plus 3).
    EXPECT_EQ(historico_jogo[MAX_LANCES_JOGO], historico_jogo[3]);
    EXPECT_NE(historico_jogo[MAX_LANCES_JOGO], historico_jogo[0]);

    // A search after the full record still has room for its path (the sanitizers watch the writes).
    Motor m;
    // Cutting the five characters of " f6g8" drops the last move, so the search starts with the
    // black knight still on f6.
    m.envia("position " + lances.substr(0, lances.size() - 5));
    m.envia("go depth 6");
    const auto linhas = m.ate("bestmove ");
    bool prof6 = false;
    // rfind with position 0 tests only the prefix; the space after 6 keeps depths such as 60 from
    // matching.
    for (const auto& l : linhas) prof6 = prof6 || l.rfind("info depth 6 ", 0) == 0;
    EXPECT_TRUE(prof6);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back().rfind("bestmove ", 0), 0u) << linhas.back();
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(), 0);
}

TEST(Position, RoqueNasDuasNotacoesGuardadoComoRecebido) {
    garante_inicio();
    for (bool modo : {false, true}) {
        CHESS960 = modo;
        for (const char* t : {"e1h1", "e1g1"}) {
            // Both spellings, king to rook square and king to g1, must end with the king on index
            // 6 and the rook on 5.
            Posicao p = comando(Posicao{}, std::string("fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves ") + t);
            EXPECT_EQ(lances_jogo, t);
            EXPECT_EQ(p.tabuleiro[6], REI);
            EXPECT_EQ(p.tabuleiro[5], TORRE);
        }
    }
    // The flag is global and outlives this test. EXPECT lets the loop carry on after a failure, so
    // the reset is still reached.
    CHESS960 = false;
}

TEST(Position, FenComPalavrasExtras) {
    garante_inicio();
    Posicao p = comando(Posicao{}, "fen 8/8/8/8/8/8/8/K1k5 w - - 0 1 lixo mais moves a1a2");
    EXPECT_FALSE(jogo_desde_inicio);
    EXPECT_EQ(lances_jogo, "a1a2");
    EXPECT_EQ(p.tabuleiro[8], REI);
}

TEST(Position, PrimeiraPalavraDesconhecidaMantemTabuleiro) {
    garante_inicio();
    Posicao antes = comando(Posicao{}, "startpos moves e2e4");
    // The board and history length stay as they were, but the move text is cleared and d2d4 is not
    // played.
    Posicao p = comando(antes, "inicio moves d2d4");
    EXPECT_EQ(p.chave(), antes.chave());
    EXPECT_EQ(lances_jogo, "");
    EXPECT_FALSE(jogo_desde_inicio);
    EXPECT_EQ(n_historico, 1);
}

// A FEN that the engine cannot play from is refused: the previous position and history stay.
TEST(Position, FenInutilizavelMantemPosicaoAnterior) {
    garante_inicio();
    const char* maus[] = {
        "fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "fen k7/8/8/8/8/8/8/KK6 w - - 0 1",
        "fen QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/K6k w - - 0 1",
        "fen k6R/8/8/8/8/8/8/K7 w - - 0 1",
        "fen rnbqkbnr",
        "fen",
    };
    for (const char* m : maus) {
        // Replaying a good game for each case resets the shared record, so one refused FEN cannot
        // hide the effect of the next.
        Posicao antes = comando(Posicao{}, "startpos moves e2e4 e7e5");
        Posicao p = comando(antes, m);
        EXPECT_EQ(p.chave(), antes.chave()) << m;
        EXPECT_EQ(n_historico, 2) << m;
        EXPECT_FALSE(jogo_desde_inicio) << m;
    }
}

TEST(Position, HistoricoLimitadoA1023) {
    garante_inicio();
    std::string lances = "startpos moves";
    // 300 rounds give 1200 moves. Recording stops at 1023 while the board plays on, and 1200 is a
    // multiple of 4, so it ends at the start.
    for (int i = 0; i < 300; i++) lances += " g1f3 g8f6 f3g1 f6g8";
    Posicao p = comando(Posicao{}, lances);
    EXPECT_EQ(n_historico, 1023);
    EXPECT_EQ(p.chave(), historico_jogo[0]);
}

}  // namespace
