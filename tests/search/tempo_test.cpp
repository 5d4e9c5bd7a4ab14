#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include "board/fen.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/relogio.h"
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
        prof_maxima_pedida = 0;
        modo_infinito = false;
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
        // Less than the overhead left: nothing to pay a search with beyond the first iteration.
        {"30 ms restantes", INICIAL, 30, 0, 0, -1, 30, 50, 3, true, true, 0, 0, false},
        {"11 ms restantes", INICIAL, 11, 0, 0, -1, 11, 50, 3, true, true, 0, 0, false},
        // The first clock whose half after the overhead pays the formula's floor.
        {"70 ms restantes", INICIAL, 70, 0, 0, -1, 70, 50, 3, true, true, 5, 10, false},
        {"69 ms restantes", INICIAL, 69, 0, 0, -1, 69, 50, 3, true, true, 4, 9, false},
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
        {"margem maior que o relogio", INICIAL, 1000, 0, 0, -1, 1000, 5000, 3, true, true, 0, 0, false},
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
        const LimitesTempo lim = calcula_tempo(posicao(c.fen), c.T, c.I, c.mtg, c.MT, c.OT);
        EXPECT_EQ(lim.suave, c.suave);
        EXPECT_EQ(lim.duro, c.duro);
        EXPECT_EQ(lim.apertado, c.apertado);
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
        const LimitesTempo lim = calcula_tempo(p, c.T, c.I, 0, -1, c.OT);
        EXPECT_GE(lim.suave, 5);
        EXPECT_GE(lim.duro, 10);
        EXPECT_LE(lim.suave, lim.duro);
        if (c.longo) {
            EXPECT_GT(lim.duro, 3600 * 1000);
        }
        // Never more than a third of what is on the clock.
        EXPECT_LE(lim.duro, std::max<std::int64_t>(10, (c.T - 50) / 3));
    }
}

