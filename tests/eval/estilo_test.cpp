#include <gtest/gtest.h>
#include "apoio_eval.h"
#include "eval/estilo.h"

namespace {

struct Pesos {
    float agres, prx, mob, pm, mq;
    int sac;
};

void confere(const Pesos& e, const char* onde) {
    EXPECT_EQ(QuarnEval::agres, e.agres) << onde;
    EXPECT_EQ(QuarnEval::agresprxrei, e.prx) << onde;
    EXPECT_EQ(QuarnEval::MOB, e.mob) << onde;
    EXPECT_EQ(QuarnEval::PM, e.pm) << onde;
    EXPECT_EQ(QuarnEval::MQ, e.mq) << onde;
    EXPECT_EQ(QuarnEval::piecesac, e.sac) << onde;
}

// The weights as the program starts, before any test changes them (they are constant-initialised).
const Pesos PESOS_INICIAIS = {QuarnEval::agres, QuarnEval::agresprxrei, QuarnEval::MOB,
                              QuarnEval::PM,    QuarnEval::MQ,          QuarnEval::piecesac};

TEST(Estilo, ComecaComoODinamicoEComoOsPadroes) {
    OpcoesPadrao op;
    QuarnEval::aplica_personalidade('p');
    QuarnEval::aplica_personalidade('d');
    confere(PESOS_INICIAIS, "dynamic");
    // The default style options (custom) give the same five weights; piecesac stays the dynamic one.
    QuarnEval::aplica_personalidade('p');
    QuarnEval::piecesac = PESOS_INICIAIS.sac;
    aplica_estilo();
    confere(PESOS_INICIAIS, "default options");
}

TEST(Estilo, Personalidades) {
    OpcoesPadrao op;
    const struct {
        char letra;
        Pesos p;
    } tabela[] = {
        {'h', {9, 9, 9, 1, 1, 90}},
        {'r', {7, 7, 9, 3, 3, 50}},
        {'d', {1, 1, 5, 5, 5, 33}},
        {'p', {1, 1, 3, 9, 7, 10}},
    };
    for (auto& t : tabela) {
        PERSONALIDADE = t.letra;
        aplica_estilo();
        confere(t.p, "aplica_estilo");
        QuarnEval::aplica_personalidade('d');
        QuarnEval::aplica_personalidade(t.letra);
        confere(t.p, "aplica_personalidade");
        // Any other letter changes nothing.
        QuarnEval::aplica_personalidade('x');
        QuarnEval::aplica_personalidade(0);
        QuarnEval::aplica_personalidade('H');
        confere(t.p, "outra letra");
    }
}

TEST(Estilo, PersonalidadeECustom) {
    OpcoesPadrao op;
    PERSONALIDADE = 'h';
    aplica_estilo();
    confere({9, 9, 9, 1, 1, 90}, "hyper-romantic");
    // A style option set while a personality is on is stored but not applied.
    EST_MOB = 2;
    aplica_estilo();
    confere({9, 9, 9, 1, 1, 90}, "Mobility 2 under hyper-romantic");
    // Back to custom: the five floats from the options, piecesac stays.
    PERSONALIDADE = 0;
    aplica_estilo();
    confere({1, 1, 2, 5, 5, 90}, "custom");
    PERSONALIDADE = 'd';
    aplica_estilo();
    confere({1, 1, 5, 5, 5, 33}, "dynamic");
}

TEST(Estilo, ValoresPassamSemLimite) {
    OpcoesPadrao op;
    EST_AGRES = 4;
    EST_PRX = 0;
    EST_MOB = -3;
    EST_PM = 9;
    EST_MQ = 12;
    aplica_estilo();
    confere({4, 0, -3, 9, 12, 33}, "custom values");
}

}  // namespace
