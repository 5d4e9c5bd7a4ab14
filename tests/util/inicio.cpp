/*
 * A function-local static makes start-up run on the first call only.
 */
#include "inicio.h"
#include "board/posicao.h"
#include "uci/comandos.h"

void garante_inicio() {
    static const bool feito = [] {
        Posicao p;
        inicia_motor(p);
        return true;
    }();
    (void)feito;
}
