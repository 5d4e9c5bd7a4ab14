/*
 * Turns the engine's answer to a go command into figures a test can check. Nodes and score keep
 * the latest value reported, depth keeps the greatest, and the bestmove is tried on the fen in the
 * test's own process, which needs its own start-up for that.
 */
#include "limites.h"
#include <sstream>
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"
#include "uci/jogo.h"

namespace limites_go {

namespace {
bool lance_legal_em(const std::string& fen, const std::string& texto) {
    garante_inicio();
    Posicao p;
    unsigned l = 0;
    return le_fen(p, fen) && texto_para_lance(p, texto, l);
}
}  // namespace

Resposta resposta(Motor& m, const std::string& fen, int timeout_ms) {
    Resposta r;
    // When the timeout passes first, the list holds no bestmove line and completa stays false.
    r.linhas = m.ate("bestmove", timeout_ms);
    for (const auto& l : r.linhas) {
        std::istringstream ss(l);
        std::string w, prof_txt;
        ss >> w;
        if (w == "bestmove") {
            std::string lance;
            ss >> lance;
            r.completa = lance_legal_em(fen, lance);
            continue;
        }
        if (w != "info") continue;
        int prof = 0;
        bool com_valor = false;
        while (ss >> w) {
            if (w == "depth") {
                ss >> prof;
            } else if (w == "nodes") {
                ss >> r.nos;
            } else if (w == "score") {
                std::string tipo, v;
                ss >> tipo >> v;
                r.ultimo_valor = tipo + " " + v;
                com_valor = true;
            } else if (w == "pv") {
                // The words after pv are moves, not further fields.
                break;
            }
        }
        if (com_valor && prof > r.prof_max) r.prof_max = prof;
    }
    return r;
}

}  // namespace limites_go
