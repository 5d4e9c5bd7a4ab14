// Quarn extra evaluation, the dead-draw rule: no side can mate with what the scan found.
#include "quarn/quarn.h"

namespace QuarnEval {

bool EMPATE = false;

namespace {

// At most two knights and no bishop, or at most one bishop and no knight.
inline bool so_menores_sem_mate(const SomaLado& s) {
    return (s.n_cavalos <= 2 && s.n_bispos == 0) || (s.n_bispos <= 1 && s.n_cavalos == 0);
}

}  // namespace

bool empate_material(const SomaLado& a, const SomaLado& b) {
    const bool sem_pesados = a.n_peoes + b.n_peoes + a.n_torres + b.n_torres + a.n_damas + b.n_damas == 0;
    return sem_pesados && so_menores_sem_mate(a) && so_menores_sem_mate(b);
}

}  // namespace QuarnEval
