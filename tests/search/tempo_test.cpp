#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include "board/fen.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/tempo.h"

namespace {

const char* INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* TRES_PECAS = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";

// Keeps the option globals at their defaults for each case and restores them afterwards.
class Tempo : public ::testing::Test {
protected:
    void SetUp() override { repoe(); }
    void TearDown() override { repoe(); }
    static void repoe() {
        MOVE_OVERHEAD = 50;
        USO_TEMPO = 3;
        TEMPO_PECAS = true;
        TEMPO_ADV = true;
        TEMPO_DINAMICO = true;
        DT_FORCA = 10;
        tempo_apertado = false;
        t_suave = -1;
        t_duro = -1;
    }
    static Posicao posicao(const char* fen) {
        Posicao p{};
        EXPECT_TRUE(le_fen(p, fen));
        return p;
    }
};

struct CasoTempo {
    const char* nome;
    const char* fen;
    std::int64_t T, I;
    std::int32_t mtg;
    std::int64_t MT, OT;
    std::int32_t overhead, uso;
    bool pecas, adv;
    std::int64_t suave, duro;
    bool apertado;
};

TEST_F(Tempo, CalculaTempoExemplos) {
    const CasoTempo casos[] = {
        // D 59950, N 15, B 23976, A 3996
        {"minuto sem incremento", INICIAL, 60000, 0, 0, -1, 60000, 50, 3, true, true, 799, 3996, false},
        {"movetime", INICIAL, 60000, 0, 0, 500, 60000, 50, 3, true, true, 500, 500, false},
        {"movetime sem relogio", INICIAL, -1, 0, 0, 500, -1, 50, 3, true, true, 500, 500, false},
        {"30 ms restantes", INICIAL, 30, 0, 0, -1, 30, 50, 3, true, true, 5, 10, false},
        // The last clock above the 10 ms floor still gets the formula's limits.
        {"11 ms restantes", INICIAL, 11, 0, 0, -1, 11, 50, 3, true, true, 5, 10, false},
        {"sem relogio", INICIAL, -1, 0, 0, -1, -1, 50, 3, true, true, -1, -1, false},
        {"movetime 0 e sem relogio", INICIAL, -1, 0, 0, 0, -1, 50, 3, true, true, -1, -1, false},
        // N 10 whatever the piece count: B 35970, A 5995
        {"movestogo 10, 32 pecas", INICIAL, 60000, 0, 10, -1, 60000, 50, 3, true, true, 1199, 5995, false},
        {"movestogo 10, 3 pecas", TRES_PECAS, 60000, 0, 10, -1, 60000, 50, 3, true, true, 1199, 5995, false},
        // 3 pieces: N = 1/3 + 5 = 5, D/N 11990, A = min(11990, 19983)
        {"3 pecas", TRES_PECAS, 60000, 0, 0, -1, 60000, 50, 3, true, true, 2398, 11990, false},
        {"sem contagem de pecas", INICIAL, 60000, 0, 0, -1, 60000, 50, 3, false, true, 399, 1998, false},
        // D 9950: (663 + 20) * 6 = 4098, A 683
        {"incremento", INICIAL, 10000, 100, 0, -1, 10000, 50, 3, true, true, 136, 683, false},
        // A 1330 + B/60 133 = 1463
        {"adversario com pouco tempo", INICIAL, 20000, 0, 0, -1, 5000, 50, 3, true, true, 292, 1463, false},
        {"adversario ignorado", INICIAL, 20000, 0, 0, -1, 5000, 50, 3, true, false, 266, 1330, false},
        {"adversario com muito tempo", INICIAL, 5000, 0, 0, -1, 20000, 50, 3, true, true, 66, 330, true},
        {"adversario ignorado, nao apertado", INICIAL, 5000, 0, 0, -1, 20000, 50, 3, true, false, 66, 330, false},
        {"uso 9", INICIAL, 60000, 0, 0, -1, 60000, 50, 9, true, true, 1598, 7992, false},
        // uso 1: B = 3996 * 4 = 15984, A 2664
        {"uso 1", INICIAL, 60000, 0, 0, -1, 60000, 50, 1, true, true, 532, 2664, false},
        {"margem maior que o relogio", INICIAL, 1000, 0, 0, -1, 1000, 5000, 3, true, true, 5, 10, false},
        // D 59950 / 3 = 19983 caps A when movestogo is 1 (B = 359700)
        {"movestogo 1", INICIAL, 60000, 0, 1, -1, 60000, 50, 3, true, true, 3996, 19983, false},
        {"sem margem", INICIAL, 1000, 10, 0, -1, 1000, 0, 3, true, true, 13, 68, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MOVE_OVERHEAD = c.overhead;
        USO_TEMPO = c.uso;
        TEMPO_PECAS = c.pecas;
        TEMPO_ADV = c.adv;
        tempo_apertado = !c.apertado;  // must be recomputed every call
        calcula_tempo(posicao(c.fen), c.T, c.I, c.mtg, c.MT, c.OT);
        EXPECT_EQ(t_suave.load(), c.suave);
        EXPECT_EQ(t_duro.load(), c.duro);
        EXPECT_EQ(tempo_apertado.load(), c.apertado);
    }
}

TEST_F(Tempo, ValoresAbsurdosNaoTransbordam) {
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    const Posicao p = posicao(INICIAL);
    // A wrapped product would show up as a tiny or negative limit.
    struct { std::int64_t T, I, OT; bool longo; } casos[] = {
        {MAX, 0, MAX, true}, {MAX, MAX, 1, true}, {MAX, 0, 0, true},
        {1000, MAX, MAX, false}, {1000, -MAX, 1000, false}, {MAX, -MAX, 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.T << " " << c.I << " " << c.OT);
        calcula_tempo(p, c.T, c.I, 0, -1, c.OT);
        EXPECT_GE(t_suave.load(), 5);
        EXPECT_GE(t_duro.load(), 10);
        EXPECT_LE(t_suave.load(), t_duro.load());
        if (c.longo) {
            EXPECT_GT(t_duro.load(), 3600 * 1000);
        }
        // Never more than a third of what is on the clock.
        EXPECT_LE(t_duro.load(), std::max<std::int64_t>(10, (c.T - 50) / 3));
    }
}

TEST_F(Tempo, RelogioNaoMaiorQueOChao) {
    // With no more than 10 ms left the formula's floor would outlast the clock: the search must
    // stop inside it, with time left for the reply, whatever the other inputs say.
    struct { const char* fen; std::int64_t I, OT; std::int32_t mtg, overhead; } variantes[] = {
        {INICIAL, 0, 5, 0, 50}, {TRES_PECAS, 0, 5, 0, 50}, {INICIAL, 1000, 60000, 0, 0},
        {INICIAL, 0, 0, 1, 0}, {TRES_PECAS, 5000, 1, 40, 5000}};
    for (const auto& v : variantes) {
        for (std::int64_t T = 0; T <= 10; T++) {
            SCOPED_TRACE(testing::Message() << v.fen << " T " << T << " I " << v.I << " mtg " << v.mtg);
            MOVE_OVERHEAD = v.overhead;
            calcula_tempo(posicao(v.fen), T, v.I, v.mtg, -1, v.OT);
            // At most half the clock, but a limit of at least 1 ms: 0 would cut even the first
            // iteration, which takes far less.
            EXPECT_GE(t_duro.load(), 1);
            EXPECT_LE(t_duro.load(), std::max<std::int64_t>(T / 2, 1));
            EXPECT_GE(t_suave.load(), 0);
            EXPECT_LT(t_suave.load(), t_duro.load());
            if (T <= 2) {
                EXPECT_EQ(t_suave.load(), 0);  // the first iteration is the last
            }
        }
    }
}

TEST_F(Tempo, FatorDinamico) {
    TempoDinamico td;
    // Shallow iterations and the first move seen never change the factor.
    td.atualiza(3, 10, 0);
    td.atualiza(4, 11, 0);
    EXPECT_EQ(td.fator, 100);
    td.atualiza(5, 11, 0);  // stable once
    td.atualiza(6, 11, 0);  // twice
    EXPECT_EQ(td.fator, 100);
    td.atualiza(7, 11, 0);  // third time: shrinks
    EXPECT_EQ(td.fator, 90);
    td.atualiza(8, 12, 0);  // new best move
    EXPECT_EQ(td.fator, 126);
    EXPECT_EQ(td.estavel, 0);
    td.atualiza(9, 12, -31);  // score drop of more than 30
    EXPECT_EQ(td.fator, 163);
    td.atualiza(10, 13, -100);  // changed and dropped: 163 * 14 / 10 = 228, * 13 / 10 = 296 -> 250
    EXPECT_EQ(td.fator, 250);
    EXPECT_EQ(td.valor_ant, -100);
    EXPECT_EQ(td.lance_ant, 13u);

    TempoDinamico baixo;
    baixo.fator = 62;
    baixo.estavel = 5;
    baixo.lance_ant = 7;
    baixo.atualiza(9, 7, 0);
    EXPECT_EQ(baixo.fator, 60);  // 55 is raised to the floor

    // No drop bonus when the previous score or the new one is a mate score.
    TempoDinamico mate;
    mate.lance_ant = 7;
    mate.estavel = 0;
    mate.valor_ant = 30900;
    mate.atualiza(9, 7, 0);
    EXPECT_EQ(mate.fator, 100);
    mate.valor_ant = 0;
    mate.atualiza(10, 7, -30900);
    EXPECT_EQ(mate.fator, 100);
}

TEST_F(Tempo, LimiteSuaveDinamico) {
    struct Caso {
        int forca, fator;
        bool apertado, dinamico;
        std::int64_t suave, duro, esperado;
    } casos[] = {
        {10, 100, false, true, 1000, 5000, 1000},
        {10, 60, false, true, 1000, 5000, 960},
        {10, 250, false, true, 1000, 5000, 1150},
        {100, 60, false, true, 1000, 5000, 600},
        {100, 250, false, true, 1000, 5000, 2500},
        {100, 250, false, true, 1000, 2000, 1600},  // 80 % of the hard limit
        {100, 250, true, true, 1000, 5000, 1000},   // behind on the clock: never longer
        {100, 60, true, true, 1000, 5000, 600},     // but shorter is allowed
        {100, 250, false, true, 1000, -1, 2500},    // no hard limit, no cap
        {100, 250, false, true, -1, 5000, -1},      // no soft limit, no test
        {100, 250, false, false, 1000, 2000, 1000}, // dynamic time off
        {0, 250, false, true, 1000, 5000, 1000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.forca << " " << c.fator << " " << c.suave);
        DT_FORCA = c.forca;
        TEMPO_DINAMICO = c.dinamico;
        tempo_apertado = c.apertado;
        t_suave = c.suave;
        t_duro = c.duro;
        TempoDinamico td;
        td.fator = c.fator;
        EXPECT_EQ(limite_suave(td), c.esperado);
    }
}

TEST_F(Tempo, ParagensAposIteracao) {
    TempoDinamico td;
    t_inicio = 0;  // the clock is far past any limit counted from 0
    t_suave = -1;
    t_duro = -1;
    modo_infinito = false;
    prof_maxima_pedida = 0;
    EXPECT_FALSE(para_apos_iteracao(td, 1, 3));
    EXPECT_TRUE(para_apos_iteracao(td, 1, 4));
    EXPECT_FALSE(para_apos_iteracao(td, 2, 40));
    modo_infinito = true;
    EXPECT_FALSE(para_apos_iteracao(td, 1, 4));
    modo_infinito = false;
    prof_maxima_pedida = 6;
    EXPECT_FALSE(para_apos_iteracao(td, 1, 5));
    prof_maxima_pedida = 0;
    t_suave = 100;
    EXPECT_TRUE(para_apos_iteracao(td, 20, 1));
    EXPECT_FALSE(limite_duro_passou());
    t_duro = 100;
    EXPECT_TRUE(limite_duro_passou());
    modo_infinito = false;
}

TEST_F(Tempo, PonderhitEsgotado) {
    // What the principal worker published, against the limits installed at ponderhit.
    struct Caso {
        const char* nome;
        int n_legais, prof, valor, pmp, fator, forca;
        std::int64_t suave, decorrido;
        bool esgotado;
    } casos[] = {
        {"nada passou", 30, 12, 20, 0, 100, 10, 100000, 0, false},
        {"suave passou", 30, 12, 20, 0, 100, 10, 100000, 150000, true},
        {"sem limite suave", 30, 12, 20, 0, 100, 10, -1, 1000000, false},
        // DT_FORCA 100: factor 60 gives 60 s, 100 gives 100 s, 250 gives 250 s.
        {"fator encurta", 30, 12, 20, 0, 60, 100, 100000, 150000, true},
        {"fator alonga", 30, 12, 20, 0, 250, 100, 100000, 150000, false},
        {"lance unico apos prof 3", 1, 4, 20, 0, 100, 10, 100000, 0, true},
        {"lance unico ainda raso", 1, 3, 20, 0, 100, 10, 100000, 0, false},
        {"lance unico com go depth", 1, 9, 20, 12, 100, 10, 100000, 0, false},
        {"mate ao alcance", 30, 5, 30997, 0, 100, 10, 100000, 0, true},
        {"mate mais fundo que a prof", 30, 2, 30997, 0, 100, 10, 100000, 0, false},
        {"mate com go depth", 30, 9, 30997, 20, 100, 10, 100000, 0, false},
        {"levar mate nao para", 30, 9, -30997, 0, 100, 10, 100000, 0, false},
        {"inicio da pesquisa", 1, 0, 0, 0, 100, 10, 100000, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DT_FORCA = c.forca;
        prof_maxima_pedida = c.pmp;
        t_suave = c.suave;
        t_duro = -1;
        t_inicio = agora_ms() - c.decorrido;
        TempoDinamico td;
        td.fator = c.fator;
        publica_iteracao(td, c.n_legais, c.prof, c.valor);
        EXPECT_EQ(ponderhit_esgotado(), c.esgotado);
    }
    prof_maxima_pedida = 0;
}

}  // namespace
