// Fixed-depth search of a fixed set of positions on one worker: total nodes (the same on every
// run, a signature of the search) and nodes per second.
// Usage: bench_search [depth] [techniques to switch off: rfp,fut,lmp,vert,emr,lmr,se,null,pvs,all]
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/comum/busca_bancada.h"
#include "uci/comandos.h"

int main(int argc, char** argv) {
    const int prof = argc > 1 ? std::atoi(argv[1]) : 8;
    bancada::ajusta_tecnicas(argc > 2 ? argv[2] : "");
    // Info lines go to /dev/null; figures go to standard error.
    const int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);

    Posicao pos;
    inicia_motor(pos);
    bancada::prepara_busca();
    std::uint64_t nos = 0;
    std::int64_t tempo = 0;
    for (int i = 0; i < bancada::N_FENS_BUSCA; i++) {
        const char* fen = bancada::FENS_BUSCA[i];
        const bancada::ResultadoBancada r = bancada::busca_bancada(fen, prof);
        tempo += r.ms;
        nos += r.nos;
        std::fprintf(stderr, "%2d %12llu nodes %7lld ms  %s\n", i + 1, (unsigned long long)r.nos, (long long)r.ms, fen);
    }
    std::fprintf(stderr, "switched off: %s\n", argc > 2 ? argv[2] : "none");
    std::fprintf(stderr, "depth %d, %d positions\nsignature (total nodes): %llu\ntime %lld ms, nps %.0f\n", prof,
                 bancada::N_FENS_BUSCA, (unsigned long long)nos, (long long)tempo,
                 double(nos) * 1000.0 / double(tempo > 0 ? tempo : 1));
    return 0;
}
