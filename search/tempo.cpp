#include "search/tempo.h"
#include <algorithm>
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/tt.h"

std::atomic<bool> tempo_apertado{false};

namespace {
// Clock values beyond this (about 35 years) are treated as this, so that no product overflows.
constexpr std::int64_t TEMPO_MAX = std::int64_t(1) << 40;

std::int64_t limita(std::int64_t v) { return std::clamp(v, -TEMPO_MAX, TEMPO_MAX); }

// The principal worker's last counted iteration, as publica_iteracao left it.
std::atomic<std::int32_t> fator_publicado{100};
std::atomic<bool> paragem_publicada{false};

bool lance_unico(int n_legais, int prof) { return n_legais == 1 && prof_maxima_pedida <= 0 && prof > 3; }
}  // namespace

void calcula_tempo(const Posicao& pos, std::int64_t T, std::int64_t I, std::int32_t mtg,
                   std::int64_t MT, std::int64_t OT) {
    tempo_apertado.store(false, std::memory_order_relaxed);
    if (MT > 0) {
        t_suave.store(MT, std::memory_order_relaxed);
        t_duro.store(MT, std::memory_order_relaxed);
        return;
    }
    if (T < 0) {
        t_suave.store(-1, std::memory_order_relaxed);
        t_duro.store(-1, std::memory_order_relaxed);
        return;
    }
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
        if (OT > 2 * T) tempo_apertado.store(true, std::memory_order_relaxed);
    }
    A = std::min(A, D / 3);
    std::int64_t suave = A / 5;
    std::int64_t duro = std::min(A, D / 2);
    if (A <= 24) suave = 5;
    if (duro < DURO_MINIMO) duro = DURO_MINIMO;
    if (T <= DURO_MINIMO) {
        // The floor would outlast the clock: stop short of half of it, which leaves the rest
        // for the ms the clock may have ticked already, the poll and the reply. Never 0: that
        // would stop even the first iteration, which takes far less than a millisecond; with a
        // soft limit of 0 the search ends after it.
        duro = std::max<std::int64_t>((T - 1) / 2, 1);
        suave = duro / 2;
    }
    t_suave.store(suave, std::memory_order_relaxed);
    t_duro.store(duro, std::memory_order_relaxed);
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

std::int64_t limite_suave(const TempoDinamico& td) {
    // Acquire: pairs with the ponderhit's release stores, so t_inicio is the new one too.
    const std::int64_t suave = t_suave.load(std::memory_order_acquire);
    if (!TEMPO_DINAMICO || suave < 0) return suave;
    std::int64_t f = std::int64_t(td.fator - 100) * DT_FORCA / 100 + 100;
    if (tempo_apertado.load(std::memory_order_relaxed)) f = std::min<std::int64_t>(f, 100);
    std::int64_t L = suave * f / 100;
    const std::int64_t duro = t_duro.load(std::memory_order_acquire);
    if (duro >= 0) L = std::min(L, duro * 8 / 10);
    return L;
}

bool para_apos_iteracao(const TempoDinamico& td, int n_legais, int prof) {
    if (lance_unico(n_legais, prof) && !modo_infinito.load(std::memory_order_relaxed)) return true;
    const std::int64_t L = limite_suave(td);
    return L >= 0 && agora_ms() - t_inicio.load(std::memory_order_relaxed) >= L;
}

bool limite_duro_passou() {
    const std::int64_t duro = t_duro.load(std::memory_order_acquire);
    return duro >= 0 && agora_ms() - t_inicio.load(std::memory_order_relaxed) >= duro;
}

void publica_iteracao(const TempoDinamico& td, int n_legais, int prof, int valor) {
    const bool mate = valor > LIMIAR_MATE && prof_maxima_pedida <= 0 && VALOR_MATE - valor <= prof;
    fator_publicado.store(td.fator, std::memory_order_relaxed);
    paragem_publicada.store(lance_unico(n_legais, prof) || mate, std::memory_order_relaxed);
}

bool ponderhit_esgotado() {
    if (paragem_publicada.load(std::memory_order_relaxed)) return true;
    TempoDinamico td;
    td.fator = fator_publicado.load(std::memory_order_relaxed);
    const std::int64_t L = limite_suave(td);
    return L >= 0 && agora_ms() - t_inicio.load(std::memory_order_relaxed) >= L;
}