TEST_F(Tempo, RelogioNaoMaiorQueOChao) {
    // With no more than 10 ms left the formula's floor would outlast the clock: the search must
    // stop inside half of what is left after the overhead, whatever the other inputs say.
    struct { const char* fen; std::int64_t I, OT; std::int32_t mtg, overhead; } variantes[] = {
        {INICIAL, 0, 5, 0, 50}, {TRES_PECAS, 0, 5, 0, 50}, {INICIAL, 1000, 60000, 0, 0},
        {INICIAL, 0, 0, 1, 0}, {TRES_PECAS, 5000, 1, 40, 5000}};
    for (const auto& v : variantes) {
        for (std::int64_t T = 0; T <= 10; T++) {
            SCOPED_TRACE(testing::Message() << v.fen << " T " << T << " I " << v.I << " mtg " << v.mtg);
            MOVE_OVERHEAD = v.overhead;
            const LimitesTempo lim = calcula_tempo(posicao(v.fen), T, v.I, v.mtg, -1, v.OT);
            // 0 still plays the first iteration's move, which the clock always lets finish.
            EXPECT_GE(lim.duro, 0);
            EXPECT_LE(lim.duro, std::max<std::int64_t>(T - v.overhead, 0) / 2);
            EXPECT_GE(lim.suave, 0);
            EXPECT_LE(lim.suave, lim.duro / 2);
            if (T <= 2) {
                EXPECT_EQ(lim.suave, 0);  // the first iteration is the last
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
        EXPECT_EQ(limite_suave(LimitesTempo{c.suave, c.duro, c.apertado}, c.fator), c.esperado);
    }
}

// The clock of a search, on a time source the test moves by hand (microseconds).
std::int64_t agora_falso = 0;
std::int64_t fonte_falsa() { return agora_falso; }

constexpr std::int64_t MS = 1000;

TEST_F(Tempo, ParagensAposIteracao) {
    RelogioBusca r(fonte_falsa);
    TempoDinamico td;
    r.inicia(0, LimitesTempo{}, false);
    const std::int64_t longe = 1000000 * MS;  // far past any limit counted from 0
    EXPECT_FALSE(r.para_apos_iteracao(td, 1, 3, longe));
    EXPECT_TRUE(r.para_apos_iteracao(td, 1, 4, longe));
    EXPECT_FALSE(r.para_apos_iteracao(td, 2, 40, longe));
    modo_infinito = true;
    EXPECT_FALSE(r.para_apos_iteracao(td, 1, 4, longe));
    modo_infinito = false;
    prof_maxima_pedida = 6;
    EXPECT_FALSE(r.para_apos_iteracao(td, 1, 5, longe));
    prof_maxima_pedida = 0;
    r.inicia(0, LimitesTempo{100, -1, false}, false);
    EXPECT_FALSE(r.para_apos_iteracao(td, 20, 1, 100 * MS - 1));
    EXPECT_TRUE(r.para_apos_iteracao(td, 20, 1, 100 * MS));
    r.publica_iteracao(td, 20, 1, 0);
    EXPECT_FALSE(r.deve_parar(longe));  // no hard limit
    r.inicia(0, LimitesTempo{-1, 100, false}, false);
    r.publica_iteracao(td, 20, 1, 0);
    EXPECT_FALSE(r.deve_parar(100 * MS - 1));
    EXPECT_TRUE(r.deve_parar(100 * MS));
}

TEST_F(Tempo, PrimeiraIteracaoAcabaSempre) {
    // A hard limit of 0 or 1 ms passes before depth 1 has ended; it is honoured only after.
    RelogioBusca r(fonte_falsa);
    TempoDinamico td;
    for (std::int64_t duro : {0, 1}) {
        r.inicia(5 * MS, LimitesTempo{0, duro, false}, false);
        EXPECT_FALSE(r.deve_parar(5 * MS + duro * MS + 500));
        r.publica_iteracao(td, 20, 0, 0);  // the start, not an iteration
        EXPECT_FALSE(r.deve_parar(5 * MS + duro * MS + 500));
        r.publica_iteracao(td, 20, 1, 0);
        EXPECT_TRUE(r.iteracao_feita());
        EXPECT_TRUE(r.deve_parar(5 * MS + duro * MS + 500));
    }
}

TEST_F(Tempo, TabelaDeRelogios) {
    // The limits each clock gets in the start position (N = 15, defaults otherwise), with the
    // opponent on the same clock; and the same limits held back while pondering, then
    // installed at ponderhit. The hard limit never exceeds half of what is left after the
    // overhead; above that range the formula's own values stand.
    struct Caso {
        std::int64_t T, I;
        std::int32_t overhead;
        std::int64_t suave, duro;
    } casos[] = {
        {0, 0, 50, 0, 0},      {1, 0, 50, 0, 0},     {2, 0, 50, 0, 0},       {4, 0, 50, 0, 0},
        {10, 0, 50, 0, 0},     {11, 0, 50, 0, 0},    {12, 0, 50, 0, 0},      {20, 0, 50, 0, 0},
        {59, 0, 50, 2, 4},     {60, 0, 50, 2, 5},    {61, 0, 50, 2, 5},      {100, 0, 50, 5, 10},
        {1000, 0, 50, 12, 63},
        {0, 0, 0, 0, 0},       {1, 0, 0, 0, 0},      {2, 0, 0, 0, 1},        {4, 0, 0, 1, 2},
        {10, 0, 0, 2, 5},      {11, 0, 0, 2, 5},     {12, 0, 0, 3, 6},       {20, 0, 0, 5, 10},
        {59, 0, 0, 5, 10},     {60, 0, 0, 5, 10},    {61, 0, 0, 5, 10},      {100, 0, 0, 5, 10},
        {1000, 0, 0, 13, 66},
        {0, 1000, 50, 0, 0},   {1, 1000, 50, 0, 0},  {2, 1000, 50, 0, 0},    {4, 1000, 50, 0, 0},
        {10, 1000, 50, 0, 0},  {11, 1000, 50, 0, 0}, {12, 1000, 50, 0, 0},   {20, 1000, 50, 0, 0},
        {59, 1000, 50, 2, 4},  {60, 1000, 50, 2, 5}, {61, 1000, 50, 2, 5},   {100, 1000, 50, 5, 16},
        {1000, 1000, 50, 52, 263},
        {4, 1000, 0, 1, 2},    {12, 1000, 0, 3, 6},  {60, 1000, 0, 5, 20},   {1000, 1000, 0, 53, 266},
    };
    const Posicao p = posicao(INICIAL);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " I " << c.I << " overhead " << c.overhead);
        MOVE_OVERHEAD = c.overhead;
        const LimitesTempo lim = calcula_tempo(p, c.T, c.I, 0, -1, c.T);
        EXPECT_EQ(lim.suave, c.suave);
        EXPECT_EQ(lim.duro, c.duro);
        RelogioBusca r(fonte_falsa);
        r.inicia(0, lim, false);
        EXPECT_EQ(r.limites().duro, c.duro);
        r.inicia(0, lim, true);
        EXPECT_EQ(r.limites().suave, -1);
        EXPECT_EQ(r.limites().duro, -1);
        r.ponderhit(700 * MS);
        EXPECT_EQ(r.limites().suave, c.suave);
        EXPECT_EQ(r.limites().duro, c.duro);
        // The poll looks every 50 us under a hard limit of a few ms, before the ponderhit too.
        r.inicia(0, lim, true);
        EXPECT_EQ(r.intervalo_sondagem_us(), c.duro < 10 ? 50 : 1000);
    }
}

