// Perft speed: leaf nodes per second, single thread, make-and-test at every ply.
#include <cstdio>
#include "board/fen.h"
#include "board/perft.h"
#include "platform/plataforma.h"
#include "uci/comandos.h"

// Counts the leaves of two positions to a fixed depth with perft and divides by the elapsed
// nanoseconds, after inicia_motor has set the engine up.
int main() {
    Posicao p;
    inicia_motor(p);
    struct {
        const char* nome;
        const char* fen;
        int prof;
    } casos[] = {
        {"startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
    };
    for (const auto& c : casos) {
        le_fen(p, c.fen);
        const auto t0 = agora_ns();
        const auto n = perft(p, c.prof);
        const double s = double(agora_ns() - t0) * 1e-9;
        // The known leaf counts are 119,060,324 and 193,690,690; they are printed here, not
        // compared.
        std::printf("%-9s depth %d  nodes %llu  time %.3f s  %.1f Mnps\n", c.nome, c.prof,
                    (unsigned long long)n, s, double(n) / s / 1e6);
    }
}
