/*
 * Builds positions from FEN text for the evaluation tests and puts the engine's global options
 * back to a known state between them. Both pos_de and the OpcoesPadrao constructor pass through
 * prepara_avaliacao, so a test that starts with either has the evaluation set up. Options live in
 * globals shared by all tests, so a changed value would leak into the next test unless
 * repoe_opcoes runs. The sample positions feed loops that compare each position with its mirror or
 * check limits over the whole set.
 */
#include "apoio_eval.h"
#include <cctype>
#include <sstream>
#include <vector>
#include "board/fen.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "inicio.h"
#include "eval/estilo.h"
#include "search/ajustes.h"
#include "uci/opcoes.h"

void prepara_avaliacao() {
    static const bool feito = [] {
        // The initialiser of a function-local static runs on the first call only, so later calls
        // cost almost nothing.
        garante_inicio();
        inicia_avaliacao();
        return true;
    }();
    (void)feito;
}

Posicao pos_de(const std::string& fen) {
    prepara_avaliacao();
    Posicao p{};
    le_fen(p, fen);
    return p;
}

// Works on the text alone, without building a position. Mirroring must leave the score from the
// mover's side unchanged, which the symmetry tests rely on.
std::string espelha_fen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placa, vez, roque, ep, resto;
    in >> placa >> vez >> roque >> ep;
    // The rest keeps its leading space, which is why the return adds none before it; with only
    // four fields it is empty.
    std::getline(in, resto);
    std::vector<std::string> filas;
    std::string f;
    for (char ch : placa) {
        if (ch == '/') {
            filas.push_back(f);
            f.clear();
        } else {
            // Digits for empty squares pass through both case functions unchanged.
            f += std::isupper((unsigned char)ch) ? char(std::tolower((unsigned char)ch))
                                                 : char(std::toupper((unsigned char)ch));
        }
    }
    // The last rank has no slash after it, so the loop leaves it in f.
    filas.push_back(f);
    std::string nova;
    // The index is signed so that it can reach -1 and end the loop.
    for (int i = int(filas.size()) - 1; i >= 0; i--) {
        nova += filas[i];
        if (i) nova += '/';
    }
    std::string r = roque;
    if (r != "-") {
        std::string maiusc, minusc;
        for (char ch : r) {
            if (std::isupper((unsigned char)ch))
                minusc += char(std::tolower((unsigned char)ch));
            else
                maiusc += char(std::toupper((unsigned char)ch));
        }
        // Swapping case alone would put Black's letters first; "KQq" becomes "Qkq", with White's
        // rights still leading.
        r = maiusc + minusc;
    }
    std::string e = ep;
    // Rank r becomes 9 - r and the file stays: "e3" gives '1' + ('8' - '3'), so "e6".
    if (e != "-" && e.size() == 2) e[1] = char('1' + ('8' - e[1]));
    return nova + " " + (vez == "w" ? "b" : "w") + " " + r + " " + e + resto;
}

void repoe_opcoes() {
    // Every option global at its option's default (the table is the one place they are written);
    // the hash size is left alone, its table was sized for it.
    for (const Opcao& o : OPCOES) {
        // Entries with none of the three pointers have no global to restore.
        if (o.g_int == &HASH_MB || !(o.g_bool || o.g_int || o.g_char)) continue;
        const int v = valor_convertido(o, o.padrao);
        if (o.g_bool) *o.g_bool = v != 0;
        if (o.g_int) *o.g_int = v;
        if (o.g_char) *o.g_char = char(v);
    }
    SH_COR = 0;
    SH_S = 0.0f;
    SH_LNS = 0.0f;
    // Resets all six style weights. Applying the custom options would leave piecesac as the last
    // personality set it, for example 90 after 'h'.
    QuarnEval::aplica_personalidade('d');
    LOG_ESTAT = false;
}

OpcoesPadrao::OpcoesPadrao() {
    prepara_avaliacao();
    repoe_opcoes();
}
// Runs on every exit from the test's scope, including an early return from a failed assertion.
OpcoesPadrao::~OpcoesPadrao() { repoe_opcoes(); }

// Removing or changing entries can break tests that need enough comparable positions, or that
// expect some position to reach a term's exact limit.
const char* const POSICOES_VARIADAS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r3k1/pp3ppp/4p3/3pP3/1b1P4/2N5/PP3PPP/2R3K1 b - - 1 22",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "8/8/8/4k3/8/8/8/R3K3 w Q - 0 1",
    "8/8/3k4/8/8/3K4/8/8 w - - 0 1",
    "8/5k2/8/8/8/8/2K5/3Q4 b - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 30",
    "8/8/1p6/1P1k4/3P4/4K3/8/8 b - - 0 45",
    "2kr3r/ppp2ppp/2n1b3/2b1p3/4P3/2NB1N2/PPP2PPP/R1B2RK1 w - - 4 11",
    "r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 w - - 0 8",
    "3rr1k1/pp3ppp/2p5/8/2P1n3/1P2B3/P4PPP/3RR1K1 b - - 3 21",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 47",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - - 0 1",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5",
    "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
    "rnbqkbnr/pp1ppppp/8/2pP4/8/8/PPP1PPPP/RNBQKBNR w KQkq c6 0 3",
    "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",
    "4k3/8/8/8/b7/8/2N5/4K3 w - - 0 1",
    "3qk3/8/8/8/8/8/3R4/3K4 w - - 0 1",
    "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",
    "4k3/8/8/1b6/8/8/4r3/4K3 w - - 0 1",
    "4k3/8/5n2/8/8/8/8/R3K2r w - - 0 1",
    "1k6/8/8/8/8/8/8/KQ6 b - - 0 1",
    "7k/8/8/8/8/8/1R6/KR6 w - - 0 1",
    "r6k/r7/8/8/8/8/8/K6R w - - 0 1",
    "8/8/8/8/5k2/8/4K3/4R3 w - - 0 1",
    "8/2k5/8/8/8/8/1B3N2/4K3 w - - 0 1",
    "8/P7/8/8/8/8/7k/K7 w - - 0 1",
    "8/8/8/8/8/8/1p5K/k7 b - - 0 1",
    "r1b1k2r/ppppqppp/2n5/4P3/1bB5/2N2N2/PP3PPP/R2QK2R w KQkq - 1 9",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N2NP1/PP3PBP/R1BQR1K1 w - - 0 10",
    "rn1qkb1r/pp2pppp/2p2n2/3p1b2/2PP4/4PN2/PP3PPP/RNBQKB1R w KQkq - 1 5",
    "8/8/8/3k4/8/2K5/2Q5/8 w - - 0 1",
    "8/1k6/8/8/3N4/8/3B4/4K3 b - - 0 1",
    "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
    "4k3/p1p1p3/8/8/8/8/P1P1P3/4K3 b - - 0 1",
    "r3k3/8/8/8/8/8/8/R3K2R w KQq - 0 1",
    "2q1k3/8/8/8/8/8/8/Q3K3 w - - 0 1",
    "rn2k1nr/ppp2ppp/3q4/3pp3/3PP3/3Q4/PPP2PPP/RN2K1NR b KQkq - 3 6",
    "6k1/pp4pp/8/2Q5/8/8/PP4PP/6K1 w - - 0 1",
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    "4k3/4q3/8/8/8/8/4R3/R3K3 w - - 0 1",
};
// Computed here because the header declares the array without a size, so sizeof cannot be used on
// it elsewhere.
const int N_POSICOES_VARIADAS = int(sizeof(POSICOES_VARIADAS) / sizeof(POSICOES_VARIADAS[0]));
