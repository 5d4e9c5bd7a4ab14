// The pipe helper reports how the driven process ended: a non-zero status or a signal (how a
// sanitizer's report at exit shows) fails the test that started it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include "motor.h"

namespace {

TEST(MotorSaida, FimMauFalhaOTeste) {
    EXPECT_NONFATAL_FAILURE({ Motor m("/bin/sh", {"-c", "exit 3"}); }, "exit status 3");
    EXPECT_NONFATAL_FAILURE({ Motor m("/bin/sh", {"-c", "kill -SEGV $$"}); }, "signal 11");
}

TEST(MotorSaida, FimBomOuJaVistoNaoFalha) {
    { Motor m("/bin/sh", {"-c", "read x; exit 0"}); }
    Motor m("/bin/sh", {"-c", "exit 3"});
    EXPECT_EQ(m.espera_fim(10000), 3);   // taken by the test: not reported again
    EXPECT_EQ(m.fim_texto(), "exit status 3");
}

TEST(MotorSaida, MotorTerminaLimpo) {
    const auto linhas = corre_motor("uci\nquit\n");
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back(), "uciok");
}

}  // namespace
