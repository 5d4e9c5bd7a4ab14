#pragma once
// Playing strength limited to a rating ("UCI_LimitStrength", "UCI_Elo"). The search gets a
// node budget, which holds the same on a fast and a slow machine, and the move is drawn among
// the best root moves within a loss bound; budget, bound and randomness follow the rating.
#include <cstdint>
#include "board/posicao.h"
#include "search/ajustes.h"
#include "search/nivel_tabela.h"

constexpr int ELO_MINIMO = 1350;

struct Nivel {
    std::uint64_t nos;  // node budget of one move, all threads together
    int linhas;         // best root moves the choice looks at (1: always the best)
    int perda;          // greatest loss against the best move, centipawns
    int temperatura;    // spread of the draw, centipawns: a move t below the best weighs e^-1
};

// The limit is on and weakens at the chosen rating.
bool forca_limitada();
// The level of a rating (clamped to ELO_MINIMO..ELO_MAXIMO).
Nivel nivel_de(int elo);

struct Candidato {
    Lance l;
    int valor;  // exact score, side to move's view
};

// The move drawn among the n candidates (sorted best first, n >= 1): only moves within the
// level's loss of the best take part, never one that walks into a mate the best move avoids;
// a mate found is always played. `sorteio` is a uniform draw in [0, 1).
Lance escolhe_candidato(const Candidato* c, int n, const Nivel& nv, double sorteio);

// After a limited search: the move drawn among the root lines of worker b, whose result is
// played (`melhor`, its best move, when they do not start with it), and its ponder move in `ponder`.
Lance lance_do_nivel(int b, Lance melhor, Lance& ponder);

// A uniform draw in [0, 1) from the engine's own generator, seeded once from the clocks.
double sorteio_nivel();

// The pause of a limited strength: half the soft limit the go line asked for, up to a second,
// when that limit is 100 ms or more; 0 under ponder or infinite.
std::int64_t pausa_do_nivel(bool ponder, bool infinito);

// Holds the answer back until `ms` have passed since the go line, so that even a small budget
// is not an instant move; any input line waiting ends the pause at once.
void pausa_nivel(std::int64_t ms);
