/*
 * Runs the same evaluations on one thread and then on four at once, and checks that the shared
 * statistics lose no sample under concurrent updates.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <thread>
#include <vector>
#include "../eval/apoio_eval.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"

namespace {

TEST(Estatisticas, VariosFiosNaoPerdemAmostras) {
    OpcoesPadrao op;
    std::vector<Posicao> ps;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) ps.push_back(pos_de(POSICOES_VARIADAS[i]));
    constexpr int FIOS = 4, VOLTAS = 40;
    auto corre = [&ps] {
        for (int v = 0; v < VOLTAS; v++)
            for (const Posicao& p : ps) avalia_kelto(p);
    };
    // One thread alone gives the reference sums.
    estat_reinicia();
    corre();
    double soma1[N_GRUPOS], min1[N_GRUPOS];
    for (int g = 0; g < N_GRUPOS; g++) {
        soma1[g] = est_soma[g].load();
        min1[g] = est_min[g].load();
    }
    // The reference values are copied out before this second reset.
    estat_reinicia();
    std::vector<std::thread> fios;
    for (int f = 0; f < FIOS; f++) fios.emplace_back(corre);
    for (auto& t : fios) t.join();
    LOG_ESTAT = false;
    // Each evaluation counts two samples, so one position gives 2 * 4 * 40 = 320.
    EXPECT_EQ(est_n.load(), 2.0 * FIOS * VOLTAS * double(ps.size()));
    for (int g = 0; g < N_GRUPOS; g++) {
        // Threads add in varying order, which changes the rounding of a sum; a minimum is
        // unaffected and must match exactly.
        EXPECT_NEAR(est_soma[g].load(), FIOS * soma1[g], 1e-9 * std::fabs(FIOS * soma1[g]) + 1e-6) << g;
        EXPECT_EQ(est_min[g].load(), min1[g]) << g;
    }
}

}  // namespace
