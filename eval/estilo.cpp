/*
 * Turns the style options into the weights the evaluations read: a personality letter copies its
 * row of the table, and letter 0 takes the five custom options instead.
 */
#include "eval/estilo.h"

namespace {
struct Personalidade {
    char letra;
    float agres, prx, mob, pm, mq;
    int sac;
};
// Row 'd' has pm 5, the value at which relevancia_posicional returns the score unchanged.
constexpr Personalidade PERSONALIDADES[] = {
    {'h', 9, 9, 9, 1, 1, 90},
    {'r', 7, 7, 9, 3, 3, 50},
    {'d', 1, 1, 5, 5, 5, 33},
    {'p', 1, 1, 3, 9, 7, 10},
};
// The weights start as the dynamic personality has them.
constexpr Personalidade INICIAL = PERSONALIDADES[2];
// INICIAL is picked by position, so moving the rows could change the starting weights unnoticed;
// this stops the build instead.
static_assert(INICIAL.letra == 'd');
}  // namespace

namespace QuarnEval {
float agres = INICIAL.agres;
float agresprxrei = INICIAL.prx;
float MOB = INICIAL.mob;
float PM = INICIAL.pm;
float MQ = INICIAL.mq;
int piecesac = INICIAL.sac;

void aplica_personalidade(char letra) {
    for (const Personalidade& l : PERSONALIDADES) {
        if (l.letra != letra) continue;
        agres = l.agres;
        agresprxrei = l.prx;
        MOB = l.mob;
        PM = l.pm;
        MQ = l.mq;
        piecesac = l.sac;
        return;
    }
}
}  // namespace QuarnEval

void aplica_estilo() {
    if (PERSONALIDADE != 0) {
        QuarnEval::aplica_personalidade(PERSONALIDADE);
        return;
    }
    // Custom style: piecesac keeps the value of the last personality.
    QuarnEval::agres = float(EST_AGRES);
    QuarnEval::agresprxrei = float(EST_PRX);
    QuarnEval::MOB = float(EST_MOB);
    QuarnEval::PM = float(EST_PM);
    QuarnEval::MQ = float(EST_MQ);
}
