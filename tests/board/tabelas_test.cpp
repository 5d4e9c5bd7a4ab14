/*
 * Checks the precomputed board tables and position keys against independent calculations. Small
 * cases compare attack sets with squares written out by hand, while magic lookups are compared
 * with the slow ray walk on pseudo-random occupancies. The key tests play random legal games and
 * read every position back from FEN text, so the incrementally kept key has a second source. Each
 * test calls garante_inicio first, because the tables and keys are shared globals that must be
 * filled before use.
 */
#include <gtest/gtest.h>
#include <vector>
#include "board/ataques.h"
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"
#include "passeio.h"

namespace {

// Squares count from a1 = 0 along the rank, so "b3" gives 1 + 8 * 2 = 17 and sets bit 17.
u64 casas(std::initializer_list<const char*> nomes) {
    u64 b = 0;
    for (const char* n : nomes) b |= bit((n[0] - 'a') + 8 * (n[1] - '1'));
    return b;
}
int c(const char* n) { return (n[0] - 'a') + 8 * (n[1] - '1'); }

TEST(Tabelas, SaltadoresNasBordas) {
    garante_inicio();
    EXPECT_EQ(ataques_cavalo[c("a1")], casas({"b3", "c2"}));
    EXPECT_EQ(ataques_rei[c("a1")], casas({"a2", "b1", "b2"}));
    EXPECT_EQ(ataques_peao[0][c("a2")], casas({"b3"}));
    EXPECT_EQ(ataques_peao[1][c("h7")], casas({"g6"}));
    for (int s = 0; s < 8; s++) {
        // Squares 56 to 63 are the eighth rank and 0 to 7 the first: a pawn there has no rank
        // ahead, so its attack set must be empty rather than wrap round.
        EXPECT_EQ(ataques_peao[0][56 + s], 0u);
        EXPECT_EQ(ataques_peao[1][s], 0u);
    }
}

TEST(Tabelas, MascarasRelevantes) {
    garante_inicio();
    // The mask leaves out the last square of each ray, as a piece there blocks nothing further.
    // From a1 a rook keeps a2-a7 and b1-g1, 6 + 6 = 12; from d4 it keeps 5 + 5 = 10.
    EXPECT_EQ(popcount(magia_torre[c("a1")].mascara), 12);
    EXPECT_EQ(popcount(magia_torre[c("d4")].mascara), 10);
    EXPECT_EQ(popcount(magia_bispo[c("a1")].mascara), 6);
    EXPECT_EQ(popcount(magia_bispo[c("d4")].mascara), 9);
}

TEST(Tabelas, MagiaIgualAoCalculoLento) {
    garante_inicio();
    u64 estado = 12345;
    auto sorteio = [&] {
        // A xorshift step with a fixed non-zero start, so each run tests the same occupancies.
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        return estado;
    };
    for (int s = 0; s < 64; s++)
        for (int i = 0; i < 3000; i++) {
            // The AND of two draws leaves a bit set about one time in four, roughly 16 occupied
            // squares, which is closer to a real board than 32.
            u64 occ = sorteio() & sorteio();
            ASSERT_EQ(ataques_bispo(s, occ), ataques_deslizantes(s, occ, DX_BISPO, DY_BISPO)) << s;
            ASSERT_EQ(ataques_torre(s, occ), ataques_deslizantes(s, occ, DX_TORRE, DY_TORRE)) << s;
        }
}

TEST(Tabelas, Entre) {
    garante_inicio();
    EXPECT_EQ(entre[c("a1")][c("h8")], casas({"b2", "c3", "d4", "e5", "f6", "g7"}));
    // a1 and b3 share no rank, file or diagonal, so nothing lies between them.
    EXPECT_EQ(entre[c("a1")][c("b3")], 0u);
    EXPECT_EQ(entre[c("e1")][c("g1")], casas({"f1"}));
    EXPECT_EQ(entre[c("e4")][c("e4")], 0u);
    EXPECT_EQ(entre[c("h8")][c("a1")], entre[c("a1")][c("h8")]);
}

TEST(Tabelas, ArranqueRepetivel) {
    garante_inicio();
    // A second start-up from the fixed seed finds the same magics and keys.
    std::vector<u64> magias, chaves;
    // These copies must be taken before the tables are filled again below; the XOR folds both
    // magics of a square into one value.
    for (int s = 0; s < 64; s++) magias.push_back(magia_torre[s].magico ^ magia_bispo[s].magico);
    for (int s = 0; s < 64; s++) chaves.push_back(zob_peca[3][s]);
    const u64 vez = zob_vez;
    aleatorio_estado = 0x9E3779B97F4A7C15ULL;
    inicia_tabelas();
    inicia_zobrist();
    for (int s = 0; s < 64; s++) {
        EXPECT_EQ(magias[s], magia_torre[s].magico ^ magia_bispo[s].magico);
        EXPECT_EQ(chaves[s], zob_peca[3][s]);
    }
    EXPECT_EQ(vez, zob_vez);
}

TEST(Chaves, IncrementalIgualAFen) {
    garante_inicio();
    // Random games: the key kept by make-move equals the key of the same position read from FEN.
    const char* inicios[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
    };
    u64 estado = 777;
    for (const char* f : inicios)
        for (int jogo = 0; jogo < 40; jogo++) {
            Posicao p;
            le_fen(p, f);
            for (int ply = 0; ply < 80; ply++) {
                const std::vector<Posicao> legais = filhos_legais(p);
                if (legais.empty()) break;
                // The low bits of this kind of generator repeat quickly, so the next line picks
                // the move from the high bits.
                estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
                p = legais[(estado >> 33) % legais.size()];
                // Rebuild from scratch: FEN text with Chess960 letters keeps every right.
                std::string fen;
                for (int r = 7; r >= 0; r--) {
                    int vazias = 0;
                    for (int col = 0; col < 8; col++) {
                        int pc = p.tabuleiro[col + 8 * r];
                        if (pc == VAZIO) { vazias++; continue; }
                        if (vazias) fen += char('0' + vazias);
                        vazias = 0;
                        fen += LETRAS_PECAS[pc];
                    }
                    if (vazias) fen += char('0' + vazias);
                    if (r) fen += '/';
                }
                fen += p.vez ? " b " : " w ";
                std::string roque;
                // Each right holds the rook's square, or a negative number when lost. The low
                // three bits give its file: 7 (h1) becomes 'H', and 63 (h8) at index 2 or 3
                // becomes 'h'.
                for (int i = 0; i < 4; i++)
                    if (p.roque[i] >= 0) roque += char((i < 2 ? 'A' : 'a') + (p.roque[i] & 7));
                fen += roque.empty() ? "-" : roque;
                fen += ' ';
                fen += p.ep >= 0 ? casa_txt(p.ep) : std::string("-");
                Posicao q;
                ASSERT_TRUE(le_fen(q, fen));
                ASSERT_EQ(q.chave_pecas, p.chave_pecas) << fen;
                ASSERT_EQ(q.chave(), p.chave()) << fen;
                ASSERT_EQ(p.rocou[0], 0);
                ASSERT_EQ(p.rocou[1], 0);
            }
        }
}

TEST(Chaves, EnPassantERoqueMudamAChave) {
    garante_inicio();
    Posicao a, b;
    le_fen(a, "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    le_fen(b, "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // e3 is 4 + 8 * 2 = 20. The black pawn on d4 can capture there, so the en passant square
    // matters to the key.
    EXPECT_EQ(a.ep, 20);
    EXPECT_NE(a.chave(), b.chave());
    // A right on h1 and one on f1 (Chess960) are different keys.
    Posicao h, f;
    le_fen(h, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    le_fen(f, "4k3/8/8/8/8/8/8/4KR1R w F - 0 1");
    EXPECT_EQ(h.roque[0], 7);
    EXPECT_EQ(f.roque[0], 5);
    // Compared in the key table itself, since the two positions also differ in where the rook
    // stands.
    EXPECT_NE(zob_roque[7], zob_roque[5]);
}

}  // namespace
