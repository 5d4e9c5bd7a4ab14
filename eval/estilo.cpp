#include "eval/estilo.h"

namespace QuarnEval {
float agres = 1.0f;
float agresprxrei = 1.0f;
float MOB = 5.0f;
float PM = 5.0f;
float MQ = 5.0f;
int piecesac = 33;

void aplica_personalidade(char letra) {
    struct Linha { char letra; float agres, prx, mob, pm, mq; int sac; };
    static const Linha tabela[] = {
        {'h', 9, 9, 9, 1, 1, 90},
        {'r', 7, 7, 9, 3, 3, 50},
        {'d', 1, 1, 5, 5, 5, 33},
        {'p', 1, 1, 3, 9, 7, 10},
    };
    for (const Linha& l : tabela) {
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
}

int EST_AGRES = 1;
int EST_PRX = 1;
int EST_MOB = 5;
int EST_PM = 5;
int EST_MQ = 5;
char PERSONALIDADE = 0;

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
