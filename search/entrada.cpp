/*
 * Polls a running search's limits and its input, acting on both through shared flags. Time and
 * nodes are checked first, so they bind even when no line waits; then the lines already readable
 * are drained. Raising `parar` only requests the stop, while `sair_depois` records that the
 * program is to end.
 */
#include "search/entrada.h"
#include <string>
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/tempo.h"

namespace {
constexpr auto rlx = std::memory_order_relaxed;

// The command word, read as the idle dispatcher reads it (leading blanks skipped).
std::string primeira_palavra(const std::string& linha) {
    const auto ini = linha.find_first_not_of(" \t");
    if (ini == std::string::npos) return {};
    const auto fim = linha.find_first_of(" \t", ini);
    // For "  stop now" ini is 2 and fim is 6, so 4 characters are taken.
    return linha.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}
}  // namespace

bool entrada_disponivel() { return linha_disponivel(); }

void verifica_entrada() {
    if (limite_duro_passou() || (ponderhit_recebido && ponderhit_esgotado())) parar.store(true, rlx);
    // A node limit of 0 means there is none.
    if (const auto lim = limite_nos.load(rlx); lim && nos_totais() >= lim) parar.store(true, rlx);
    while (entrada_disponivel()) {
        std::string linha;
        // End of input also counts as available, so returning here keeps the loop from spinning on
        // it.
        if (!le_linha(linha)) {
            parar.store(true, rlx);
            sair_depois = true;
            return;
        }
        limpa_fim(linha);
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
            // Outside pondering the word is dropped, not queued.
            if (modo_ponder.load(rlx)) {
                modo_ponder.store(false, rlx);
                ponderhit_recebido = true;
                // Pondering time is not charged: the clock restarts here, before the release
                // stores that publish it.
                t_inicio.store(agora_ms(), rlx);
                modo_infinito.store(false, rlx);
                // Release: a worker that sees the new limits also sees the new start time.
                t_suave.store(ponder_suave, std::memory_order_release);
                t_duro.store(ponder_duro, std::memory_order_release);
            }
        } else if (!linha.empty()) {
            pendentes.push_back(linha);
        }
    }
}