TEST_F(Tempo, LimiteDuroMonotonoNoRelogio) {
    // More time on the clock never means a shorter hard limit, with no step anywhere.
    struct { const char* fen; std::int64_t I; std::int32_t mtg, overhead; bool adversario; } variantes[] = {
        {INICIAL, 0, 0, 50, true}, {INICIAL, 0, 0, 0, true},    {INICIAL, 100, 0, 50, true},
        {TRES_PECAS, 0, 0, 50, true}, {INICIAL, 0, 1, 50, true}, {INICIAL, 30, 40, 200, false}};
    for (const auto& v : variantes) {
        SCOPED_TRACE(testing::Message() << v.fen << " I " << v.I << " mtg " << v.mtg << " overhead " << v.overhead);
        MOVE_OVERHEAD = v.overhead;
        const Posicao p = posicao(v.fen);
        std::int64_t antes = -1;
        for (std::int64_t T = 0; T <= 70000; T++) {
            const LimitesTempo lim = calcula_tempo(p, T, v.I, v.mtg, -1, v.adversario ? T : -1);
            ASSERT_GE(lim.duro, antes) << "T " << T;
            // A step is at most what one more ms of clock can buy (mtg 1: a third of it).
            if (antes >= 0) {
                ASSERT_LE(lim.duro - antes, 1) << "T " << T;
            }
            ASSERT_LE(lim.duro, std::max<std::int64_t>(T - v.overhead, 0) / 2) << "T " << T;
            antes = lim.duro;
        }
    }
}

TEST_F(Tempo, ParagemDaPesquisaAnteriorNaoPassa) {
    // The last search ended on a mate within reach (or a single legal move): a ponderhit of the
    // next search, before its principal worker has published anything, must not stop it.
    RelogioBusca r(fonte_falsa);
    TempoDinamico td;
    const LimitesTempo minuto{799, 3996, false};
    r.inicia(0, minuto, true);
    r.publica_iteracao(td, 30, 5, 30997);
    r.ponderhit(1 * MS);
    EXPECT_TRUE(r.deve_parar(1 * MS));  // a normal search would have stopped there

    r.inicia(2000 * MS, minuto, true);
    r.ponderhit(2001 * MS);
    EXPECT_FALSE(r.deve_parar(2001 * MS));
    r.publica_iteracao(td, 30, 1, 20);
    EXPECT_FALSE(r.deve_parar(2002 * MS));
}

TEST_F(Tempo, TempoDePonderConta) {
    // A 60 s clock in the start position: soft 799 ms, hard 3996 ms. The soft limit counts from
    // the go ponder line, the hard one from the ponderhit.
    RelogioBusca r(fonte_falsa);
    TempoDinamico td;
    const LimitesTempo minuto{799, 3996, false};
    struct Caso {
        const char* nome;
        std::int64_t ponderhit_ms;  // after go ponder
        bool feita;
        std::int64_t parada_ms;  // first ms after go ponder at which it stops
    } casos[] = {
        {"10 s de ponder", 10000, true, 10000},
        {"0,3 s de ponder", 300, true, 799},
        {"ponderhit logo", 0, true, 799},
        // No iteration yet: nothing to answer with before depth 1, then at once.
        {"10 s sem iteracao", 10000, false, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::int64_t go = 50000 * MS;
        r.inicia(go, minuto, true);
        if (c.feita) r.publica_iteracao(td, 30, 9, 20);
        // While pondering nothing stops it.
        EXPECT_FALSE(r.deve_parar(go + c.ponderhit_ms * MS - 1));
        r.ponderhit(go + c.ponderhit_ms * MS);
        if (c.parada_ms < 0) {
            EXPECT_FALSE(r.deve_parar(go + 20000 * MS));
            r.publica_iteracao(td, 30, 1, 20);
            EXPECT_TRUE(r.deve_parar(go + 20000 * MS));
            continue;
        }
        if (c.parada_ms > c.ponderhit_ms) {
            EXPECT_FALSE(r.deve_parar(go + c.parada_ms * MS - 1));
        }
        EXPECT_TRUE(r.deve_parar(go + c.parada_ms * MS));
        // The worker's own test between iterations agrees.
        EXPECT_TRUE(r.para_apos_iteracao(td, 30, 9, go + std::max(c.parada_ms, std::int64_t(799)) * MS));
        // The info lines count from the ponderhit.
        EXPECT_EQ(r.decorrido_ms(go + (c.ponderhit_ms + 5) * MS), 5);
    }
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
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DT_FORCA = c.forca;
        prof_maxima_pedida = c.pmp;
        RelogioBusca r(fonte_falsa);
        r.inicia(0, LimitesTempo{c.suave, -1, false}, true);
        TempoDinamico td;
        td.fator = c.fator;
        r.publica_iteracao(td, c.n_legais, c.prof, c.valor);
        r.ponderhit(c.decorrido * MS);
        EXPECT_EQ(r.deve_parar(c.decorrido * MS), c.esgotado);
    }
    prof_maxima_pedida = 0;
}

}  // namespace
