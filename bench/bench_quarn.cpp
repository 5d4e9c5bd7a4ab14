// Quarn evaluations per second over a varied set of positions, each scored with itself as the
// root of the search (engine colour = side to move), as at the leaves of a search from it.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include "board/ataques.h"
#include "board/fen.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "eval/estilo.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/relogio.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/tt.h"

namespace {

// The order matters: main takes the positions to search by index, counting on the 15 openings
// standing first. A position added to or removed from that group moves the slice.
const char* const FENS[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3",
    "rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "rnbqkb1r/pp3ppp/4pn2/2pp4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 0 5",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4",
    "rnbqkbnr/ppp2ppp/4p3/3p4/3PP3/8/PPP2PPP/RNBQKBNR w KQkq d6 0 3",
    "rnbqkb1r/ppp1pp1p/5np1/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq d6 0 4",
    "r1bqkbnr/pp1ppppp/2n5/2p5/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 2 3",
    "rnbqkb1r/pp2pppp/2p2n2/3p4/2PP4/5N2/PP2PPPP/RNBQKB1R w KQkq - 2 4",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 0 5",
    "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqkbnr/pp2pppp/2p5/3p4/3PP3/8/PPP2PPP/RNBQKBNR w KQkq d6 0 3",
    // Middlegames.
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2PBPN2/PP1N1PPP/R2QK2R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp3ppp/2nbpn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 1 9",
    "r2qkb1r/pp1n1ppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP3PPP/R1B1KB1R w KQkq - 2 7",
    "r1bqr1k1/pppn1pbp/3p1np1/4p3/2PPP3/2N2NP1/PP3PBP/R1BQR1K1 b - - 3 9",
    "2r2rk1/pp1bqppp/2n1pn2/3p4/3P4/2PBPN2/P2N1PPP/R2Q1RK1 w - - 5 13",
    "r4rk1/pp2qppp/2nbpn2/3p4/3P4/2PBPN2/PQ3PPP/R1B2RK1 w - - 4 12",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 11",
    "r1b2rk1/1pq1bppp/p1nppn2/8/3NPP2/2N1B3/PPP1B1PP/R2Q1RK1 w - - 1 10",
    "2kr1b1r/ppp1qppp/2n1bn2/4p3/4P3/2N1BN2/PPPQ1PPP/2KR1B1R w - - 8 9",
    "r3r1k1/pp3pbp/1qp1bnp1/8/3P4/1BN1BQ2/PP3PPP/R4RK1 w - - 4 15",
    "rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - 7 11",
    "r1bq1rk1/4bppp/p1np1n2/1p2p3/4P3/1BP2N1P/PP1P1PP1/RNBQR1K1 w - - 1 10",
    "1rbq1rk1/p1p1bppp/2p2n2/3p4/3P4/2NBP3/PP3PPP/R1BQ1RK1 w - - 0 10",
    "r2qr1k1/ppp2ppp/2n2n2/3p1b2/1b1P4/2N1PN2/PP1BBPPP/R2Q1RK1 w - - 5 10",
    "3r1rk1/pp2qppp/2n1b3/2bpP3/8/2PB1N2/PP1Q1PPP/R3R1K1 w - - 3 16",
    "r1b1kb1r/pp3ppp/1qn1pn2/3p4/3P1B2/2N1PN2/PP3PPP/R2QKB1R w KQkq - 0 8",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1P1BPN2/PBPN1PPP/R2Q1RK1 w - - 0 10",
    "2rq1rk1/1b2bppp/p2ppn2/1p6/3BP3/1BN2Q2/PPP2PPP/3R1RK1 w - - 4 14",
    // Sharp or unbalanced.
    "rnb1k2r/ppp2ppp/3p1q2/2b1p3/2B1P3/2NP4/PPP2PPP/R1BQK1NR w KQkq - 2 6",
    "r1bqk2r/ppp2ppp/2n5/3np3/1b6/2NP1N2/PP2PPPP/R1BQKB1R w KQkq - 0 7",
    "rnbq1rk1/ppp2ppp/8/3pP3/1b1Pn3/2N2N2/PP3PPP/R1BQKB1R w KQ - 1 8",
    "r3kb1r/pp3ppp/2n1bn2/q2p4/3P4/2N1BN2/PP2BPPP/R2QK2R w KQkq - 2 10",
    "r1b1k2r/pp1n1ppp/2pbpq2/3p4/2PP4/2N1PN2/PPQ2PPP/R1B1KB1R w KQkq - 2 8",
    // Endgames.
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/2R3K1 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/8 w - - 0 40",
    "8/8/4k3/8/2K5/8/3Q4/8 w - - 0 1",
    "8/8/8/2k5/8/8/1R6/4K3 b - - 0 1",
    "4k3/8/8/8/8/8/8/2B1K1N1 w - - 0 1",
    "8/3k4/8/8/8/8/3K4/8 w - - 0 1",
    "8/8/1kp5/8/2P5/1K6/8/8 w - - 0 50",
    "8/p4pk1/1p4p1/8/8/1P4P1/P4PK1/8 b - - 0 35",
    "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30",
    "8/6k1/8/5PP1/8/6K1/8/4r3 w - - 0 55",
    "2b5/5kp1/3p3p/p2P4/P4P2/6P1/5K1P/3B4 w - - 0 41",
    "8/8/3k4/3p4/3P4/3K4/8/8 w - - 0 60",
    "5k2/5p2/4pPp1/6P1/8/4K3/8/8 w - - 0 48",
    "8/1p3k2/p1p5/P1P5/1P6/4K3/8/8 b - - 0 44",
    "4k3/8/8/3N4/8/8/8/4K1n1 w - - 0 1",
    "r7/6k1/8/8/8/8/5PK1/7R w - - 0 50",
    "8/8/2k5/8/8/5q2/8/1K4Q1 w - - 0 70",
    "6k1/8/6K1/6P1/8/8/8/8 w - - 0 80",
    "8/4k3/8/8/3NB3/8/8/4K3 w - - 0 60",
};
constexpr int N_FENS = int(sizeof(FENS) / sizeof(FENS[0]));

// Writing the sum to a volatile keeps the compiler from dropping evaluations whose results nothing
// else reads.
volatile long long sumidouro;

// Evaluations per second of f over the set; each position is evaluated with its own root context.
template <class F>
double mede(const std::vector<Posicao>& ps, F&& f) {
    using relogio = std::chrono::steady_clock;
    // So many calls between two clock reads make the cost of reading the clock negligible, even
    // for a fast evaluation.
    constexpr int REPETICOES = 4000;
    long long soma = 0;
    double dt = 0;
    // Five passes over the whole set spread each position's samples over the run, so a brief
    // disturbance does not fall on one position alone.
    for (int volta = 0; volta < 5; ++volta)
        for (const Posicao& p : ps) {
            // The context belongs to one root, so it is set again for each position, and before
            // the clock starts so that its cost stays out of dt.
            contexto_raiz(p);
            const auto t0 = relogio::now();
            for (int r = 0; r < REPETICOES; ++r) soma += f(p);
            dt += std::chrono::duration<double>(relogio::now() - t0).count();
        }
    sumidouro = soma;
    // Every position gets the same number of calls, so slow positions weigh more in the time. With
    // 60 positions the count is 5 x 4000 x 60 = 1,200,000 evaluations, divided by the summed
    // seconds.
    return 5.0 * REPETICOES * double(ps.size()) / dt;
}

// Nodes per second of one worker searching each position for `ms` milliseconds; the worker's
// "info" lines are sent to /dev/null.
double nps_pesquisa(const std::vector<Posicao>& ps, int ms) {
    // Text still buffered from earlier printf calls would otherwise be written after the switch
    // and end up in /dev/null.
    std::fflush(stdout);
    // This second descriptor on the real output is what makes it possible to put descriptor 1 back
    // at the end.
    const int guardado = dup(1);
    const int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    std::uint64_t nos = 0;
    std::int64_t tempo = 0;
    for (const Posicao& p : ps) {
        // Clearing the table and the history makes each search start cold. Without it the second
        // evaluation measured would profit from entries left by the first, and the two speeds
        // could not be compared.
        tt_limpa();
        fios_limpa_historia();
        contexto_raiz(p);
        shashin_raiz(p);
        // No stop, infinite or ponder state from an earlier search may carry over into this one.
        parar.store(false);
        modo_infinito.store(false);
        modo_ponder.store(false);
        prof_maxima_pedida = 0;
        const std::int64_t t0 = agora_ms();
        // The limit here is time, ms for each position, where busca_bancada asks for a depth and
        // passes default limits.
        relogio.inicia(relogio.agora(), LimitesTempo{-1, ms, false}, false);
        // Worker 0 must exist already, so aloca_fios has to run before this function. It is set up
        // as the principal and searches on the calling thread.
        Fio* f = fios[0];
        f->id = 0;
        f->principal = true;
        f->desvio = 0;
        f->pensa(p);
        // The time really spent is added, not ms, since a search can end a little before or after
        // its limit.
        tempo += agora_ms() - t0;
        nos += f->nos.load();
    }
    // Puts default limits back, so the clock does not keep the last position's time limit.
    relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    // The info lines still in the buffer must leave while descriptor 1 points to /dev/null;
    // flushed after the next line, they would appear among the figures.
    std::fflush(stdout);
    dup2(guardado, 1);
    close(guardado);
    close(nulo);
    // For example, 8,000,000 nodes in 8,000 ms give 1,000,000 nodes per second. A total of zero
    // milliseconds gives 0 instead of a division by zero.
    return tempo > 0 ? 1000.0 * double(nos) / double(tempo) : 0.0;
}

}  // namespace

