/*
 * Checks which search worker is chosen for the final answer, which move and ponder move are taken
 * from it, and what a memory reset clears. Rows in the case tables describe finished workers;
 * prepara copies them into the shared fios pool, and escolhe_fio or resultado_de then reads that
 * pool. Pool and option globals outlive a case, so every worker is zeroed before each one, and the
 * selection test puts the globals back at its end.
 */
#include <gtest/gtest.h>
#include <initializer_list>
#include "search/controlo.h"
#include "search/fio.h"
#include "search/smp.h"
#include "search/tt.h"

namespace {

struct Resultado {
    int prof, lances_vistos;
    Lance melhor;
    std::initializer_list<Lance> pv;
    // Last and defaulted, so rows that do not depend on a score can leave it out.
    int valor = 0;
};

// Fills the result fields of the first workers as finished searches would leave them.
void prepara(std::initializer_list<Resultado> rs) {
    aloca_fios();
    int j = 0;
    for (Fio* f : fios) {
        // Workers beyond the listed ones keep these zeros, so nothing from a previous, longer case
        // can win a later one.
        f->prof = 0;
        f->lances_vistos = 0;
        f->melhor = 0;
        f->valor = 0;
        f->linhas_n = 0;
    }
    for (const auto& r : rs) {
        // The index is not checked: a case must not list more results than fios has workers.
        Fio* f = fios[j++];
        f->prof = r.prof;
        f->lances_vistos = r.lances_vistos;
        f->melhor = r.melhor;
        f->valor = r.valor;
        LinhaRaiz& linha = f->linhas[0];
        linha.pv_n = 0;
        for (Lance l : r.pv) linha.pv[linha.pv_n++] = l;
        // An empty pv leaves the worker with no root line at all, rather than with a line of
        // length zero.
        f->linhas_n = linha.pv_n > 0 ? 1 : 0;
    }
}

TEST(Smp, DesvioDosFios) {
    const int esperado[MAX_FIOS] = {0, 0, 1, 1, 0, 1, 1, 2};
    for (int j = 0; j < MAX_FIOS; j++) EXPECT_EQ(DESVIO[j], esperado[j]) << j;
}

TEST(Smp, EscolhaDoFio) {
    struct Caso {
        const char* nome;
        bool por_prof;
        // VALOR_MATE - 3 is a mate in 3 plies, or 2 moves: it counts as proof under a limit of 3
        // but not under 1, where the helper at depth 9 wins.
        int mate;  // "go mate N", 0: none
        // Only the first n workers compete: with n = 2 a third one at depth 20 is ignored and the
        // tie at depth 11 goes to index 0.
        int n;
        std::initializer_list<Resultado> fios;
        int esperado;
    } casos[] = {
        {"mais fundo ganha", true, 0, 2, {{11, 30, 100, {}}, {12, 1, 200, {}}}, 1},
        {"desligado: sempre o principal", false, 0, 2, {{11, 30, 100, {}}, {12, 1, 200, {}}}, 0},
        {"menos fundo perde", true, 0, 2, {{12, 1, 100, {}}, {11, 30, 200, {}}}, 0},
        {"mesma prof, mais lances vistos", true, 0, 2, {{12, 3, 100, {}}, {12, 4, 200, {}}}, 1},
        {"empate fica com o menor indice", true, 0, 3, {{12, 3, 100, {}}, {12, 3, 200, {}}, {12, 3, 300, {}}}, 0},
        {"empate entre secundarios", true, 0, 3, {{11, 3, 100, {}}, {12, 3, 200, {}}, {12, 3, 300, {}}}, 1},
        {"secundario posterior com mais lances", true, 0, 3, {{11, 3, 100, {}}, {12, 3, 200, {}}, {12, 5, 300, {}}}, 2},
        {"sem lance nao conta", true, 0, 2, {{11, 30, 100, {}}, {12, 30, 0, {}}}, 0},
        {"sem iteracao nao conta", true, 0, 2, {{0, 0, 100, {}}, {0, 30, 200, {}}}, 0},
        {"principal sem iteracao", true, 0, 2, {{0, 0, 100, {}}, {1, 20, 200, {}}}, 1},
        {"fora dos n fios", true, 0, 2, {{11, 30, 100, {}}, {11, 30, 200, {}}, {20, 30, 300, {}}}, 0},
        // Under "go mate 3" the principal's proof of a mate in 2 wins over a deeper helper's
        // longer mate or plain score; without a proof within N, the deeper helper as always.
        {"mate provado pelo principal", true, 3, 2, {{4, 30, 100, {}, VALOR_MATE - 3}, {9, 30, 200, {}, VALOR_MATE - 11}}, 0},
        {"mate provado, secundario sem mate", true, 3, 2, {{4, 30, 100, {}, VALOR_MATE - 3}, {9, 30, 200, {}, 120}}, 0},
        {"mate longo demais", true, 1, 2, {{4, 30, 100, {}, VALOR_MATE - 3}, {9, 30, 200, {}, 120}}, 1},
        {"mate sem go mate", true, 0, 2, {{4, 30, 100, {}, VALOR_MATE - 3}, {9, 30, 200, {}, 120}}, 1},
    };
    // EXPECT_EQ does not leave the function on a mismatch, so the restore after the loop still
    // runs when a case fails.
    const bool antes = MELHOR_POR_PROF;
    const int mate_antes = mate_pedido;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        prepara(c.fios);
        MELHOR_POR_PROF = c.por_prof;
        mate_pedido = c.mate;
        EXPECT_EQ(escolhe_fio(c.n), c.esperado);
    }
    MELHOR_POR_PROF = antes;
    mate_pedido = mate_antes;
}

