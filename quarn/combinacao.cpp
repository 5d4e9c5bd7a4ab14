// Quarn extra evaluation, the combination: the two sides' tallies folded into one bounded value,
// with the castling term, the mop-up bonus for won endings and the dead-draw flag.
#include "quarn/quarn.h"

#include <cmath>
#include <cstdlib>

#include "eval/contexto.h"
#include "eval/estilo.h"

namespace QuarnEval {

float MOPUP_A = 1.0f;
float MOPUP_B = 0.5f;

int roque_b = 0;
int roque_p = 0;
float extraeval = 0.0f;

}  // namespace QuarnEval

namespace {

using namespace QuarnEval;

// Logarithm of a ratio whose parts are meant to be positive. Style values below the
// personalities' range can drive a part to zero or below; such a part is floored so the
// term saturates (and is then bounded) instead of turning into NaN or infinity.
constexpr double PARTE_MINIMA = 1e-3;
inline double ln_razao(double num, double den) {
    if (!(num > PARTE_MINIMA)) num = PARTE_MINIMA;
    if (!(den > PARTE_MINIMA)) den = PARTE_MINIMA;
    return std::log(num / den);
}

inline double area(const SomaLado& s) {
    if (s.caixa[1] < s.caixa[0] || s.caixa[3] < s.caixa[2]) return 1.0;  // no pawn and no king
    return double((s.caixa[1] - s.caixa[0] + 1) * (s.caixa[3] - s.caixa[2] + 1));
}

template <int EU>
void extra() {
    EMPATE = false;
    extraeval = 0.0f;

    SomaLado lado[2];
    if constexpr (EU == 0)
        varredura_b(lado[0], lado[1]);
    else
        varredura_p(lado[0], lado[1]);
    const SomaLado& O = lado[EU];
    const SomaLado& X = lado[1 - EU];

    const double aO = EU == 0 ? atack_ksf_b : atack_ksf_p;
    const double dO = EU == 0 ? defesa_ksf_b : defesa_ksf_p;
    const double cO = EU == 0 ? centro_b : centro_p;
    const double aX = EU == 0 ? atack_ksf_p : atack_ksf_b;
    const double dX = EU == 0 ? defesa_ksf_p : defesa_ksf_b;
    const double cX = EU == 0 ? centro_p : centro_b;

    double roque = 0.0;
    if (roque_b != 0 || roque_p != 0) {
        const int meu = EU == 0 ? roque_b : roque_p;
        const int dele = EU == 0 ? roque_p : roque_b;
        roque = double(roque_v) * ln_razao(meu + 3.0, dele + 3.0);
    }

    double soma = (O.n_peoes + 1) / area(O) - (X.n_peoes + 1) / area(X);
    soma += (O.avanco_total + 0.1) / (O.n_pecas + O.n_peoes + 1) -
            (X.avanco_total + 0.1) / (X.n_pecas + X.n_peoes + 1);
    soma += roque;
    soma += 5.0 * ln_razao(dO + 3.0 + O.escudo, aX + 3.0);
    soma += 5.0 * ln_razao(aO + 3.0, dX + 3.0 + X.escudo);
    soma += 2.0 * ln_razao(O.material + 10.1, X.material + 10.1);
    soma += double(MOB) * ln_razao(O.mob + 3.0, X.mob + 3.0);
    soma += double(PM) * ln_razao(cO + 10.1 + O.pontos, cX + 10.1 + X.pontos);

    float e = float(soma);
    if (e > float(piecesac)) e = float(piecesac);
    if (e < -float(piecesac)) e = -float(piecesac);

    const int nop = EU == 0 ? npecasp : npecasb;
    const int ndp = EU == 0 ? npecasbdp : npecaspdp;
    if (!SEM_MOPUP && nop == 0 && ndp > 0) e += mopup(EU == 0 ? 1 : -1);
    extraeval = e;

    if (empate_material(O, X)) EMPATE = true;
}

}  // namespace

namespace QuarnEval {

void extra_evall_b() { extra<0>(); }
void extra_evall_p() { extra<1>(); }

float mopup(int lado) {
    int mx = -1, my = -1, ex = -1, ey = -1;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            if (tab2[x][y] == 110 * lado) mx = x, my = y;
            if (tab2[x][y] == -110 * lado) ex = x, ey = y;
        }
    if (mx < 0 || ex < 0) return 0.0f;
    auto dc = [](int c) { return c <= 3 ? 3 - c : c - 4; };
    const int perto = 14 - std::abs(mx - ex) - std::abs(my - ey);
    return MOPUP_B * float(perto) + MOPUP_A * float(dc(ex) + dc(ey));
}

}  // namespace QuarnEval