// Builds the tables before any position is read or scored, then times the evaluation alone under
// several settings, and last the whole search. The settings are globals that outlast each
// measurement, so each one changed must be put back before the next figure.
int main() {
    inicia_tabelas();
    inicia_zobrist();
    QuarnEval::inicia();
    inicia_avaliacao();
    std::vector<Posicao> ps;
    for (int i = 0; i < N_FENS; i++) {
        Posicao p{};
        // A FEN that is refused is left out, so the printed count can be below N_FENS and later
        // positions move down an index.
        if (le_fen(p, FENS[i])) ps.push_back(p);
    }
    std::printf("positions: %zu\n", ps.size());

    const double cheia = mede(ps, [](const Posicao& p) { return avalia_quarn(p, -32000, 32000); });
    std::printf("avalia_quarn, full window (board scan every call): %10.0f evaluations/s\n", cheia);
    // Only the bounds differ from the measurement above, so the gap between the two figures is
    // what a narrow window saves.
    const double estreita = mede(ps, [](const Posicao& p) { return avalia_quarn(p, -50, 50); });
    std::printf("avalia_quarn, window -50..50 (scan when in reach): %10.0f evaluations/s\n", estreita);
    for (char letra : {'h', 'p'}) {
        QuarnEval::aplica_personalidade(letra);
        const double v = mede(ps, [](const Posicao& p) { return avalia_quarn(p, -32000, 32000); });
        std::printf("avalia_quarn, full window, personality %c:          %10.0f evaluations/s\n", letra, v);
    }
    // Without this, personality p from the last turn of the loop would carry over into the
    // material and search figures.
    QuarnEval::aplica_personalidade('d');
    QuarnEval::EXTRA_EVAL = false;
    const double material = mede(ps, [](const Posicao& p) { return avalia_quarn(p, -32000, 32000); });
    std::printf("avalia_quarn, material layer only:                 %10.0f evaluations/s\n", material);
    // The searches below must score their leaves with the extra layers on again.
    QuarnEval::EXTRA_EVAL = true;

    // Search speed with the Quarn leaves against the Kelto leaves, one worker, 1 s a position.
    tt_aloca(64);
    aloca_fios();
    // Indexes 15 to 22, the end being exclusive: the first eight middlegames, provided that no
    // opening was refused.
    const std::vector<Posicao> meio(ps.begin() + 15, ps.begin() + 23);
    // By the labels printed below, 2 selects the Quarn leaves and 1 the Kelto leaves; all else is
    // equal in the two runs.
    AVAL_MODO = 2;
    const double nq = nps_pesquisa(meio, 1000);
    AVAL_MODO = 1;
    const double nk = nps_pesquisa(meio, 1000);
    std::printf("search, Evaluation quarn, %zu positions x 1 s:      %10.0f nodes/s\n", meio.size(), nq);
    std::printf("search, Evaluation kelto, %zu positions x 1 s:      %10.0f nodes/s\n", meio.size(), nk);
    return 0;
}
