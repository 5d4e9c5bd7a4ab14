#pragma once
// Time management: soft and hard limits of a timed search and the dynamic soft-limit factor.
#include <atomic>
#include <cstdint>
#include "board/posicao.h"

// The clock's options are in search/ajustes.h.
#include "search/ajustes.h"

// The formula's floor for the hard limit; a clock no longer than this gets limits inside it.
constexpr std::int64_t DURO_MINIMO = 10;

// The opponent has more than twice our time: the dynamic factor may only shorten the soft limit.
extern std::atomic<bool> tempo_apertado;

// Sets t_suave, t_duro and tempo_apertado from one side's clock values (all ms; T < 0 = no clock).
void calcula_tempo(const Posicao& pos, std::int64_t T, std::int64_t I, std::int32_t mtg,
                   std::int64_t MT, std::int64_t OT);

// Dynamic-time state of one search of the principal worker.
struct TempoDinamico {
    std::int32_t fator = 100;
    std::int32_t estavel = 0;
    std::int32_t valor_ant = 0;
    Lance lance_ant = 0;

    // After each counted iteration (depth prof, best move m, score s).
    void atualiza(int prof, Lance m, int s);
};

// Soft limit in ms for the current factor, or -1 when there is none.
std::int64_t limite_suave(const TempoDinamico& td);

// Stop tests of the principal worker after an iteration of depth prof, before deepening:
// single legal move after depth 3, then the soft limit.
bool para_apos_iteracao(const TempoDinamico& td, int n_legais, int prof);

// Hard limit reached: now - t_inicio >= t_duro (t_duro >= 0).
bool limite_duro_passou();

// Principal worker, at the start and after each counted iteration (depth prof, best score valor,
// n_legais root moves): its dynamic factor and whether a search under a clock would end there
// (single legal move, mate within reach), for the input poller to judge after a ponderhit.
void publica_iteracao(const TempoDinamico& td, int n_legais, int prof, int valor);

// After a ponderhit: the search has had, counted from the ponderhit, what a normal move of the
// same position would spend. The iteration running at ponderhit started deep; without this it
// would run on to the hard limit. True when the last counted iteration would have ended a normal
// search, or the soft limit with the published factor has passed.
bool ponderhit_esgotado();
