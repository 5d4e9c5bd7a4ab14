#pragma once
// The search benchmark's positions and its procedure for one position, shared by the benchmark
// and by the test that checks its node signature.
#include <cstdint>
#include <string>
#include "board/fen.h"
#include "board/jogo.h"
#include "eval/contexto.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/relogio.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/tt.h"

namespace bancada {

inline constexpr const char* FENS_BUSCA[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqk2r/ppppppbp/5np1/8/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5",
    "r1bqk2r/pp1nbppp/2p1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 2 7",
    "rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    // Middlegames.
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2kr3r/ppp2ppp/2n1b3/2b1p3/4P3/2NB1N2/PPP2PPP/R1B2RK1 w - - 4 11",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N2NP1/PP3PBP/R1BQR1K1 w - - 0 10",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12",
    "2kr3r/pp1q1ppp/5n2/1Nb5/2Pp1B2/7Q/P4PPP/1R3RK1 w - - 0 1",
    "1rbq1rk1/p1b1nppp/1p2p3/8/1B1pN3/P2B4/1P3PPP/2RQ1R1K w - - 0 1",
    "r4rk1/pp1b1ppp/2n1p3/q2pP3/3P4/P1P2N2/2Q2PPP/R1B2RK1 w - - 1 14",
    "4rrk1/pp3ppp/3q4/3p4/3n4/P2B4/1PQ2PPP/R4RK1 w - - 0 18",
    "6k1/p3q2p/1nr3pB/8/3Q1P2/6P1/PP5P/3R2K1 b - - 0 1",
    // Endgames.
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 30",
    "8/8/1p6/1P1k4/3P4/4K3/8/8 b - - 0 45",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 47",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "8/3k4/8/8/8/8/4KP2/8 w - - 0 1",
    "8/8/8/8/5k2/8/3RK3/6r1 w - - 0 1",
    "5k2/8/8/8/8/8/1q6/R3K3 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/3R4 w - - 0 1",
};
inline constexpr int N_FENS_BUSCA = int(sizeof FENS_BUSCA / sizeof *FENS_BUSCA);

// Switches off the techniques named in a comma-separated list (rfp, fut, lmp, vert, emr, lmr,
// se, null, pvs; "all" stands for the first seven) and switches every other one on.
inline void ajusta_tecnicas(const std::string& lista) {
    const std::string sem = "," + lista + ",";
    auto nomeada = [&](const char* nome) { return sem.find(std::string(",") + nome + ",") != std::string::npos; };
    auto desliga = [&](const char* nome) { return nomeada(nome) || nomeada("all"); };
    USA_RFP = !desliga("rfp");
    USA_FUT = !desliga("fut");
    USA_LMP = !desliga("lmp");
    FILTRO_VERTICAL = !desliga("vert");
    USA_EMR = !desliga("emr");
    USA_LMR = !desliga("lmr");
    USA_SE = !desliga("se");
    NULL_MOVE = !nomeada("null");
    USA_PVS = !nomeada("pvs");
}

// One principal worker on one thread. The engine's tables must be built already.
inline void prepara_busca() {
    aloca_fios();
    N_THREADS = 1;
    Fio* f = fios[0];
    f->id = 0;
    f->principal = true;
    f->desvio = 0;
}

struct ResultadoBancada {
    std::uint64_t nos;
    std::int64_t ms;
};

// A fixed-depth search of one position as a new game: cleared table, history and game record.
inline ResultadoBancada busca_bancada(const char* fen, int prof) {
    Posicao pos;
    le_fen(pos, fen);
    n_historico = 0;
    historico_jogo[0] = pos.chave();
    tt_limpa();
    fios_limpa_historia();
    contexto_raiz(pos);
    shashin_raiz(pos);
    parar = false;
    modo_infinito = false;
    modo_ponder = false;
    prof_maxima_pedida = prof;
    relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    const std::int64_t t0 = agora_ms();
    Fio* f = fios[0];
    f->pensa(pos);
    return {f->nos.load(), agora_ms() - t0};
}

}  // namespace bancada
