/*
 * Checks the quarn evaluation against values worked out by hand, then against itself on mirrored
 * boards and under extreme style settings. The evaluation keeps its settings, root context and
 * intermediate results in globals, so each measurement follows one order: set the root context,
 * force the engine colour, fill tab2, then scan or combine. Functions ending in _b take White as
 * the engine's side and those ending in _p take Black, which is what the mirror tests compare.
 * Many tests read the globals left by the last call, so a second evaluation in between would
 * change what they see.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/lances.h"
#include "eval/contexto.h"
#include "eval/estilo.h"
#include "quarn/quarn.h"
#include "tests/util/inicio.h"

using namespace QuarnEval;

namespace {

const char* const INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Every test starts from the default style and switches and leaves them so.
class Quarn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        garante_inicio();
        QuarnEval::inicia();
    }
    void SetUp() override { repoe(); }
    // Reset again afterwards: the settings are globals, and a test that leaves early through a
    // failed ASSERT would otherwise hand its values to other suites in the process.
    void TearDown() override { repoe(); }
    static void repoe() {
        EST_AGRES = 1;
        EST_PRX = 1;
        PERSONALIDADE = 0;
        aplica_personalidade('d');
        extradef = true;
        EXTRA_EVAL = true;
        SEM_MOPUP = false;
        roque_v = 3;
    }

    static Posicao pos(const std::string& fen) {
        Posicao p;
        // EXPECT and not ASSERT, because a fatal gtest assertion returns void and cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(le_fen(p, fen)) << fen;
        return p;
    }
    // Root context of `raiz`, then the engine colour forced to `motor`.
    static void raiz(const Posicao& p, int motor) {
        contexto_raiz(p);
        COR_MOTOR = motor;
    }
    // The positional layer alone on p, with p as root.
    static void extra(const Posicao& p, int motor) {
        raiz(p, motor);
        // extra_evall_b and extra_evall_p take no arguments: they read the board from tab2 and the
        // castling marks from roque_b and roque_p, so all of these are loaded first.
        enche_tab2(p);
        roque_b = p.rocou[0];
        roque_p = p.rocou[1];
        if (motor == 0)
            extra_evall_b();
        else
            extra_evall_p();
    }
};

// Ranks reversed and colours swapped.
std::string espelha_fen(const std::string& fen) {
    std::istringstream in(fen);
    // The counters have defaults because a failed extraction at the end of the text leaves the
    // string as it was, so a FEN with four fields still works.
    std::string col, vez, roq, ep, r50 = "0", num = "1";
    in >> col >> vez >> roq >> ep >> r50 >> num;
    std::vector<std::string> filas;
    std::string f;
    for (char c : col) {
        if (c == '/') {
            filas.push_back(f);
            f.clear();
        } else {
            f += std::isalpha(static_cast<unsigned char>(c)) ? char(std::isupper(c) ? std::tolower(c) : std::toupper(c)) : c;
        }
    }
    filas.push_back(f);
    std::string out;
    for (int i = int(filas.size()) - 1; i >= 0; --i) out += filas[i] + (i ? "/" : "");
    for (char& c : roq)
        if (c != '-') c = char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    // The en passant square keeps its file and moves between ranks 3 and 6, so e3 becomes e6.
    if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
    return out + " " + (vez == "w" ? "b" : "w") + " " + roq + " " + ep + " " + r50 + " " + num;
}

Posicao espelha(const Posicao& p) {
    Posicao m;
    // The zero fill empties the bitboards; squares then need VAZIO explicitly, since the loop
    // writes only occupied ones.
    std::memset(&m, 0, sizeof m);
    for (auto& t : m.tabuleiro) t = VAZIO;
    for (int q = 0; q < 64; ++q) {
        const int c = p.tabuleiro[q];
        if (c == VAZIO) continue;
        // Codes 0 to 5 are one colour and 6 to 11 the other, so 2 becomes 8 and back. q ^ 56 turns
        // over the rank and keeps the file: square 12 becomes 52.
        const int mc = c < 6 ? c + 6 : c - 6, mq = q ^ 56;
        m.tabuleiro[mq] = mc;
        m.bb[mc] |= bit(mq);
        m.ocupacao[mc / 6] |= bit(mq);
    }
    m.vez = 1 - p.vez;
    // En passant and castling rights are dropped, so a mirrored board fits only comparisons of
    // values that do not depend on them.
    m.ep = -1;
    for (auto& r : m.roque) r = -1;
    m.rocou[0] = p.rocou[1];
    m.rocou[1] = p.rocou[0];
    return m;
}

// ---------------------------------------------------------------- tables

TEST_F(Quarn, TabelasNosValoresDeReferencia) {
    // An entry is 1 / (dx*dx + dy*dy + 2) with distances from the board centre at 3.5: square 3,3
    // gives 1 / 2.5 = 0.4 and a corner 1 / 26.5. centroo has 50 on top, hence 20 and 1.8868.
    EXPECT_FLOAT_EQ(centro[3][3], 0.4f);
    EXPECT_FLOAT_EQ(centro[4][4], 0.4f);
    EXPECT_FLOAT_EQ(centro[0][7], float(1.0 / 26.5));
    EXPECT_FLOAT_EQ(centroo[3][4], 20.0f);
    EXPECT_NEAR(centroo[7][0], 1.8868f, 1e-4f);
    const double por_fila[8] = {0.01, 1.0 / 74, 1.0 / 52, 1.0 / 34, 0.05, 0.1, 0.25, 0.5};
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // The advance table is read by rank for White and from the other end for Black; the
            // file plays no part.
            EXPECT_EQ(promo_b[x][y], float(por_fila[y]));
            EXPECT_EQ(promo_p[x][y], float(por_fila[7 - y]));
            EXPECT_EQ(centroo[x][y], float(50.0 / ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) + 2)));
        }
}

TEST_F(Quarn, Tab2EMaterial) {
    const Posicao p = pos("4k3/8/8/3q4/8/8/1N6/R3K3 w - - 0 1");
    enche_tab2(p);
    // tab2 is indexed by file, then rank, from a1; White's men are positive and Black's negative,
    // with an empty square 0.
    EXPECT_EQ(tab2[0][0], 50);
    EXPECT_EQ(tab2[4][0], 110);
    EXPECT_EQ(tab2[1][1], 32);
    EXPECT_EQ(tab2[3][4], -90);
    EXPECT_EQ(tab2[4][7], -110);
    EXPECT_EQ(tab2[4][4], 0);
    float w, b;
    material_quarn(p, w, b);
    // The king counts too: 50 + 110 + 32 = 192 for White and 90 + 110 = 200 for Black, which keeps
    // the ratio of the two finite against a bare king.
    EXPECT_EQ(w, 192.0f);
    EXPECT_EQ(b, 200.0f);
}

// ---------------------------------------------------------------- worked values

TEST_F(Quarn, PosicaoInicialZeroParaAmbasAsCores) {
    const Posicao p = pos(INICIAL);
    for (int motor = 0; motor < 2; ++motor) {
        raiz(p, motor);
        EXPECT_EQ(avalia_quarn(p, -32000, 32000), 0) << motor;
        EXPECT_NEAR(extraeval, 0.0f, 1e-4f);
        EXPECT_FALSE(EMPATE);
    }
}

TEST_F(Quarn, ReisSozinhos) {
    const Posicao p = pos("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    raiz(p, 1);
    enche_tab2(p);
    SomaLado b, n;
    varredura_p(b, n);
    for (const SomaLado* s : {&b, &n}) {
        EXPECT_EQ(s->mob, 5);
        EXPECT_EQ(s->avanco_total, 1);
        // The first pair of caixa bounds the files and the second the ranks; one man closes both
        // to a single line, file 4 and rank 0 or 7.
        EXPECT_EQ(s->caixa[0], s->caixa[1]);
        EXPECT_EQ(s->caixa[2], s->caixa[3]);
        EXPECT_EQ(s->caixa[0], 4);
    }
    EXPECT_EQ(b.caixa[2], 0);
    EXPECT_EQ(n.caixa[2], 7);
    for (float a : {atack_ksf_b, atack_ksf_p}) EXPECT_NEAR(a, 0.1161f, 1e-4f);
    for (float d : {defesa_ksf_b, defesa_ksf_p}) EXPECT_NEAR(d, 1.5f, 1e-5f);
    for (float c : {centro_b, centro_p}) EXPECT_NEAR(c, 23.0052f, 1e-4f);

    extra(p, 1);
    EXPECT_NEAR(extraeval, 0.0f, 1e-5f);
    EXPECT_TRUE(EMPATE);
    EXPECT_EQ(avalia_quarn(p, -32000, 32000), 0);
}

TEST_F(Quarn, CavaloEmC2) {
    const Posicao p = pos("4k3/8/8/8/8/8/2N5/4K3 b - - 0 1");
    extra(p, 1);
    EXPECT_NEAR(centro_b, 68.364f, 1e-3f);
    EXPECT_NEAR(centro_p, 23.0052f, 1e-4f);
    // Seen from the engine, here Black, so White's knight makes it negative. The result is still 0
    // because the dead draw flag overrides the sum.
    EXPECT_NEAR(extraeval, -9.6144f, 1e-4f);
    EXPECT_TRUE(EMPATE);
    EXPECT_EQ(avalia_quarn(p, -32000, 32000), 0);
}

TEST_F(Quarn, MopUpReiEDamaContraRei) {
    struct Caso {
        const char* fen;
        int motor;
        bool sem_mopup;
        float extra;
        int valor;
    };
    // Material layer: 90 + 5 ln(200/110) = 92.989; the result adds extraeval and scales by ten.
    const Caso casos[] = {
        {"k7/8/8/8/4K3/8/8/3Q4 w - - 0 1", 0, false, 37.8279f, 1308},
        {"k7/8/8/8/4K3/8/8/3Q4 w - - 0 1", 0, true, 28.8279f, 1218},
        {"3q4/8/8/4k3/8/8/8/K7 b - - 0 1", 1, false, 37.8279f, 1308},
        {"3q4/8/8/4k3/8/8/8/K7 b - - 0 1", 1, true, 28.8279f, 1218},
    };
    for (const Caso& c : casos) {
        SEM_MOPUP = c.sem_mopup;
        const Posicao p = pos(c.fen);
        raiz(p, c.motor);
        // (92.989 + 37.8279) * 10 gives 1308 and (92.989 + 28.8279) * 10 gives 1218; the
        // difference is the mop-up of 9 tested below.
        EXPECT_EQ(avalia_quarn(p, -32000, 32000), c.valor) << c.fen << " " << c.sem_mopup;
        EXPECT_NEAR(extraeval, c.extra, 1e-4f) << c.fen << " " << c.sem_mopup;
        EXPECT_FALSE(EMPATE);
    }
    const Posicao p = pos("k7/8/8/8/4K3/8/8/3Q4 w - - 0 1");
    enche_tab2(p);
    EXPECT_FLOAT_EQ(mopup(1), 9.0f);
}

TEST_F(Quarn, MopUpGeometria) {
    struct Caso {
        const char* fen;
        int lado;
        // Half of 14 less the file and rank steps between the kings, plus the lone king's distance
        // from the centre in files and in ranks. Kings on c7 and a8 are 3 steps apart: 5.5 + 3 + 3
        // = 11.5.
        float bonus;
    };
    const Caso casos[] = {
        {"k7/8/8/8/4K3/8/8/3Q4 w - - 0 1", 1, 9.0f},       // 0.5 * (14 - 8) + 3 + 3
        {"k7/2K5/8/8/8/8/8/3Q4 w - - 0 1", 1, 11.5f},      // 0.5 * (14 - 3) + 6
        {"8/8/8/3k4/8/8/8/K2Q4 w - - 0 1", 1, 3.5f},       // lone king in the centre: 0.5 * 7 + 0
        {"8/8/8/3K4/8/8/8/k2q4 b - - 0 1", -1, 3.5f},      // seen from Black
        {"k7/8/8/8/4K3/8/8/3Q4 w - - 0 1", -1, 3.0f},      // roles swapped: the "lone" king e4 is central
    };
    for (const Caso& c : casos) {
        enche_tab2(pos(c.fen));
        EXPECT_FLOAT_EQ(mopup(c.lado), c.bonus) << c.fen;
    }
    enche_tab2(pos("k7/8/8/8/4K3/8/8/3Q4 w - - 0 1"));
    tab2[0][7] = 0;  // no enemy king on the board
    EXPECT_EQ(mopup(1), 0.0f);
}

TEST_F(Quarn, MopUpPedeAsDuasCondicoesNaRaiz) {
    const Posicao arvore = pos("k7/8/8/8/4K3/8/8/3Q4 w - - 0 1");
    struct Caso {
        const char* raiz;
        bool bonus;
    };
    const Caso casos[] = {
        {"k7/8/8/8/4K3/8/8/3Q4 w - - 0 1", true},
        {"k7/p7/8/8/4K3/8/8/3Q4 w - - 0 1", false},  // the opponent still had a pawn
        {"k7/8/8/8/4K3/8/3P4/8 w - - 0 1", false},   // own side had only a pawn
    };
    for (const Caso& c : casos) {
        const Posicao r = pos(c.raiz);
        raiz(r, 0);
        // The board scored is the same in all three cases; only the root changes, which shows that
        // the conditions are read from the root context and not from the node.
        enche_tab2(arvore);
        roque_b = roque_p = 0;
        SEM_MOPUP = true;
        extra_evall_b();
        // Two runs that differ in SEM_MOPUP isolate the bonus; where none is due the arithmetic is
        // identical, so equality is exact.
        const float sem = extraeval;
        SEM_MOPUP = false;
        extra_evall_b();
        if (c.bonus) {
            EXPECT_FLOAT_EQ(extraeval - sem, 9.0f) << c.raiz;
        } else {
            EXPECT_EQ(extraeval, sem) << c.raiz;
        }
    }
}

// ---------------------------------------------------------------- material layer

TEST_F(Quarn, CamadaMaterial) {
    // With the positional layer off, only material is left. The score is from the side to move, so
    // its sign follows the turn and not the engine colour.
    EXTRA_EVAL = false;
    const char* dama_a_mais_b = "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* dama_a_mais_p = "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
    struct Caso {
        const char* fen;
        int motor;
        // Copied into extradef: true adds the logarithm of the material ratio, false leaves the
        // plain difference, 90 * 10 = 900.
        bool razao;
        int valor;
    };
    const Caso casos[] = {
        {dama_a_mais_b, 0, true, 908},   // 90 + 5 ln(600/510) = 90.8126
        {dama_a_mais_p, 0, true, -908},
        {dama_a_mais_b, 1, true, 908},   // the same number whichever colour the engine plays
        {dama_a_mais_p, 1, true, -908},
        {dama_a_mais_b, 0, false, 900},
        {dama_a_mais_p, 0, false, -900},
        {INICIAL, 0, true, 0},
    };
    for (const Caso& c : casos) {
        extradef = c.razao;
        const Posicao p = pos(c.fen);
        raiz(p, c.motor);
        EXPECT_EQ(avalia_quarn(p, -32000, 32000), c.valor) << c.fen << " motor " << c.motor;
    }
}

TEST_F(Quarn, MaterialQuocienteZeroTiraOLogaritmo) {
    EXTRA_EVAL = false;
    QuarnEval::MQ = 0.0f;
    const Posicao p = pos("rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    raiz(p, 0);
    EXPECT_EQ(avalia_quarn(p, -32000, 32000), 900);
}

TEST_F(Quarn, TesteDeJanela) {
    // +908 for the side to move (engine White, White to move) or -908 (Black to move); margin 480.
    const char* mais = "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* menos = "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
    struct Caso {
        const char* fen;
        int alfa, beta;
        bool corre;
    };
    const Caso casos[] = {
        {mais, 300, 400, false},
        {mais, -100, 500, true},
        {mais, 0, 428, false},   // 908 - 480 = 428 >= beta
        {mais, 0, 429, true},
        {menos, -428, 0, false},  // -908 + 480 = -428 <= alpha
        {menos, -429, 0, true},
        {menos, 1000, 2000, false},
    };
    for (const Caso& c : casos) {
        const Posicao p = pos(c.fen);
        raiz(p, 0);
        // A marker that the positional layer overwrites; if it is still there after the call, the
        // early exit was taken.
        extraeval = 12345.0f;
        const int v = avalia_quarn(p, c.alfa, c.beta);
        EXPECT_EQ(extraeval != 12345.0f, c.corre) << c.fen << " " << c.alfa << " " << c.beta;
        if (c.corre) {
            EXPECT_EQ(v, avalia_quarn(p, -32000, 32000));
        } else {
            EXPECT_EQ(std::abs(v), 908);
        }
    }
    // The margin follows piecesac.
    aplica_personalidade('h');  // 90 -> 1050
    const Posicao p = pos(mais);
    raiz(p, 0);
    extraeval = 12345.0f;
    avalia_quarn(p, 300, 400);
    // 908 - 1050 = -142 is below beta 400, so the window that ended early in the first case must
    // now be evaluated in full.
    EXPECT_NE(extraeval, 12345.0f);
}

// ---------------------------------------------------------------- combination

TEST_F(Quarn, EmpateMorto) {
    struct Caso {
        const char* fen;
        // In the drawn rows a side has at most one bishop or two knights beside its king; a bishop
        // pair, bishop and knight, three knights, or a pawn, rook or queen keep the game open.
        bool empate;
    };
    const Caso casos[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/3BK3 w - - 0 1", true},
        {"3nk3/8/8/8/8/8/8/3BK3 w - - 0 1", true},
        {"2nnk3/8/8/8/8/8/8/3NK3 w - - 0 1", true},
        {"3bk3/8/8/8/8/8/8/3BK3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2BBK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/2BNK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1NNNK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", false},
        {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
    };
    for (const Caso& c : casos)
        for (int motor = 0; motor < 2; ++motor) {
            const Posicao p = pos(c.fen);
            raiz(p, motor);
            const int v = avalia_quarn(p, -32000, 32000);
            EXPECT_EQ(EMPATE, c.empate) << c.fen << " motor " << motor;
            if (c.empate) {
                EXPECT_EQ(v, 0) << c.fen;
            }
        }
    // The window test comes first: two knights up (+663) against a window far below.
    const Posicao p = pos("4k3/8/8/8/8/8/8/2NNK3 w - - 0 1");
    raiz(p, 0);
    // 64 + 5 ln(174/110) = 66.3. Less the margin of 480 this leaves 183, still above beta 100, so
    // the call returns before the draw rule is reached.
    EXPECT_EQ(avalia_quarn(p, -100, 100), 663);
}

TEST_F(Quarn, ValorDoRoque) {
    Posicao p = pos(INICIAL);
    struct Caso {
        int rb, rp, motor, valor_roque;
        // On the symmetric start position the castling term is all that remains: roque_v times
        // ln((own + 3) / (other + 3)). Marks 4 and 9 give 3 ln(7/12) for White as engine and 3
        // ln(12/7) for Black.
        float esperado;
    };
    const Caso casos[] = {
        {10, 0, 0, 3, float(3 * std::log(13.0 / 3.0))},
        {10, 0, 1, 3, float(-3 * std::log(13.0 / 3.0))},
        {4, 9, 0, 3, float(3 * std::log(7.0 / 12.0))},
        {4, 9, 1, 3, float(3 * std::log(12.0 / 7.0))},
        {10, 0, 0, 0, 0.0f},
        {6, 6, 0, 3, 0.0f},
        {0, 2, 0, 5, float(5 * std::log(3.0 / 5.0))},
    };
    for (const Caso& c : casos) {
        roque_v = c.valor_roque;
        p.rocou[0] = std::int8_t(c.rb);
        p.rocou[1] = std::int8_t(c.rp);
        extra(p, c.motor);
        EXPECT_NEAR(extraeval, c.esperado, 2e-5f) << c.rb << " " << c.rp << " " << c.motor;
    }
}

TEST_F(Quarn, LimiteDePiecesac) {
    // The queen ending runs to 28.8 unbounded; with piecesac 10 the sum stops at 10, mop-up on top.
    aplica_personalidade('p');
    ASSERT_EQ(piecesac, 10);
    const Posicao p = pos("k7/8/8/8/4K3/8/8/3Q4 w - - 0 1");
    SEM_MOPUP = true;
    extra(p, 0);
    EXPECT_EQ(extraeval, 10.0f);
    extra(p, 1);
    EXPECT_EQ(extraeval, -10.0f);
    SEM_MOPUP = false;
    extra(p, 0);
    EXPECT_EQ(extraeval, 19.0f);
}

// ---------------------------------------------------------------- board scan rules

// White's points with White as the engine minus with Black as the engine: only the rules
// that treat the own side and the opponent differently show up here.
TEST_F(Quarn, DiferencasEntreLadoProprioEAdversario) {
    struct Caso {
        const char* fen;
        float agres, prx;
        // Own closeness to the enemy king is weighted by agresprxrei, the opponent's by 1. With
        // prx 3 the factor left over is 3 - 1 = 2; the queen on d4 against a8 has 9 + 16 + 2 = 27
        // below the line, the king on e1 16 + 49 + 2 = 67.
        double diferenca;
    };
    const Caso casos[] = {
        {"4k3/8/8/4n3/3P4/2P5/8/4K3 w - - 0 1", 1, 1, 16 - 22},  // defended pawn takes a knight
        {"4k3/8/8/4n3/3P4/8/8/4K3 w - - 0 1", 1, 1, 0 - 22},     // undefended
        {"4k3/8/8/4n3/3P4/8/8/4K3 w - - 0 1", 2, 1, 0 - 54},
        {"4k3/8/8/4p3/3P4/2P5/8/4K3 w - - 0 1", 3, 1, 0 - 20},   // a pawn is no piece for v div 2
        {"4k3/8/8/4p3/3P4/2P5/8/4K3 w - - 0 1", 1, 1, 0},
        {"4k3/2q5/8/3N4/8/8/8/4K3 w - - 0 1", 1, 1, -58},        // knight on a queen
        {"4k3/3r4/8/1B6/8/8/8/4K3 w - - 0 1", 1, 1, -17},        // bishop on a rook
        {"4k3/3n4/8/1B6/8/8/8/4K3 w - - 0 1", 1, 1, 0},          // bishop on a knight
        {"4k3/3q4/8/8/8/8/8/3RK3 w - - 0 1", 1, 1, -40},         // rook on a queen
        {"4k3/3r4/8/8/8/8/8/3RK3 w - - 0 1", 1, 1, 0},           // rook on a rook
        {"k7/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 1, -60},            // rook on the king
        {"k7/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, 1, 0},              // a queen earns no capture bonus
        {"k7/8/8/8/3Q4/8/8/4K3 w - - 0 1", 1, 3, 2 * (25.0 / 27 + 75.0 / 67)},
        {"k7/8/8/8/3N4/8/8/4K3 w - - 0 1", 1, 3, 2 * (15.0 / 27 + 75.0 / 67)},
        {"k7/8/8/8/3R4/8/8/4K3 w - - 0 1", 1, 3, 2 * (10.0 / 27 + 75.0 / 67)},
        // 15 or more men besides the kings: knights and queen weigh the enemy king 5, rooks not at all.
        {INICIAL, 1, 3, 2 * (5.0 / 60 + 5.0 / 55 + 5.0 / 52)},
    };
    for (const Caso& c : casos) {
        QuarnEval::agres = c.agres;
        agresprxrei = c.prx;
        const Posicao p = pos(c.fen);
        raiz(p, 0);
        enche_tab2(p);
        SomaLado b0, n0, b1, n1;
        // The first argument receives White's sums in both scans; what changes is which side is
        // treated as the engine's.
        varredura_b(b0, n0);
        varredura_p(b1, n1);
        EXPECT_NEAR(b0.pontos - b1.pontos, c.diferenca, 1e-3) << c.fen << " agres " << c.agres;
        EXPECT_EQ(b0.mob, b1.mob) << c.fen;
    }
}

// Points of single pieces worked out by hand, engine White.
TEST_F(Quarn, PontosDePecasIsoladas) {
    // Same form as centro. The other denominators use the squared distance between two men plus 2:
    // h1 to a8 gives 49 + 49 + 2 = 100, e1 to e8 gives 49 + 2 = 51.
    auto c = [](int x, int y) { return 1.0 / ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) + 2); };
    const double rei_h1 = 50 * c(7, 0) + 75.0 / 100;  // centre term, closeness to the lone king a8
    const double rei_e1 = 50 * c(4, 0) + 75.0 / 51;   // against the lone king e8
    struct Caso {
        const char* fen;
        double branco;
    };
    // The 75 term belongs to a king facing a bare king, so it is missing in the row with the pawn
    // on e7, where 25/38 for the king's closeness to that pawn takes its place.
    const Caso casos[] = {
        // Rook meets its queen on the rank (+3), the queen meets the rook (+1).
        {"k7/8/8/8/3R2Q1/8/8/7K w - - 0 1",
         (15 + 10.0 / 27 + 3) + (15 + 15 * c(6, 3) + 25.0 / 54 + 1) + rei_h1},
        // The same meeting on a file: +5 for the rook.
        {"k7/3Q4/8/8/3R4/8/8/7K w - - 0 1",
         (15 + 10.0 / 27 + 5) + (15 + 15 * c(3, 6) + 25.0 / 12 + 1) + rei_h1},
        // Passed pawn on d5: promotion 5, own king 25/19, two outposts, the walk's 33.
        {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", 5 + 25.0 / 19 + 50 + 33 + rei_e1},
        // A black pawn on e7 stops the walk from the next file; the outposts stay.
        {"4k3/4p3/8/3P4/8/8/8/4K3 w - - 0 1", 5 + 25.0 / 19 + 50 + 50 * c(4, 0) + 25.0 / 38},
        // Pawn on the seventh: 100 + 100 * 0.25 + king term; no walks from there.
        {"k7/3P4/8/8/8/8/8/4K3 w - - 0 1", 100 + 25 + 25.0 / 39 + 50 * c(4, 0) + 75.0 / 67},
        // Pawn on the sixth (relative rank 5): walk gives 33, no outposts.
        {"k7/8/3P4/8/8/8/8/4K3 w - - 0 1", 10 + 25.0 / 28 + 33 + 50 * c(4, 0) + 75.0 / 67},
    };
    for (const Caso& k : casos) {
        const Posicao p = pos(k.fen);
        raiz(p, 0);
        enche_tab2(p);
        SomaLado b, n;
        varredura_b(b, n);
        EXPECT_NEAR(b.pontos, k.branco, 1e-3) << k.fen;
    }
    // An endgame pawn also pays the opponent for its king's closeness: 25/12 for d5 against e8.
    const Posicao p = pos("4k3/8/8/3P4/8/8/8/4K3 w - - 0 1");
    raiz(p, 0);
    enche_tab2(p);
    SomaLado b, n;
    varredura_b(b, n);
    // One scan fills both sides. d5 to e8 is 1 + 9 + 2 = 12, and the second term is the centre
    // value of Black's king.
    EXPECT_NEAR(n.pontos, 25.0 / 12 + 50 * c(4, 7), 1e-4);
}

TEST_F(Quarn, EscudoDoRei) {
    struct Caso {
        const char* fen;
        // The shield counts only while the opponent still has enough force: the last two rows
        // differ in the rook on h1 alone, and Black's count falls from 3 to 0.
        int escudo_b, escudo_p;
    };
    // Black keeps a queen and a rook so that White's pawns count as middlegame pawns.
    const Caso casos[] = {
        {"r2qk3/8/8/8/7P/6P1/5PK1/8 w - - 0 1", 3, 0},   // same rank, one and two ahead
        {"r2qk3/8/8/8/7P/6K1/5P2/8 w - - 0 1", 1, 0},    // f2 behind the king never counts
        {"r2qk3/8/8/8/P6P/8/5PK1/8 w - - 0 1", 2, 0},    // a4 is too far to the side
        {"r2qk3/8/8/7P/8/8/5PK1/8 w - - 0 1", 1, 0},     // h5 is three ranks ahead
        {"7k/6pp/6p1/8/8/8/8/3QK2R w - - 0 1", 0, 3},    // the same shield for Black
        {"7k/6pp/6p1/8/8/8/8/3QK3 w - - 0 1", 0, 0},     // White's queen alone: endgame for Black
    };
    for (const Caso& c : casos) {
        const Posicao p = pos(c.fen);
        raiz(p, 0);
        enche_tab2(p);
        SomaLado b, n;
        varredura_b(b, n);
        EXPECT_EQ(b.escudo, c.escudo_b) << c.fen;
        EXPECT_EQ(n.escudo, c.escudo_p) << c.fen;
    }
}

// ---------------------------------------------------------------- mirror symmetry

std::vector<Posicao> posicoes_variadas(int n) {
    const char* partidas[] = {
        INICIAL,
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "6k1/5ppp/8/8/8/8/1Q3PPP/6K1 w - - 0 1",
        "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    };
    // A fixed seed and plain remainders, instead of a standard distribution whose results vary
    // between libraries, give the same random choices on each run.
    std::mt19937 gen(20261218);
    std::vector<Posicao> out;
    Posicao p;
    for (int i = 0; int(out.size()) < n; ++i) {
        le_fen(p, partidas[i % 7]);
        // Up to 59 half-moves from one of seven starts taken in turn; the walk stops early at mate
        // or stalemate and keeps that position.
        const int passos = int(gen() % 60);
        for (int k = 0; k < passos; ++k) {
            ListaLances l;
            l.n = 0;
            gera_lances(p, l, false);
            std::vector<Posicao> filhos;
            for (int j = 0; j < l.n; ++j) {
                Posicao f;
                executa_lance(p, f, l.lances[j]);
                if (lance_legal(f)) filhos.push_back(f);
            }
            if (filhos.empty()) break;
            p = filhos[gen() % filhos.size()];
        }
        // One time in three a side gets a castling mark from 2 to 10, otherwise 0, whatever the
        // walk left there.
        p.rocou[0] = std::int8_t(gen() % 3 ? 0 : 2 + gen() % 9);
        p.rocou[1] = std::int8_t(gen() % 3 ? 0 : 2 + gen() % 9);
        out.push_back(p);
    }
    return out;
}

TEST_F(Quarn, EspelhoDeFenConfereComEspelhoDeTabuleiro) {
    const Posicao a = pos(espelha_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    const Posicao b = espelha(pos("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    for (int q = 0; q < 64; ++q) EXPECT_EQ(a.tabuleiro[q], b.tabuleiro[q]);
    EXPECT_EQ(a.vez, b.vez);
}

TEST_F(Quarn, ExtraEvallBEPSaoEspelhosExatos) {
    // Each position is scored with White as engine, then its mirror with Black as engine. Results
    // are copied to locals in between, because the second run overwrites the globals.
    const std::vector<Posicao> lista = posicoes_variadas(400);
    struct Estilo {
        char personalidade;
        float agres, prx;
    };
    const Estilo estilos[] = {{'d', 0, 0}, {'h', 0, 0}, {'p', 0, 0}, {0, 3, 0.5f}, {0, 0, -2}};
    int empates = 0, limitados = 0;
    for (const Estilo& e : estilos) {
        if (e.personalidade) {
            aplica_personalidade(e.personalidade);
        } else {
            // Overrides two values on top of the last personality applied, 'p', so the rest of
            // that style stays in force.
            QuarnEval::agres = e.agres;
            agresprxrei = e.prx;
        }
        for (const Posicao& p : lista) {
            const Posicao m = espelha(p);

            extra(p, 0);
            const float v = extraeval;
            const bool emp = EMPATE;
            const float s[6] = {atack_ksf_b, defesa_ksf_b, centro_b, atack_ksf_p, defesa_ksf_p, centro_p};
            SomaLado b0, n0;
            varredura_b(b0, n0);
            COR_MOTOR = 0;
            const int q = avalia_quarn(p, -32000, 32000);

            extra(m, 1);
            // Exact equality of floats: the two functions must add their terms in matching order,
            // since a different order can round differently.
            ASSERT_EQ(extraeval, v);
            ASSERT_EQ(EMPATE, emp);
            EXPECT_EQ(atack_ksf_p, s[0]);
            EXPECT_EQ(defesa_ksf_p, s[1]);
            EXPECT_EQ(centro_p, s[2]);
            EXPECT_EQ(atack_ksf_b, s[3]);
            EXPECT_EQ(defesa_ksf_b, s[4]);
            EXPECT_EQ(centro_b, s[5]);
            SomaLado b1, n1;
            varredura_p(b1, n1);
            const SomaLado* pares[2][2] = {{&b0, &n1}, {&n0, &b1}};
            for (auto& par : pares) {
                const SomaLado &x = *par[0], &y = *par[1];
                EXPECT_EQ(x.pontos, y.pontos);
                EXPECT_EQ(x.mob, y.mob);
                EXPECT_EQ(x.avanco_total, y.avanco_total);
                EXPECT_EQ(x.n_pecas, y.n_pecas);
                EXPECT_EQ(x.n_peoes, y.n_peoes);
                EXPECT_EQ(x.material, y.material);
                EXPECT_EQ(x.escudo, y.escudo);
                EXPECT_EQ(x.caixa[0], y.caixa[0]);
                EXPECT_EQ(x.caixa[1], y.caixa[1]);
                // Rank r becomes 7 - r, which swaps the two bounds: ranks 0 to 3 turn into 4 to 7.
                // Files are untouched.
                EXPECT_EQ(x.caixa[2], 7 - y.caixa[3]);
                EXPECT_EQ(x.caixa[3], 7 - y.caixa[2]);
                EXPECT_EQ(x.n_cavalos, y.n_cavalos);
                EXPECT_EQ(x.n_bispos, y.n_bispos);
                EXPECT_EQ(x.n_torres, y.n_torres);
                EXPECT_EQ(x.n_damas, y.n_damas);
            }
            COR_MOTOR = 1;
            EXPECT_EQ(avalia_quarn(m, -32000, 32000), q);

            empates += emp;
            limitados += std::fabs(v) >= float(piecesac);
        }
    }
    // The set reaches the draw rule and the bound, so both paths were compared.
    EXPECT_GT(empates, 0);
    EXPECT_GT(limitados, 0);
}

TEST_F(Quarn, CombinacaoFicaNoLimite) {
    const std::vector<Posicao> lista = posicoes_variadas(300);
    // The mop-up comes after the bound and could push the sum past piecesac, so it is off here.
    SEM_MOPUP = true;
    for (char letra : {'p', 'd', 'h'}) {
        aplica_personalidade(letra);
        for (const Posicao& p : lista)
            for (int motor = 0; motor < 2; ++motor) {
                extra(p, motor);
                EXPECT_LE(extraeval, float(piecesac));
                EXPECT_GE(extraeval, -float(piecesac));
            }
    }
}

// ---------------------------------------------------------------- style values out of range

TEST_F(Quarn, EstiloForaDaGamaDaValorFinito) {
    // Positions where a negative attack weight or closeness weight drives a logarithm's
    // argument to zero or below.
    const char* fens[] = {
        "4k3/4Q3/4K3/8/8/8/8/8 w - - 0 1",
        "3qk3/3N4/8/8/8/8/8/4K3 w - - 0 1",
        "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4",
        INICIAL,
    };
    // "Aggressiveness" and "Attack to King proximity" with the custom style, as setoption stores them.
    const int agres_v[] = {0, -1, -9, -100};
    const int prx_v[] = {1, 0, -9, -100};
    PERSONALIDADE = 0;
    int argumentos_invalidos = 0;
    for (const char* fen : fens)
        for (int a : agres_v)
            for (int w : prx_v)
                for (int motor = 0; motor < 2; ++motor) {
                    EST_AGRES = a;
                    EST_PRX = w;
                    aplica_estilo();
                    ASSERT_EQ(QuarnEval::agres, float(a));
                    const Posicao p = pos(fen);
                    extra(p, motor);
                    ASSERT_TRUE(std::isfinite(extraeval)) << fen << " " << a << " " << w;
                    // 12 is the largest mop-up: kings cannot stand closer than two steps, and with
                    // the lone king in a corner 0.5 * (14 - 2) + 3 + 3 = 12.
                    EXPECT_LE(std::fabs(extraeval), float(piecesac) + 12.0f);
                    // Would an unguarded logarithm have failed?
                    SomaLado b, n;
                    // Scanned again to get the raw sums, then sorted into own side (o) and
                    // opponent (x) so that the test below works for either engine colour.
                    if (motor == 0) varredura_b(b, n); else varredura_p(b, n);
                    const SomaLado& o = motor == 0 ? b : n;
                    const SomaLado& x = motor == 0 ? n : b;
                    const float ao = motor == 0 ? atack_ksf_b : atack_ksf_p;
                    const float ax = motor == 0 ? atack_ksf_p : atack_ksf_b;
                    const float co = motor == 0 ? centro_b : centro_p;
                    const float cx = motor == 0 ? centro_p : centro_b;
                    // The arguments of the logarithms: attack plus 3, and centre plus 10.1 plus
                    // points, for each side. Zero would give minus infinity and a negative number
                    // NaN.
                    if (ax + 3 <= 0 || ao + 3 <= 0 || co + 10.1f + o.pontos <= 0 || cx + 10.1f + x.pontos <= 0)
                        ++argumentos_invalidos;
                    const int v = avalia_quarn(p, -32000, 32000);
                    EXPECT_LT(std::abs(v), 2000) << fen << " " << a << " " << w;
                }
    // Shows that the chosen styles really reach bad arguments; otherwise the finite results would
    // prove nothing about the guards. The loops try 4 * 4 * 4 * 2 = 128 combinations.
    EXPECT_GT(argumentos_invalidos, 10);
}

}  // namespace
