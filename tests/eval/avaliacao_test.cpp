#include <gtest/gtest.h>
#include "apoio_eval.h"
#include "board/ataques.h"
#include "eval/avaliacao.h"

namespace {

struct Caso {
    const char* fen;
    int esperado;
};

TEST(Avalia, ValoresConhecidos) {
    const Caso casos[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
        // Kings only: phase 0, T_REI_FINAL e4 (40) against a8 (-50).
        {"k7/8/8/8/4K3/8/8/8 w - - 0 1", 90},
        {"k7/8/8/8/4K3/8/8/8 b - - 0 1", -90},
        // Weighted difference -20 at phase 2: truncates to 0, not -1.
        {"8/8/7N/2n1K1k1/8/8/8/8 w - - 0 1", 0},
        {"8/8/7N/2n1K1k1/8/8/8/8 b - - 0 1", 0},
        // Nine queens: the phase stays 24, so only the middlegame sums count (8050, not 8075).
        {"QQQQQQQQ/Q7/8/8/8/8/8/k6K b - - 0 1", -8050},
        // A placement that is its own colour mirror scores 0.
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 0},
    };
    for (const Caso& c : casos) EXPECT_EQ(avalia(pos_de(c.fen)), c.esperado) << c.fen;
}

TEST(Avalia, FaseLimitadaA24) {
    EXPECT_EQ(fase(pos_de("QQQQQQQQ/Q7/8/8/8/8/8/k6K b - - 0 1")), 24);
    EXPECT_EQ(fase(pos_de("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")), 24);
    EXPECT_EQ(fase(pos_de("4k3/8/8/8/8/8/8/R3K1N1 w - - 0 1")), 3);
    EXPECT_EQ(fase(pos_de("4k3/pppp4/8/8/8/8/PPP5/4K3 w - - 0 1")), 0);
}

TEST(Avalia, SimetriaDeCores) {
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        const std::string fen = POSICOES_VARIADAS[i];
        EXPECT_EQ(avalia(pos_de(fen)), avalia(pos_de(espelha_fen(fen)))) << fen;
    }
}

TEST(Mascaras, ColunasEVizinhas) {
    prepara_avaliacao();
    EXPECT_EQ(coluna_bb[0], 0x0101010101010101ULL);
    EXPECT_EQ(coluna_bb[7], 0x8080808080808080ULL);
    EXPECT_EQ(colunas_vizinhas[0], coluna_bb[1]);
    EXPECT_EQ(colunas_vizinhas[7], coluna_bb[6]);
    EXPECT_EQ(colunas_vizinhas[3], coluna_bb[2] | coluna_bb[4]);
}

TEST(Mascaras, FrentePassadoEZonaRei) {
    prepara_avaliacao();
    for (int f = 0; f < 8; f++) {
        EXPECT_EQ(frente_passado[BRANCAS][56 + f], 0u);
        EXPECT_EQ(frente_passado[PRETAS][f], 0u);
    }
    // e4: files d-f, ranks 5-8 for White; ranks 1-3 for Black.
    EXPECT_EQ(frente_passado[BRANCAS][28], 0x3838383800000000ULL);
    EXPECT_EQ(frente_passado[PRETAS][28], 0x0000000000383838ULL);
    // a2: files a-b only, ranks 3-8.
    EXPECT_EQ(frente_passado[BRANCAS][8], 0x0303030303030000ULL);
    EXPECT_EQ(zona_rei[0], 0x0000000000000303ULL);
    EXPECT_EQ(zona_rei[28], 0x0000003838380000ULL);
    for (int s = 0; s < 64; s++) EXPECT_EQ(zona_rei[s], ataques_rei[s] | bit(s));
}

TEST(Tabelas, Orientacao) {
    // Row 0 is the far rank of the evaluated side; files are never mirrored.
    EXPECT_EQ(entrada_tabela(BRANCAS, 0), 56);   // a1 is White's home rank, file a
    EXPECT_EQ(entrada_tabela(BRANCAS, 63), 7);   // h8
    EXPECT_EQ(entrada_tabela(PRETAS, 0), 0);     // a1 is Black's far rank
    EXPECT_EQ(entrada_tabela(PRETAS, 60), 60);   // e8
    EXPECT_EQ(T_PEAO[entrada_tabela(BRANCAS, 11)], -20);  // d2
    EXPECT_EQ(T_PEAO[entrada_tabela(PRETAS, 51)], -20);   // d7
    EXPECT_EQ(T_REI[entrada_tabela(BRANCAS, 6)], 30);     // g1
    EXPECT_EQ(T_REI[entrada_tabela(PRETAS, 62)], 30);     // g8
    // The queen table is not left-right symmetric: row 4 is 0 at a and -5 at h.
    EXPECT_EQ(T_DAMA[entrada_tabela(BRANCAS, 24)], 0);    // a4
    EXPECT_EQ(T_DAMA[entrada_tabela(BRANCAS, 31)], -5);   // h4
    EXPECT_EQ(T_DAMA[entrada_tabela(PRETAS, 32)], 0);     // a5 for Black is row 4
    EXPECT_EQ(T_DAMA[entrada_tabela(PRETAS, 39)], -5);    // h5
}

}  // namespace
