/*
 * Checks how a position is read from FEN text, judged usable, printed and turned into move text,
 * and then how exchanges on one square are valued. Several tests loop over a table of cases, read
 * each one into a fresh Posicao and compare the outcome with the row. Exchange values are checked
 * against fixed numbers and against a slower calculation along random games. Each test calls
 * garante_inicio before it touches a position, and the one that changes the global CHESS960 leaves
 * it false.
 */
#include <gtest/gtest.h>
#include "board/fen.h"
#include "board/lances.h"
#include "board/see.h"
#include "captura.h"
#include "inicio.h"

namespace {

struct CasoFen {
    const char* fen;
    // Expected return of le_fen. Rows with false still fill the other fields, since a failed read
    // must leave the defaults: no rights, no en passant square, clock 0 and move 1.
    bool lido;
    // Rook squares in the order white king side, white queen side, black king side, black queen
    // side, with -1 for no right. Squares count along each rank from a1 = 0, so h1 is 7, a8 is 56
    // and d6 is 5 * 8 + 3 = 43.
    int roque[4];
    int ep;
    int regra50, num_lance;
};

const CasoFen FENS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, {7, 0, 63, 56}, -1, 0, 1},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", true, {7, 0, 63, 56}, -1, 0, 1},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true, {7, 0, 63, 56}, -1, 0, 1},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", true, {-1, -1, -1, -1}, -1, 0, 1},
    // Chess960: king d1 between rooks b1 and g1.
    {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQ - 3 20", true, {6, 1, -1, -1}, -1, 3, 20},
    // Two king-side rooks: "K" takes the outermost.
    {"4k3/8/8/8/8/8/8/4KR1R w K - 0 1", true, {7, -1, -1, -1}, -1, 0, 1},
    // King off its home rank: letters ignored; a letter naming no rook too.
    {"4k3/8/8/8/8/8/4K3/R6R w KQ - 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    {"4k3/8/8/8/8/8/8/4K3 w KQkqC - 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    // En passant kept only where a double push has just happened.
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true, {-1, -1, -1, -1}, 43, 0, 1},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - z9 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6x 0 1", true, {-1, -1, -1, -1}, -1, 0, 1},
    // Bad placement character: stops, nothing of the other fields applied.
    {"4k3/8/8/8/8/8/8/4X3 b KQ - 5 9", false, {-1, -1, -1, -1}, -1, 0, 1},
    {"rnbqkbnr", false, {-1, -1, -1, -1}, -1, 0, 1},
    {"", false, {-1, -1, -1, -1}, -1, 0, 1},
    {"9/9/9/9/9/9/9/9/9/9 w - - 0 1", false, {-1, -1, -1, -1}, -1, 0, 1},
};

TEST(Fen, Campos) {
    garante_inicio();
    for (const auto& c : FENS) {
        Posicao p;
        EXPECT_EQ(le_fen(p, c.fen), c.lido) << c.fen;
        for (int i = 0; i < 4; i++) EXPECT_EQ(p.roque[i], c.roque[i]) << c.fen << " right " << i;
        EXPECT_EQ(p.ep, c.ep) << c.fen;
        EXPECT_EQ(p.regra50, c.regra50) << c.fen;
        EXPECT_EQ(p.num_lance, c.num_lance) << c.fen;
        EXPECT_EQ(p.rocou[0] | p.rocou[1], 0);
    }
}

