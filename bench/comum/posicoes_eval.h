/*
 * Holds the evaluation positions as plain FEN strings together with their count. bench_eval parses
 * them in order into a vector and, besides evaluating them all, picks one by its index to set the
 * style coordinate, so the order of the entries is part of what users depend on. Its figures are
 * averages over the whole set, so rates taken before and after a change to the list can't be
 * compared.
 */
#pragma once
// The evaluation benchmark's positions, shared with the evaluation identity test.

namespace bancada {

// The fifteen openings take indices 0 to 14, which makes ps[16] in bench_eval the second
// middlegame; an entry added or removed before it would change the root analysis there. The set
// mixes both sides to move, en passant squares, partial castling rights and bare kings, so new
// entries should keep that spread.
inline constexpr const char* FENS_EVAL[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 2",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "rnbqk2r/ppppppbp/5np1/8/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "rn1qkb1r/pp2pppp/2p2n2/3p1b2/2PP4/4PN2/PP3PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5",
    "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
    "r1bqk2r/pp1nbppp/2p1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 2 7",
    "rnbqkb1r/1p2pppp/p2p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 0 6",
    "rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    // Middlegames.
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2kr3r/ppp2ppp/2n1b3/2b1p3/4P3/2NB1N2/PPP2PPP/R1B2RK1 w - - 4 11",
    "r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 w - - 0 8",
    "r1b1k2r/ppppqppp/2n5/4P3/1bB5/2N2N2/PP3PPP/R2QK2R w KQkq - 1 9",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N2NP1/PP3PBP/R1BQR1K1 w - - 0 10",
    "r2qr1k1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1B3/P3BPPP/R2Q1RK1 w - - 2 12",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12",
    "3rr1k1/pp3ppp/2p5/8/2P1n3/1P2B3/P4PPP/3RR1K1 b - - 3 21",
    "2r3k1/pp3ppp/4p3/3pP3/1b1P4/2N5/PP3PPP/2R3K1 b - - 1 22",
    "r4rk1/pp1b1ppp/2n1p3/q2pP3/3P4/P1P2N2/2Q2PPP/R1B2RK1 w - - 1 14",
    "rn2k1nr/ppp2ppp/3q4/3pp3/3PP3/3Q4/PPP2PPP/RN2K1NR b KQkq - 3 6",
    "r2q1rk1/pp1bbppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 4 9",
    "1r2r1k1/p4ppp/2p2n2/3p4/3P1B2/2N3P1/PP3P1P/2R2RK1 w - - 0 20",
    "r1bqkb1r/5ppp/p1np1n2/1p2p1B1/4P3/N1N5/PPP2PPP/R2QKB1R w KQkq b6 0 9",
    "4rrk1/pp3ppp/3q4/3p4/3n4/P2B4/1PQ2PPP/R4RK1 w - - 0 18",
    // Endgames.
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/8/R3K3 w Q - 0 1",
    "8/8/3k4/8/8/3K4/8/8 w - - 0 1",
    "8/5k2/8/8/8/8/2K5/3Q4 b - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 30",
    "8/8/1p6/1P1k4/3P4/4K3/8/8 b - - 0 45",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 47",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - - 0 1",
    "8/8/8/3k4/8/2K5/2Q5/8 w - - 0 1",
    "8/1k6/8/8/3N4/8/3B4/4K3 b - - 0 1",
    "8/P7/8/8/8/8/7k/K7 w - - 0 1",
    "6k1/pp4pp/8/2Q5/8/8/PP4PP/6K1 w - - 0 1",
    "8/8/4k3/3r4/8/3R4/4K3/8 w - - 0 1",
    "5k2/8/3p4/2pP4/2P5/8/5K2/8 w - - 0 40",
    "8/3k4/8/2p1p3/2P1P3/8/3K4/8 b - - 0 50",
    "r5k1/5ppp/8/8/8/8/5PPP/2R3K1 w - - 0 30",
    "8/6pk/7p/8/3B4/6P1/5PKP/2b5 w - - 0 40",
    "8/5pk1/6p1/8/5N2/6P1/5PK1/3n4 b - - 0 38",
};
// Computed here, where FENS_EVAL is still an array: bench_eval sees it through a pointer, on which
// sizeof would give the size of the pointer. With 8-byte pointers the 55 entries take 440 bytes,
// and 440 / 8 = 55.
inline constexpr int N_FENS_EVAL = int(sizeof FENS_EVAL / sizeof *FENS_EVAL);

}  // namespace bancada
