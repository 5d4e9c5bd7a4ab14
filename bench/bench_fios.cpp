// Nodes per second of the threaded search with 1, 2, 4 ... workers (up to the cores present),
// each position searched for a fixed time, and the resident memory afterwards.
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include "board/fen.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/relogio.h"
#include "search/fio.h"
#include "search/smp.h"
#include "search/tt.h"
#include "uci/comandos.h"

namespace {

const char* const FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

long rss_kb() {
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int ms = argc > 1 ? std::atoi(argv[1]) : 3000;
    int max_fios = int(std::thread::hardware_concurrency());
    if (max_fios > MAX_FIOS) max_fios = MAX_FIOS;
    if (max_fios < 1) max_fios = 1;

    // The poller reads standard input: give it a pipe that stays open and silent.
    int tubo[2];
    if (pipe(tubo) != 0) return 1;
    dup2(tubo[0], 0);
    // Info lines go to /dev/null; figures go to stderr.
    const int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);

    Posicao pos;
    inicia_motor(pos);
    std::fprintf(stderr, "%d ms per position, %zu positions, Hash %d MB, %u cores\n", ms,
                 sizeof FENS / sizeof *FENS, HASH_MB, std::thread::hardware_concurrency());
    double nps1 = 0;
    for (int n = 1; n <= max_fios; n *= 2) {
        N_THREADS = n;
        std::uint64_t nos = 0;
        std::int64_t tempo = 0;
        for (const char* fen : FENS) {
            le_fen(pos, fen);
            limpa_memoria_pesquisa();
            PedidoBusca pedido;
            pedido.inicio_us = relogio.agora();
            pedido.movetime = ms;
            const std::int64_t t0 = agora_ms();
            pensa_smp(pos, pedido);
            tempo += agora_ms() - t0;
            nos += nos_totais();
        }
        const double nps = double(nos) * 1000.0 / double(tempo > 0 ? tempo : 1);
        if (n == 1) nps1 = nps;
        std::fprintf(stderr, "threads %d: nodes %llu  time %lld ms  nps %.0f  x%.2f\n", n,
                     (unsigned long long)nos, (long long)tempo, nps, nps / nps1);
        if (n * 2 > max_fios && n != max_fios) n = max_fios / 2;  // also measure the core count
    }
    std::fprintf(stderr, "resident memory %ld kB (Hash %d MB)\n", rss_kb(), HASH_MB);
    return 0;
}
