/*
 * Checks that evaluating two positions at once from two threads yields only results that belong to
 * the position asked about. The two permitted values of each position, material layer alone and
 * full, are first recorded on a single thread. Both threads then repeat the call and count every
 * result that is neither.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board/fen.h"
#include "eval/contexto.h"
#include "eval/estilo.h"
#include "quarn/quarn.h"
#include "tests/util/inicio.h"

namespace {

// Two callers at once: the one that finds the working state taken gets the material layer
// alone, never a value mixed from the other's board.
TEST(QuarnGuarda, DuasChamadasSimultaneasNaoSeMisturam) {
    garante_inicio();
    QuarnEval::inicia();
    QuarnEval::aplica_personalidade('d');
    Posicao a, b;
    ASSERT_TRUE(le_fen(a, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(le_fen(b, "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    contexto_raiz(a);

    // EXTRA_EVAL is shared, so both settings are sampled before the threads exist. If the full and
    // material values were equal, the loop below could not tell them apart.
    QuarnEval::EXTRA_EVAL = false;
    const int material_a = avalia_quarn(a, -32000, 32000);
    const int material_b = avalia_quarn(b, -32000, 32000);
    QuarnEval::EXTRA_EVAL = true;
    const int cheio_a = avalia_quarn(a, -32000, 32000);
    const int cheio_b = avalia_quarn(b, -32000, 32000);
    ASSERT_NE(cheio_a, material_a);
    ASSERT_NE(cheio_b, material_b);

    std::atomic<int> erros{0};
    auto corre = [&](const Posicao& p, int cheio, int material) {
        for (int i = 0; i < 20000; ++i) {
            const int v = avalia_quarn(p, -32000, 32000);
            if (v != cheio && v != material) erros.fetch_add(1);
        }
    };
    std::thread t1(corre, std::cref(a), cheio_a, material_a);
    std::thread t2(corre, std::cref(b), cheio_b, material_b);
    t1.join();
    t2.join();
    EXPECT_EQ(erros.load(), 0);
}

}  // namespace
