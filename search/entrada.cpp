/*
 * Lets a running search react to its limits and to typed commands. Each poll tests the clock and
 * node count first, then turns lines into flag changes or queues them. Nothing is unwound here:
 * setting `parar` only asks the workers to stop.
 */
#include "search/entrada.h"
#include <string>
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/relogio.h"

namespace {
constexpr auto rlx = std::memory_order_relaxed;

// The command word, read as the idle dispatcher reads it (leading blanks skipped).
std::string primeira_palavra(const std::string& linha) {
    const auto ini = linha.find_first_not_of(" \t");
    // A blank line gives an empty word, which matches no command; "  stop now" gives "stop".
    if (ini == std::string::npos) return {};
    const auto fim = linha.find_first_of(" \t", ini);
    return linha.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}

void aplica_limites() {
    if (relogio.deve_parar(relogio.agora())) parar.store(true, rlx);
    if (const auto lim = limite_nos.load(rlx); lim && nos_totais() >= lim) parar.store(true, rlx);
}

void trata_linha(const std::string& linha, bool espera) {
    const std::string palavra = primeira_palavra(linha);
    if (palavra == "isready") {
        escreve_linha("readyok");
    } else if (palavra == "stop") {
        parar.store(true, rlx);
        modo_infinito.store(false, rlx);
        modo_ponder.store(false, rlx);
    } else if (palavra == "quit") {
        parar.store(true, rlx);
        modo_infinito.store(false, rlx);
        sair_depois = true;
        modo_ponder.store(false, rlx);
    } else if (palavra == "ponderhit") {
        // The search goes on as a timed one: `parar` stays untouched, and the clock learns when
        // the ponderhit came.
        if (modo_ponder.load(rlx)) {
            modo_ponder.store(false, rlx);
            relogio.ponderhit(relogio.agora());
            modo_infinito.store(false, rlx);
        } else if (espera) {
            modo_infinito.store(false, rlx);
        }
    } else if (!linha.empty()) {
        pendentes.push_back(linha);
    }
}
}  // namespace

bool entrada_disponivel() { return linha_disponivel(); }

void verifica_entrada(bool espera) {
    aplica_limites();
    bool lida = false;
    // With `espera` the first pass skips the availability test, so the read itself may block.
    while ((espera && !lida) || entrada_disponivel()) {
        std::string linha;
        // End of input counts as quit. Returning matters, since it also reads as available input
        // and the loop would not end.
        if (!le_linha(linha)) {
            parar.store(true, rlx);
            sair_depois = true;
            return;
        }
        lida = true;
        limpa_fim(linha);
        trata_linha(linha, espera);
        if (espera) return;
    }
    // A ponderhit may have used up the time already.
    if (lida) aplica_limites();
}
