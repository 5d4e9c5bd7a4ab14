#include "search/relogio.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/tt.h"

RelogioBusca relogio;

namespace {
constexpr auto rlx = std::memory_order_relaxed;
constexpr auto acq = std::memory_order_acquire;
constexpr auto rel = std::memory_order_release;

bool lance_unico(int n_legais, int prof) { return n_legais == 1 && prof_maxima_pedida <= 0 && prof > 3; }
}  // namespace

std::int64_t agora_us_sistema() { return agora_ns() / 1000; }

void RelogioBusca::inicia(std::int64_t inicio, const LimitesTempo& lim, bool ponder) {
    pedidos_ = lim;
    feita_.store(false, rlx);
    fator_.store(100, rlx);
    paragem_.store(false, rlx);
    ponderhit_.store(false, rlx);
    ponder_.store(ponder, rlx);
    inicio_.store(inicio, rlx);
    inicio_suave_.store(inicio, rlx);
    apertado_.store(lim.apertado, rlx);
    suave_.store(ponder ? -1 : lim.suave, rel);
    duro_.store(ponder ? -1 : lim.duro, rel);
}

LimitesTempo RelogioBusca::limites() const {
    LimitesTempo l;
    l.suave = suave_.load(acq);
    l.duro = duro_.load(acq);
    l.apertado = apertado_.load(rlx);
    return l;
}

std::int64_t RelogioBusca::suave_com(std::int32_t fator) const { return limite_suave(limites(), fator); }

bool RelogioBusca::deve_parar(std::int64_t agora) const {
    // The first iteration takes microseconds; its move is the least a search answers with.
    if (!feita_.load(acq)) return false;
    const std::int64_t duro = duro_.load(acq);
    if (duro >= 0 && agora - inicio_.load(rlx) >= duro * 1000) return true;
    if (!ponderhit_.load(acq)) return false;
    // After a ponderhit the iteration running then started deep: without this it would run on
    // to the hard limit.
    if (paragem_.load(rlx)) return true;
    const std::int64_t L = suave_com(fator_.load(rlx));
    return L >= 0 && agora - inicio_suave_.load(rlx) >= L * 1000;
}

bool RelogioBusca::para_apos_iteracao(const TempoDinamico& td, int n_legais, int prof, std::int64_t agora) const {
    if (lance_unico(n_legais, prof) && !modo_infinito.load(rlx)) return true;
    const std::int64_t L = suave_com(td.fator);
    return L >= 0 && agora - inicio_suave_.load(rlx) >= L * 1000;
}

void RelogioBusca::publica_iteracao(const TempoDinamico& td, int n_legais, int prof, int valor) {
    const bool mate = valor > LIMIAR_MATE && prof_maxima_pedida <= 0 && VALOR_MATE - valor <= prof;
    fator_.store(td.fator, rlx);
    paragem_.store(lance_unico(n_legais, prof) || mate, rlx);
    // Release: whoever sees the iteration done sees what it published.
    if (prof >= 1) feita_.store(true, rel);
}

void RelogioBusca::ponderhit(std::int64_t agora) {
    if (!ponder_.load(rlx)) return;
    inicio_.store(agora, rlx);
    suave_.store(pedidos_.suave, rel);
    duro_.store(pedidos_.duro, rel);
    ponder_.store(false, rel);
    // Last: a thread that sees the ponderhit sees the limits it installed.
    ponderhit_.store(true, rel);
}

std::int64_t RelogioBusca::decorrido_ms(std::int64_t agora) const { return (agora - inicio_.load(acq)) / 1000; }

int RelogioBusca::intervalo_sondagem_us() const {
    const std::int64_t duro = ponder_.load(acq) ? pedidos_.duro : duro_.load(acq);
    // Under a clock of a few ms a whole ms of sleep would outlast the search itself.
    return duro >= 0 && duro < DURO_MINIMO ? 50 : 1000;
}
