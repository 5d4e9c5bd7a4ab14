/*
 * Turns a score into per-mille chances by evaluating two cubics in the clamped material and
 * feeding them to one logistic curve for the win and its mirror for the loss. Mate scores bypass
 * the model.
 */
#include "search/wdl.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "search/tt.h"
#include "search/wdl_modelo.h"

int material_wdl(const Posicao& pos) {
    static constexpr int PESO[5] = {1, 3, 3, 5, 9};
    int m = 0;
    for (int k = PEAO; k <= DAMA; k++) m += PESO[k] * (popcount(pos.bb[k]) + popcount(pos.bb[6 + k]));
    return m;
}

namespace {

double polinomio(const double (&c)[4], double x) { return ((c[3] * x + c[2]) * x + c[1]) * x + c[0]; }

}  // namespace

Wdl wdl(int valor, int material) {
    if (valor > LIMIAR_MATE) return {1000, 0, 0};
    if (valor < -LIMIAR_MATE) return {0, 0, 1000};
    // The clamp keeps the cubics inside their fitted range. With all 32 pieces material is 78, so
    // x = 1, a is about 31.7 and b about 89.5; a score of 0 then gives 412, 176, 412.
    const double x = std::clamp(material, WDL_MATERIAL_MIN, WDL_MATERIAL_MAX) / double(WDL_MATERIAL_ESCALA);
    const double a = polinomio(WDL_A, x), b = polinomio(WDL_B, x);
    const double s = valor;
    const double pv = 1.0 / (1.0 + std::exp(-(s - a) / b));
    const double pd = 1.0 / (1.0 + std::exp(-(-s - a) / b));
    Wdl r{int(std::lround(1000.0 * pv)), 0, int(std::lround(1000.0 * pd))};
    // a > 0 keeps pv + pd below 1, so the two rounded shares leave the draw its part.
    r.empate = 1000 - r.vitoria - r.derrota;
    return r;
}

std::string wdl_txt(int valor, int material) {
    const Wdl w = wdl(valor, material);
    return " wdl " + std::to_string(w.vitoria) + " " + std::to_string(w.empate) + " " + std::to_string(w.derrota);
}
