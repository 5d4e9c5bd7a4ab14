// Quarn evaluation entry and material layer: the material difference and its logarithmic ratio,
// the window test, and the board in material units that the extra layer reads.
#include "quarn/quarn.h"

#include <atomic>
#include <cmath>

#include "eval/contexto.h"
#include "eval/estilo.h"

namespace QuarnEval {

std::int8_t tab2[8][8];

bool extradef = true;
bool EXTRA_EVAL = true;

}  // namespace QuarnEval

namespace {

using namespace QuarnEval;

// Held while a call uses the shared working state.
std::atomic<bool> em_uso{false};

// Nearest integer, halves away from zero; kept well inside the mate range.
inline int arredonda(float x) {
    if (!(x == x)) return 0;
    constexpr float LIMITE = 30000.0f;
    if (x > LIMITE) x = LIMITE;
    if (x < -LIMITE) x = -LIMITE;
    return int(std::round(x));
}

inline float material_cor(const Posicao& pos, int cor) {
    const u64* b = pos.bb + cor * 6;
    return float(10 * popcount(b[PEAO]) + 32 * popcount(b[CAVALO]) + 33 * popcount(b[BISPO]) +
                 50 * popcount(b[TORRE]) + 90 * popcount(b[DAMA]) + 110 * popcount(b[REI]));
}

}  // namespace

void enche_tab2(const Posicao& pos) {
    for (int q = 0; q < 64; ++q) {
        const int c = pos.tabuleiro[q];
        std::int8_t v = 0;
        if (c >= 0 && c < 6)
            v = std::int8_t(QuarnEval::V[c]);
        else if (c >= 6 && c < 12)
            v = std::int8_t(-QuarnEval::V[c - 6]);
        QuarnEval::tab2[q & 7][q >> 3] = v;
    }
}

void material_quarn(const Posicao& pos, float& brancas, float& pretas) {
    brancas = material_cor(pos, BRANCAS);
    pretas = material_cor(pos, PRETAS);
}

int avalia_quarn(const Posicao& pos, int alpha, int beta) {
    const float W = material_cor(pos, BRANCAS);
    const float B = material_cor(pos, PRETAS);
    float d;
    if (COR_MOTOR == 0)
        d = extradef ? (W - B) + QuarnEval::MQ * std::log(W / B) : W - B;
    else
        d = extradef ? (B - W) + QuarnEval::MQ * std::log(B / W) : B - W;

    const int s = pos.vez == COR_MOTOR ? 1 : -1;
    const int r = s * arredonda(10.0f * d);
    if (!EXTRA_EVAL) return r;

    const int m = 10 * piecesac + 150;
    if (r + m <= alpha || r - m >= beta) return r;

    // The positional layer works on shared globals; a concurrent caller gets the material layer.
    if (em_uso.exchange(true, std::memory_order_acquire)) return r;

    enche_tab2(pos);
    roque_b = pos.rocou[0];
    roque_p = pos.rocou[1];
    if (COR_MOTOR == 0)
        extra_evall_b();
    else
        extra_evall_p();
    const bool empate = EMPATE;
    const float e = extraeval;
    em_uso.store(false, std::memory_order_release);

    if (empate) return 0;
    return s * arredonda(10.0f * (d + e));
}
