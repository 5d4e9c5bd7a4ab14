/*
 * Starts the engine and runs commands until quit or end of input; lines a search set aside in
 * pendentes go first, in their order.
 */
#include "board/posicao.h"
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "uci/comandos.h"

int main() {
    Posicao pos;
    inicia_motor(pos);
    std::string linha;
    for (;;) {
        if (!pendentes.empty()) {
            linha = pendentes.front();
            pendentes.erase(pendentes.begin());
        } else if (!le_linha(linha)) {
            break;
        }
        limpa_fim(linha);
        if (!trata_comando(pos, linha)) break;
    }
    return 0;
}
