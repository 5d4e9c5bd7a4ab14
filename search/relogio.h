#pragma once
// The clock of one search: its start, soft and hard limits, the ponder state and the restart at
// ponderhit, what the principal worker published about its last iteration, and the poll
// interval. Reset in one place before any worker starts; every thread asks deve_parar.
#include <atomic>
#include <cstdint>
#include "search/tempo.h"

// A monotonic clock in microseconds; tests hand the clock a fake one.
using FonteTempo = std::int64_t (*)();
std::int64_t agora_us_sistema();

class RelogioBusca {
public:
    explicit RelogioBusca(FonteTempo fonte = agora_us_sistema) : fonte_(fonte) {}

    std::int64_t agora() const { return fonte_(); }

    // A new search whose go line was read at `inicio` (us), under these limits; a ponder search
    // holds them back until ponderhit. Forgets everything the last search left.
    void inicia(std::int64_t inicio, const LimitesTempo& lim, bool ponder);

    // The one stop rule: the hard limit, or after a ponderhit what a normal move of the
    // position spends. Never before the principal worker has completed its first iteration.
    bool deve_parar(std::int64_t agora) const;

    // Principal worker after an iteration of depth prof, before deepening: single legal move
    // after depth 3 (not under infinite, depth or ponder), then the soft limit.
    bool para_apos_iteracao(const TempoDinamico& td, int n_legais, int prof, std::int64_t agora) const;

    // Principal worker after each counted iteration (depth prof >= 1, best score valor): its
    // dynamic factor and whether a search under a clock would end there (single legal move, mate
    // within reach), for the stop rule after a ponderhit.
    void publica_iteracao(const TempoDinamico& td, int n_legais, int prof, int valor);

    // Ponderhit of a ponder search: the limits held back apply, the hard one counted from now,
    // the soft one from the go ponder line, so the time already pondered counts.
    void ponderhit(std::int64_t agora);

    // Milliseconds since the start (since the ponderhit after one), for the info lines.
    std::int64_t decorrido_ms(std::int64_t agora) const;

    // How long the input poller sleeps between looks, in us: short when the hard limit in
    // force, or the one a ponderhit would install, is a few ms.
    int intervalo_sondagem_us() const;

    // The limits in force (none while pondering) and the ones the go line asked for.
    LimitesTempo limites() const;
    const LimitesTempo& pedidos() const { return pedidos_; }
    bool em_ponder() const { return ponder_.load(std::memory_order_acquire); }
    bool ponderhit_recebido() const { return ponderhit_.load(std::memory_order_acquire); }
    bool iteracao_feita() const { return feita_.load(std::memory_order_acquire); }

private:
    std::int64_t suave_com(std::int32_t fator) const;

    FonteTempo fonte_;
    // Written by the main thread before the workers start and at ponderhit (release), read by
    // every thread (acquire).
    std::atomic<std::int64_t> inicio_{0};        // us: the go line, or the ponderhit
    std::atomic<std::int64_t> inicio_suave_{0};  // us: the go line; the soft limit counts from it
    std::atomic<std::int64_t> suave_{-1}, duro_{-1};  // ms in force; -1 = none
    std::atomic<bool> apertado_{false};
    std::atomic<bool> ponder_{false};
    std::atomic<bool> ponderhit_{false};
    LimitesTempo pedidos_;  // main thread only
    // Written by the principal worker.
    std::atomic<bool> feita_{false};
    std::atomic<std::int32_t> fator_{100};
    std::atomic<bool> paragem_{false};
};

// The clock of the search that runs now, or ran last.
extern RelogioBusca relogio;