// The ponder move is the second move of the chosen worker's line, and only if that line starts
// with its best move; otherwise it is 0. A chosen worker without a move hands both answers over to
// worker 0.
TEST(Smp, ResultadoEPonder) {
    struct Caso {
        const char* nome;
        std::initializer_list<Resultado> fios;
        int b;
        Lance lance, ponder;
    } casos[] = {
        {"ponder da variante do escolhido", {{11, 1, 100, {100, 101}}, {12, 1, 200, {200, 201, 202}}}, 1, 200, 201},
        {"variante que nao comeca pelo lance", {{11, 1, 100, {100, 101}}, {12, 1, 200, {300, 201}}}, 1, 200, 0},
        {"variante de um lance", {{11, 1, 100, {100, 101}}, {12, 1, 200, {200}}}, 1, 200, 0},
        {"escolhido sem lance: o do principal", {{11, 1, 100, {100, 101}}, {12, 1, 0, {200, 201}}}, 1, 100, 101},
        {"principal", {{11, 1, 100, {100, 101}}, {12, 1, 200, {200, 201}}}, 0, 100, 101},
        {"sem lance legal", {{0, 0, 0, {}}}, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        prepara(c.fios);
        // A non-zero start value shows that resultado_de itself writes the 0 when there is no
        // ponder move.
        Lance ponder = 12345;
        EXPECT_EQ(resultado_de(c.b, ponder), c.lance);
        EXPECT_EQ(ponder, c.ponder);
    }
}

TEST(Smp, NovaPartidaLimpaTabelaEHistoria) {
    aloca_fios();
    const u64 chaves[] = {0x123456789ABCDEFULL, 0xFEDCBA9876543210ULL, 42};
    for (u64 k : chaves) tt_grava(k, 0, 6, 25, faz_lance(12, 28), -100, 100);
    SondaTT r{};
    // Without this hit the misses expected after the reset would prove nothing.
    ASSERT_TRUE(tt_sonda(chaves[0], 0, r));
    // Every worker is marked, so a reset that reached only the first would be noticed.
    for (Fio* f : fios) {
        f->hist[0][12][28] = 500;
        f->hist[1][63][0] = 7;
        f->pilha[3].killer[0] = faz_lance(1, 18);
    }
    limpa_memoria_pesquisa();
    for (u64 k : chaves) EXPECT_FALSE(tt_sonda(k, 0, r));
    for (Fio* f : fios) {
        EXPECT_EQ(f->hist[0][12][28], 0);
        EXPECT_EQ(f->hist[1][63][0], 0);
        EXPECT_EQ(f->pilha[3].killer[0], faz_lance(1, 18));  // killers are left as they are
    }
}

}  // namespace
