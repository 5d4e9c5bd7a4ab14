#pragma once
// Quarn evaluation: a material layer plus a bounded positional layer scored from the engine's colour.
//
// The working state (tab2, the square-control sums, extraeval, EMPATE) is global, so the evaluation
// is not re-entrant. Only one search worker runs it, and the "d" command runs on the main thread
// between searches. avalia_quarn also holds an atomic guard while it uses the shared state: a second
// caller that arrives while it is held gets the material layer alone instead of racing on it.
#include <cstdint>
#include "board/posicao.h"

namespace QuarnEval {

// Material units by piece kind (pawn .. king); one unit is ten centipawns.
inline constexpr int V[6] = {10, 32, 33, 50, 90, 110};

// Board in material units, [file][rank]: White positive, Black negative, empty 0.
extern std::int8_t tab2[8][8];

// Tables filled by inicia(), [file][rank].
extern float centro[8][8];
extern float centroo[8][8];
extern float promo_b[8][8];
extern float promo_p[8][8];

// Switches with no option behind them.
extern bool extradef;    // logarithmic material ratio in the material layer
extern bool EXTRA_EVAL;  // positional layer

// Options of the positional layer ("Castle value", "Mop-up").
extern int roque_v;
extern bool SEM_MOPUP;
extern float MOPUP_A;
extern float MOPUP_B;

// Inputs and outputs of one run of the positional layer.
extern int roque_b;
extern int roque_p;
extern float extraeval;
extern bool EMPATE;

// Square-control sums of the last scan, per colour.
extern float atack_ksf_b, defesa_ksf_b, centro_b;
extern float atack_ksf_p, defesa_ksf_p, centro_p;

// Tally of one side during a scan.
struct SomaLado {
    float pontos = 0.0f;
    int mob = 0;
    int avanco_total = 0;
    int n_pecas = 0;
    int n_peoes = 0;
    int material = 0;
    int escudo = 0;
    int caixa[4] = {8, -1, 8, -1};  // lowest file, highest file, lowest rank, highest rank
    int n_cavalos = 0, n_bispos = 0, n_torres = 0, n_damas = 0;
};

void inicia();

// Square-control step for a square reached by a White / Black piece.
void King_safety_b(int x, int y);
void King_safety_p(int x, int y);

// The scan alone (clears the six square-control sums first), for the engine playing White / Black;
// fills the tallies of both colours. The entry functions below run it and then combine.
void varredura_b(SomaLado& soma_b, SomaLado& soma_p);
void varredura_p(SomaLado& soma_b, SomaLado& soma_p);

// One full run of the positional layer over tab2: sets extraeval and EMPATE.
void extra_evall_b();
void extra_evall_p();

// Mop-up bonus; lado is +1 when the engine's side is White, -1 when Black.
float mopup(int lado);

// Dead draw by material between the tallies of a scan: no pawn, rook or queen, and each side has
// at most two knights and no bishop, or at most one bishop and no knight.
bool empate_material(const SomaLado& a, const SomaLado& b);

}  // namespace QuarnEval

// Score in centipawns for the side to move; alpha/beta only steer the early exit.
// Needs contexto_raiz on the root of the current search first.
int avalia_quarn(const Posicao& pos, int alpha, int beta);
void enche_tab2(const Posicao& pos);
void material_quarn(const Posicao& pos, float& brancas, float& pretas);
