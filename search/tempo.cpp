#include "search/tempo.h"
#include <algorithm>
#include "search/tt.h"

namespace {
// Clock values beyond this (about 35 years) are treated as this, so that no product overflows.
constexpr std::int64_t TEMPO_MAX = std::int64_t(1) << 40;

std::int64_t limita(std::int64_t v) { return std::clamp(v, -TEMPO_MAX, TEMPO_MAX); }
}  // namespace

LimitesTempo calcula_tempo(const Posicao& pos, std::int64_t T, std::int64_t I, std::int32_t mtg,
                           std::int64_t MT, std::int64_t OT) {
    LimitesTempo lim;
    if (MT > 0) {
        lim.suave = lim.duro = MT;
        return lim;
    }
    if (T < 0) return lim;
    T = limita(T);
    I = limita(I);
    OT = limita(OT);

    std::int64_t D = std::max<std::int64_t>(T - MOVE_OVERHEAD, 10);
    std::int64_t N;
    if (mtg > 0)
        N = mtg;
    else if (TEMPO_PECAS)
        N = (popcount(pos.ocupacao[0] | pos.ocupacao[1]) - 2) / 3 + 5;
    else
        N = 30;
    std::int64_t B = (D / N + I / 5) * (USO_TEMPO + 3);
    std::int64_t A = B / 6;
    if (TEMPO_ADV && OT > 0) {
        if (T > 2 * OT) A += B / 60;
        if (OT > 2 * T) lim.apertado = true;
    }
    A = std::min(A, D / 3);
    std::int64_t suave = A / 5;
    std::int64_t duro = std::min(A, D / 2);
    if (A <= 24) suave = 5;
    if (duro < DURO_MINIMO) duro = DURO_MINIMO;
    // What the clock can pay: half of what is left after the overhead. Only a small clock has
    // less than the formula's floors; there the hard limit follows the clock down to 0, which
    // still plays the first iteration's move (the search always finishes that one).
    const std::int64_t pagavel = std::max<std::int64_t>(T - MOVE_OVERHEAD, 0) / 2;
    if (duro > pagavel) {
        duro = pagavel;
        suave = std::min(suave, duro / 2);
    }
    lim.suave = suave;
    lim.duro = duro;
    return lim;
}

void TempoDinamico::atualiza(int prof, Lance m, int s) {
    if (prof > 4 && lance_ant != 0) {
        if (m == lance_ant) {
            if (++estavel > 2) fator = fator * 9 / 10;
        } else {
            estavel = 0;
            fator = fator * 14 / 10;
        }
        if (s < valor_ant - 30 && valor_ant < LIMIAR_MATE && s > -LIMIAR_MATE) fator = fator * 13 / 10;
        fator = std::min(std::max(fator, 60), 250);
    }
    valor_ant = s;
    lance_ant = m;
}

std::int64_t limite_suave(const LimitesTempo& lim, std::int32_t fator) {
    if (!TEMPO_DINAMICO || lim.suave < 0) return lim.suave;
    std::int64_t f = std::int64_t(fator - 100) * DT_FORCA / 100 + 100;
    if (lim.apertado) f = std::min<std::int64_t>(f, 100);
    std::int64_t L = lim.suave * f / 100;
    if (lim.duro >= 0) L = std::min(L, lim.duro * 8 / 10);
    return L;
}
