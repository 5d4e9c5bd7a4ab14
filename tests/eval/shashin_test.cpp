/*
 * Checks the style analysis of a root position and the small bonus it gives to child positions.
 * The root analysis leaves its result in globals: five factors in SH_F, their combination in
 * SH_LNS, the clamped coordinate in SH_S and the side to move in SH_COR. The zone name is read
 * from SH_LNS, and the child bonus depends on that stored state, so the root must be analysed, or
 * the globals set by hand, before either is asked for. The measures behind the factors and the
 * root counts are tested on their own.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "apoio_eval.h"
#include "board/ataques.h"
#include "board/lances.h"
#include "eval/shashin.h"
#include "eval/estilo.h"

namespace {

const char* const INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Shashin, PosicaoInicialNaZonaCapablanca) {
    OpcoesPadrao op;
    for (bool shashin : {true, false})
        for (bool s3 : {false, true}) {
            SHASHIN = shashin;
            SH_S3 = s3;
            // Stale non-zero values, so the zeros expected below prove that the analysis writes
            // both globals even for a balanced position.
            SH_LNS = SH_S = 0.5f;
            shashin_raiz(pos_de(INICIAL));
            for (int i = 0; i < 5; i++) EXPECT_EQ(SH_F[i], 0.0f) << i;
            EXPECT_EQ(SH_LNS, 0.0f);
            EXPECT_EQ(SH_S, 0.0f);
            EXPECT_EQ(SH_COR, BRANCAS);
            EXPECT_STREQ(sh_zona_txt(), "Capablanca");
        }
}

TEST(Shashin, LimitesDasZonas) {
    OpcoesPadrao op;
    struct {
        float lns;
        const char* zona;
    } casos[] = {{0.223f, "Capablanca"}, {-0.223f, "Capablanca"}, {0.0f, "Capablanca"}, {0.2231f, "Tal"},
                 {-0.2231f, "Petrosian"}, {3.0f, "Tal"},         {-3.0f, "Petrosian"}};
    for (auto& c : casos) {
        // Set by hand, without an analysis, because the zone name depends on this value: 0.223 is
        // still the middle zone, 0.2231 is past it, and the limits mirror for negative values.
        SH_LNS = c.lns;
        EXPECT_STREQ(sh_zona_txt(), c.zona) << c.lns;
    }
}

TEST(Shashin, CoordenadaDeEstilo) {
    // The coordinate is the input divided by 0.56 and clamped to [-1, 1]: 0.28 / 0.56 = 0.5, while
    // 0.5601 already gives exactly 1.
    EXPECT_NEAR(sh_coordenada(0.28f), 0.5f, 1e-6);
    EXPECT_NEAR(sh_coordenada(-0.28f), -0.5f, 1e-6);
    EXPECT_EQ(sh_coordenada(0.0f), 0.0f);
    EXPECT_NEAR(sh_coordenada(0.56f), 1.0f, 1e-6);
    EXPECT_EQ(sh_coordenada(0.5601f), 1.0f);
    EXPECT_EQ(sh_coordenada(7.0f), 1.0f);
    EXPECT_EQ(sh_coordenada(-0.5601f), -1.0f);
    EXPECT_EQ(sh_coordenada(-7.0f), -1.0f);
}

// A root, two switches and the expected globals. In the rows with s3 off, lns is 0.3 f0 - 0.2 f1 +
// 0.3 f2 + 0.1 f3 - 0.1 f4; the first gives 0.1184 + 0.0376 - 0.0095 = 0.1465. Then s is lns /
// 0.56, here 0.2616, clamped to 1 in size, as in the two endgames. Switching s3 on changes lns but
// not the factors.
struct CasoRaiz {
    const char* fen;
    bool shashin, s3;
    float f[5], lns, s;
    const char* zona;
};

TEST(Shashin, AnaliseDaRaiz) {
    OpcoesPadrao op;
    const char* ITALIANA = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
    const CasoRaiz casos[] = {
        {ITALIANA, true, false, {0.394654214f, 0, 0.125363231f, 0, 0.0950080156f}, 0.146504447f, 0.261615068f,
         "Capablanca"},
        // Without the Kelto measures the king-safety factor is that of the root analysis itself.
        {ITALIANA, false, false, {0.394654214f, 0, -0.904256284f, 0, 0.0950080156f}, -0.162381425f,
         -0.289966822f, "Capablanca"},
        {ITALIANA, true, true, {0.394654214f, 0, 0.125363231f, 0, 0.0950080156f}, 0.195006549f, 0.348225981f,
         "Capablanca"},
        {"3rr1k1/pp3ppp/2p5/8/2P1n3/1P2B3/P4PPP/3RR1K1 b - - 3 21", true, false,
         {0.0540672466f, -0.0033057672f, 0.980829298f, 0.287682027f, 0}, 0.339898318f, 0.60696125f, "Tal"},
        {"r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 w - - 0 8", true, false,
         {-0.461345524f, 0, -0.980829239f, 0, -0.144760922f}, -0.418176323f, -0.746743441f, "Petrosian"},
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", true, false, {-0.998528838f, -0.11232917f, -1.43109918f, 0, 0},
         -0.706422508f, -1.0f, "Petrosian"},
        {"8/8/8/8/5k2/8/4K3/4R3 w - - 0 1", true, false, {0.510825574f, 0.374693483f, 1.72284973f, 0, -0.903303504f},
         0.685494304f, 1.0f, "Tal"},
    };
    for (const CasoRaiz& c : casos) {
        // The reset comes before the row's switches, which it would otherwise overwrite.
        repoe_opcoes();
        SHASHIN = c.shashin;
        SH_S3 = c.s3;
        const Posicao p = pos_de(c.fen);
        shashin_raiz(p);
        EXPECT_EQ(SH_COR, p.vez);
        for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(SH_F[i], c.f[i]) << c.fen << " factor " << i;
        EXPECT_FLOAT_EQ(SH_LNS, c.lns) << c.fen;
        EXPECT_FLOAT_EQ(SH_S, c.s) << c.fen;
        EXPECT_STREQ(sh_zona_txt(), c.zona) << c.fen;
    }
}

TEST(Shashin, DadosDaPosicaoInicial) {
    OpcoesPadrao op;
    const Posicao p = pos_de(INICIAL);
    const u64 pb = sh_ataques(p, BRANCAS), pp = sh_ataques(p, PRETAS);
    // Ranks 2 and 3 less the corners a1, h1: every White piece but the rooks is guarded or a target.
    EXPECT_EQ(pb, 0x0000000000FFFF7EULL);
    EXPECT_EQ(pp, 0x7EFFFF0000000000ULL);
    for (int cor : {BRANCAS, PRETAS}) {
        DadosSH d;
        // Own attacks go first and the opponent's second; White is colour 0, so the two conditions
        // swap the sets for Black.
        sh_dados(p, cor, cor ? pp : pb, cor ? pb : pp, d);
        // 16 pawn moves and 4 knight moves.
        EXPECT_EQ(d.mobilidade, 20.0f);
        EXPECT_EQ(d.seguranca_rei, 11.0f / 3.0f);  // (5 covered + 3 shield + 0 free + 3) / 3
        EXPECT_EQ(d.material_banda, 1.0f);
        EXPECT_EQ(d.densidade, 9.0f / 16.0f);           // 8 pawns and the king in 8 files x 2 ranks
        EXPECT_EQ(d.avanco, (24.0f + 0.1f) / 17.0f);     // ranks 1 and 2 count 1 and 2
    }
}

TEST(Shashin, DadosComXequeDuplo) {
    OpcoesPadrao op;
    // Checked by the rook a1 and the knight f3: only the king moves, to e2 and f2 (f1 stays on the
    // rook's line once the king has left e1).
    const Posicao p = pos_de("4k3/8/8/1N5B/8/5n2/8/r3K3 w - - 0 1");
    EXPECT_EQ(sh_lances(p, BRANCAS), 2);
    DadosSH d;
    sh_dados(p, BRANCAS, sh_ataques(p, BRANCAS), sh_ataques(p, PRETAS), d);
    EXPECT_EQ(d.mobilidade, 2.0f);
}

TEST(Shashin, LancesComCravadasEXeques) {
    OpcoesPadrao op;
    // Both colours are counted on the same position, whoever is to move. In the first row the
    // pinned rook keeps its file, e3 to e6 and the capture on e7, which with 4 king moves makes 9;
    // in the second the pinned knight has none, leaving the king's 4.
    struct {
        const char* fen;
        int brancas, pretas;
    } casos[] = {
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", 9, 9},
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 4, 16},
        // Counted for whoever is in check, to move or not: the knight b8 cannot block.
        {"1n2k3/8/8/8/8/8/8/4RK2 w - - 0 1", 15, 4},
        // A pinned pawn pushes along its file; one on a diagonal pin may take the pinner.
        {"4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1", 6, 16},
        {"4k3/8/8/8/8/2b5/3P4/4K3 w - - 0 1", 5, 15},
        // Promotions count once: a7-a8 is one move.
        {"8/P7/8/8/8/8/7k/K7 w - - 0 1", 4, 5},
    };
    for (auto& c : casos) {
        const Posicao p = pos_de(c.fen);
        EXPECT_EQ(sh_lances(p, BRANCAS), c.brancas) << c.fen;
        EXPECT_EQ(sh_lances(p, PRETAS), c.pretas) << c.fen;
    }
}

TEST(Shashin, Nivel1) {
    OpcoesPadrao op;
    struct {
        const char* filho;
        int cor;
        float s;
        int n1m, razao1, forma, esperado;
    } casos[] = {
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 5 4", 0, 0.26f, 1, 10, 0, 1},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 5 4", 0, 0.26f, 30, 10, 0, 16},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 5 4", 0, -0.7f, 20, 200, 1, -30},
        {"r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 b - - 0 8", 0, -0.75f, 10, 10, 0, -14},
        {"r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 b - - 0 8", 1, 0.5f, 10, 10, 0, 14},
        {"4k3/4r3/8/8/8/8/4B3/4K3 b - - 0 1", 0, -1.0f, 30, 10, 0, -30},
    };
    for (auto& c : casos) {
        repoe_opcoes();
        SH_COR = c.cor;
        // The coordinate and its colour come from the row, not from an analysis, and the same
        // position serves as root and child in the call below.
        SH_S = c.s;
        SH_N1M = c.n1m;
        SH_RAZAO1 = c.razao1;
        LOG_FORMA = c.forma;
        const Posicao f = pos_de(c.filho);
        EXPECT_EQ(sh_nivel1(f, f), c.esperado) << c.filho;
    }
}

TEST(Shashin, Nivel1LimitadoEZeroSemPeso) {
    OpcoesPadrao op;
    int maior = 0;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        const Posicao raiz = pos_de(POSICOES_VARIADAS[i]);
        // Must run before the children are scored, since it sets the colour and coordinate that
        // sh_nivel1 works from.
        shashin_raiz(raiz);
        ListaLances l;
        l.n = 0;
        gera_lances(raiz, l, false);
        for (int j = 0; j < l.n; j++) {
            Posicao filho;
            executa_lance(raiz, filho, l.lances[j]);
            // The generator also yields moves that leave the own king in check; they can be told
            // only once the move is made.
            if (!lance_legal(filho)) continue;
            SH_N1M = 0;
            EXPECT_EQ(sh_nivel1(raiz, filho), 0);
            SH_N1M = 1000;  // beyond the announced range, which the option does not clamp
            const int v = sh_nivel1(raiz, filho);
            EXPECT_LE(std::abs(v), 30);
            maior = std::max(maior, std::abs(v));
        }
        // The next root is analysed with a weight of 1 again, not 1000.
        SH_N1M = 1;
    }
    // Some child must reach the cap, or the bound checked in the loop would prove little.
    EXPECT_EQ(maior, 30);
}

TEST(ContextoRaiz, Contagens) {
    OpcoesPadrao op;
    contexto_raiz(pos_de("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5"));
    EXPECT_EQ(COR_MOTOR, PRETAS);
    // Files and ranks count from 0, so e1 is (4, 0) and e8 is (4, 7). The piece counts leave out
    // the king: 15 with pawns, 7 without. The material sum leaves out pawns too: 64 + 66 + 100 +
    // 90 = 320.
    EXPECT_EQ(QuarnEval::p_x_Rb, 4);
    EXPECT_EQ(QuarnEval::p_y_Rb, 0);
    EXPECT_EQ(QuarnEval::p_x_Rp, 4);
    EXPECT_EQ(QuarnEval::p_y_Rp, 7);
    EXPECT_EQ(QuarnEval::npecasb, 15);
    EXPECT_EQ(QuarnEval::npecasp, 15);
    EXPECT_EQ(QuarnEval::npecasbdp, 7);
    EXPECT_EQ(QuarnEval::npecaspdp, 7);
    EXPECT_EQ(QuarnEval::materialmaiorb, 2 * 32 + 2 * 33 + 2 * 50 + 90.0f);
    EXPECT_EQ(QuarnEval::materialmaiorp, 2 * 32 + 2 * 33 + 2 * 50 + 90.0f);

    // A second call with far fewer pieces shows that the counts start afresh: a running total
    // would not give Black 0.
    contexto_raiz(pos_de("8/5k2/8/8/8/8/2K5/3Q4 w - - 0 1"));
    EXPECT_EQ(COR_MOTOR, BRANCAS);
    EXPECT_EQ(QuarnEval::p_x_Rb, 2);
    EXPECT_EQ(QuarnEval::p_y_Rb, 1);
    EXPECT_EQ(QuarnEval::p_x_Rp, 5);
    EXPECT_EQ(QuarnEval::p_y_Rp, 6);
    EXPECT_EQ(QuarnEval::npecasb, 1);
    EXPECT_EQ(QuarnEval::npecasp, 0);
    EXPECT_EQ(QuarnEval::npecasbdp, 1);
    EXPECT_EQ(QuarnEval::npecaspdp, 0);
    EXPECT_EQ(QuarnEval::materialmaiorb, 90.0f);
    EXPECT_EQ(QuarnEval::materialmaiorp, 0.0f);
}

}  // namespace