TEST(Fen, MenosDeDoisCamposDeixaTabuleiroVazio) {
    garante_inicio();
    Posicao p;
    // The placement is complete here, so it is the missing side to move that must keep the pieces
    // off the board.
    EXPECT_FALSE(le_fen(p, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
    EXPECT_EQ(p.ocupacao[0] | p.ocupacao[1], 0u);
    EXPECT_EQ(p.vez, 0);
}

// Counters far beyond any game: playing a move must neither wrap them nor lose the draw claim.
TEST(Fen, ContadoresEnormesNaoTransbordam) {
    garante_inicio();
    // 2147483647 is the largest 32-bit signed int, and 99999999999 does not fit in one. With only
    // kings and a rook and nothing to capture, no move can reset the clock, so the lower bounds
    // below hold for each child.
    const char* casos[] = {
        "4k3/8/8/8/8/8/8/4K3 b - - 2147483647 2147483647",
        "4k3/8/8/8/8/8/8/R3K3 w Q - 2147483647 2147483647",
        "4k3/8/8/8/8/8/8/4K3 b - - 99999999999 5",
    };
    for (const char* fen : casos) {
        Posicao p, filho;
        ASSERT_TRUE(le_fen(p, fen)) << fen;
        ListaLances l;
        l.n = 0;
        gera_lances(p, l, false);
        ASSERT_GT(l.n, 0) << fen;
        for (int i = 0; i < l.n; i++) {
            executa_lance(p, filho, l.lances[i]);
            // 100 half-moves is where the fifty-move draw can be claimed. The two checks after
            // this one accept an equal count, so a counter that stops at a ceiling passes, while
            // one that wraps to a negative number fails.
            EXPECT_GE(filho.regra50, 100) << fen;
            EXPECT_GE(filho.regra50, p.regra50) << fen;
            EXPECT_GE(filho.num_lance, p.num_lance) << fen;
        }
    }
}

struct CasoUtil {
    const char* fen;
    bool utilizavel;
    const char* porque;
};

const CasoUtil UTEIS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, "start"},
    {"8/8/8/8/8/8/8/K1k5 w - - 0 1", true, "bare kings"},
    {"8/8/8/8/8/8/8/K7 w - - 0 1", false, "no black king"},
    {"k7/8/8/8/8/8/8/KK6 w - - 0 1", false, "two white kings"},
    {"k7/8/8/8/8/8/8/8 w - - 0 1", false, "no white king"},
    {"k7/P7/8/8/8/8/8/K6P w - - 0 1", false, "pawn on the first rank"},
    {"kP6/8/8/8/8/8/8/K7 w - - 0 1", false, "pawn on the last rank"},
    {"k6R/8/8/8/8/8/8/K7 w - - 0 1", false, "black, not to move, is in check"},
    {"k7/8/8/8/8/8/8/K6r w - - 0 1", true, "white to move in check is fine"},
    {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/K6k w - - 0 1", false, "sixteen queens"},
    {"k7/pppppppp/p7/8/8/8/8/K7 w - - 0 1", false, "nine pawns"},
    {"k7/8/8/8/8/8/8/KQQQ4 w - - 0 1", true, "three queens from two promotions"},
    {"4k3/8/8/8/8/8/8/4K3 w - - -3 1", false, "negative halfmove clock"},
};

TEST(Fen, PosicoesUtilizaveis) {
    garante_inicio();
    for (const auto& c : UTEIS) {
        Posicao p;
        le_fen(p, c.fen);
        EXPECT_EQ(posicao_utilizavel(p), c.utilizavel) << c.porque;
    }
}

TEST(Fen, TextoDeCasaELance) {
    garante_inicio();
    EXPECT_EQ(casa_txt(0), "a1");
    EXPECT_EQ(casa_txt(63), "h8");
    Posicao p;
    le_fen(p, "4k3/P7/8/8/8/8/8/4K2R w K - 0 1");
    // Castling is stored as the king moving onto its own rook: 4 to 7 is e1 to h1. Standard text
    // names the king's final square, g1, and Chess960 text names the rook's.
    const unsigned roque = faz_lance(4, 7, LANCE_ROQUE);
    CHESS960 = false;
    EXPECT_EQ(lance_txt(p, roque), "e1g1");
    EXPECT_EQ(lance_txt(p, faz_lance(4, 0, LANCE_ROQUE)), "e1c1");
    CHESS960 = true;
    EXPECT_EQ(lance_txt(p, roque), "e1h1");
    CHESS960 = false;
    EXPECT_EQ(lance_txt(p, faz_lance(48, 56, LANCE_PROMOCAO, 0)), "a7a8n");
}

TEST(Fen, Mostra) {
    garante_inicio();
    Posicao p;
    le_fen(p, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    auto linhas = captura_saida([&] { mostra(p); });
    const std::vector<std::string> esperado = {
        " 8  r n b q k b n r", " 7  p p p p p p p p", " 6  . . . . . . . .", " 5  . . . . . . . .",
        " 4  . . . . . . . .", " 3  . . . . . . . .", " 2  P P P P P P P P", " 1  R N B Q K B N R",
        "    a b c d e f g h", " Vez: brancas   En passant: -   Roque: Bh1 Ba1 Ph8 Pa8"};
    EXPECT_EQ(linhas, esperado);
    le_fen(p, "r3k3/8/8/8/4P3/8/8/4K3 b q e3 0 1");
    linhas = captura_saida([&] { mostra(p); });
    // Eight ranks, the file letters and the status line make ten; index 9 is read only once that
    // is known.
    ASSERT_EQ(linhas.size(), 10u);
    EXPECT_EQ(linhas[9], " Vez: pretas   En passant: e3   Roque: Pa8");
}

struct CasoSee {
    const char* fen;
    const char* lance;
    int valor;
};

// Queen takes pawn on d5 wins 100 and loses the queen to e6 for 900, which gives -800. On d2d5 a
// rook wins a rook, is taken by the bishop, and the queen takes back: 500 - 500 + 330 = 330.
const CasoSee SEES[] = {
    {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 320},
    {"4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -800},
    {"4k3/8/2b5/3r4/8/8/3R4/3QK3 w - - 0 1", "d2d5", 330},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
    {"7k/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 800},
    {"1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", -100},
    {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 1300},
    {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0},
    {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a1a7", 0},
    {"4k3/8/1p6/8/8/8/8/Q3K3 w - - 0 1", "a1a5", -900},
};

TEST(See, Trocas) {
    garante_inicio();
    for (const auto& c : SEES) {
        Posicao p;
        le_fen(p, c.fen);
        unsigned m = 0;
        ASSERT_TRUE(texto_para_lance(p, c.lance, m)) << c.fen << " " << c.lance;
        EXPECT_EQ(see(p, m), c.valor) << c.fen << " " << c.lance;
    }
}

// The exchange with every slider ray looked at again after each capture: the engine's version
// looks again only along the rays the capturing piece stood on.
int see_recalculando(const Posicao& pos, unsigned lance) {
    static const int VS_REF[6] = {100, 320, 330, 500, 900, 20000};
    const int tipo = lance_tipo(lance);
    if (tipo == LANCE_ROQUE) return 0;
    const int de = lance_de(lance), para = lance_para(lance);
    // The mover leaves the occupancy at once, which opens the line for a slider standing behind
    // it.
    u64 occ = (pos.ocupacao[0] | pos.ocupacao[1]) & ~bit(de);
    // The loop runs at most 32 times and writes one entry ahead, hence 33.
    int ganho[33];
    int no_alvo = pos.tabuleiro[de] % 6;
    ganho[0] = pos.tabuleiro[para] == VAZIO ? 0 : VS_REF[pos.tabuleiro[para] % 6];
    // The pawn taken en passant stands one rank behind the target, so the target looks empty and
    // both the gain and the removal are set here.
    if (tipo == LANCE_EP) {
        ganho[0] = 100;
        occ &= ~bit(pos.vez == 0 ? para - 8 : para + 8);
    }
    if (tipo == LANCE_PROMOCAO) {
        // Choices 0 to 3 become piece types 1 to 4. The pawn is exchanged for the new piece, so a
        // queen adds 900 - 100 = 800, and it is the queen that can be taken next.
        no_alvo = lance_promo(lance) + 1;
        ganho[0] += VS_REF[no_alvo] - 100;
    }
    const u64* bb = pos.bb;
    const u64 diag = bb[BISPO] | bb[DAMA] | bb[6 + BISPO] | bb[6 + DAMA];
    const u64 reta = bb[TORRE] | bb[DAMA] | bb[6 + TORRE] | bb[6 + DAMA];
    // Looks outward from the target: a white pawn attacks it exactly when it stands where a black
    // pawn on the target would attack. The final mask with occ drops the pieces already spent.
    auto atacantes = [&] {
        return ((ataques_peao[1][para] & bb[PEAO]) | (ataques_peao[0][para] & bb[6 + PEAO]) |
                (ataques_cavalo[para] & (bb[CAVALO] | bb[6 + CAVALO])) | (ataques_rei[para] & (bb[REI] | bb[6 + REI])) |
                (ataques_bispo(para, occ) & diag) | (ataques_torre(para, occ) & reta)) &
               occ;
    };
    int lado = pos.vez, i = 0;
    while (i < 32) {
        lado = 1 - lado;
        const u64 meus = atacantes() & pos.ocupacao[lado];
        if (!meus) break;
        int t = PEAO;
        while (!(meus & bb[lado * 6 + t])) t++;
        // The capturer gains the piece now on the square less what the other side had gained so
        // far.
        ganho[i + 1] = VS_REF[no_alvo] - ganho[i];
        i++;
        occ &= ~bit(lsb(meus & bb[lado * 6 + t]));
        no_alvo = t;
    }
    // Working back from the last capture, each side may decline to take when that is better for
    // it. For d1d5 in the table above, ganho is {100, 800}; 800 >= -100, so ganho[0] becomes -800.
    for (int k = i; k >= 1; k--)
        if (ganho[k] >= -ganho[k - 1]) ganho[k - 1] = -ganho[k];
    return ganho[0];
}

// Every capture and promotion along random games from crowded positions, where pieces stand
// behind each other on the target's rays (batteries, x-rays behind pawns and kings); and for
// every move there, the losing test that stops early agrees with the whole exchange.
TEST(See, IgualAoRecalculoDeTodosOsRaios) {
    garante_inicio();
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
        "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N2NP1/PP3PBP/R1BQR1K1 w - - 0 10",
        "3qk3/3r4/3r4/8/3Q4/3R4/3R4/3K4 w - - 0 1",
        "4k3/8/8/3p4/4P3/5B2/6Q1/4K3 w - - 0 1",
        "r1n1k3/1P1P4/8/8/8/8/1p1p4/R1N1K3 w - - 0 1",
    };
    // A fixed seed repeats the same games on each run. It must not be zero, because xorshift would
    // then yield zero for ever.
    std::uint64_t semente = 12345;
    auto aleatorio = [&] {
        semente ^= semente << 13;
        semente ^= semente >> 7;
        semente ^= semente << 17;
        return semente;
    };
    int comparados = 0;
    for (const char* fen : fens)
        for (int jogo = 0; jogo < 60; jogo++) {
            Posicao p;
            ASSERT_TRUE(le_fen(p, fen));
            for (int ply = 0; ply < 40; ply++) {
                ListaLances capturas;
                capturas.n = 0;
                gera_lances(p, capturas, true);
                for (int i = 0; i < capturas.n; i++, comparados++)
                    ASSERT_EQ(see(p, capturas.lances[i]), see_recalculando(p, capturas.lances[i]))
                        << fen << " game " << jogo << " ply " << ply << " move " << capturas.lances[i];
                ListaLances todos;
                todos.n = 0;
                gera_lances(p, todos, false);
                for (int i = 0; i < todos.n; i++)
                    ASSERT_EQ(see_perde(p, todos.lances[i]), see(p, todos.lances[i]) < 0)
                        << fen << " game " << jogo << " ply " << ply << " move " << todos.lances[i];
                Posicao f;
                int legal = -1;
                // Generation can include moves that leave the king attacked, so a random one is
                // made first and tested afterwards. After eight misses the game ends, which also
                // covers mate and stalemate.
                for (int tentativa = 0; tentativa < 8 && legal < 0 && todos.n > 0; tentativa++) {
                    const int k = int(aleatorio() % unsigned(todos.n));
                    executa_lance(p, f, todos.lances[k]);
                    if (lance_legal(f)) legal = k;
                }
                if (legal < 0) break;
                p = f;
            }
        }
    EXPECT_GT(comparados, 10000);  // the games did reach captures
}

TEST(See, MaterialInsuficiente) {
    garante_inicio();
    // Bare kings or a single minor piece on the whole board count as insufficient; a minor on each
    // side, or two knights together, does not.
    const std::pair<const char*, bool> casos[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},   {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", true}, {"4kn2/8/8/8/8/8/8/2B1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/NN2K3 w - - 0 1", false}, {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
    };
    for (auto [fen, esperado] : casos) {
        Posicao p;
        le_fen(p, fen);
        EXPECT_EQ(material_insuficiente(p), esperado) << fen;
    }
}

}  // namespace
