// Node and mate limits with several workers, through the engine binary.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "limites.h"
#include "motor.h"

using namespace limites_go;

namespace {

const std::string MEIO_JOGO = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";

TEST(LimitesGoFios, NosSomadosDeTodosOsFios) {
    struct Caso {
        const char* go;
        std::uint64_t limite;
    } casos[] = {
        {"go nodes 1", 1},
        {"go nodes 20000", 20000},
        {"go nodes 777", 777},
        {"go wtime 600000 btime 600000 nodes 30000", 30000},
    };
    Motor m;
    m.envia("setoption name Threads value 4");
    m.envia("position fen " + MEIO_JOGO);
    for (int volta = 0; volta < 3; volta++) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.go);
            m.envia(c.go);
            const Resposta r = resposta(m, MEIO_JOGO, 30000);
            ASSERT_TRUE(r.completa);
            // The limit counts the nodes of all four workers, not of the first alone.
            EXPECT_GE(r.nos, c.limite);
            EXPECT_LE(r.nos, c.limite + folga_nos(4));
        }
    }
    // The clock first: the workers must not wait for a node limit out of reach.
    m.envia("go nodes 400000000 wtime 300 btime 300");
    const Resposta r = resposta(m, MEIO_JOGO, 20000);
    ASSERT_TRUE(r.completa);
    EXPECT_LT(r.nos, 400000000u);
}

TEST(LimitesGoFios, MateSemMateParaNaProfundidadePedida) {
    // Without a mate the depth limit ends the search; the secondary workers stop there too,
    // so no deeper result follows.
    Motor m;
    m.envia("setoption name Threads value 4");
    m.envia("position fen " + MEIO_JOGO);
    m.envia("go mate 2 depth 6");
    Resposta r = resposta(m, MEIO_JOGO, 60000);
    ASSERT_TRUE(r.completa);
    EXPECT_EQ(r.prof_max, 6);
    const std::string mate2 = "k7/8/2K5/8/8/8/8/1R6 w - - 0 1";
    m.envia("position fen " + mate2);
    m.envia("go mate 2");
    r = resposta(m, mate2, 60000);
    ASSERT_TRUE(r.completa);
    EXPECT_EQ(r.ultimo_valor, "mate 2");
}

}  // namespace
