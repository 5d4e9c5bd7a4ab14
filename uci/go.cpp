#include "uci/go.h"
#include <algorithm>
#include <cstdint>
#include <string>
#include "board/fen.h"
#include "board/lances.h"
#include "board/perft.h"
#include "book/livro.h"
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/ajustes.h"
#include "search/nivel.h"
#include "search/smp.h"
#include "search/tempo.h"
#include "uci/diagnostico.h"

namespace {

constexpr auto rlx = std::memory_order_relaxed;

// After a search that ended on its own in infinite or ponder mode: bestmove only after
// stop, ponderhit or quit. Other lines keep their order for the main loop.
void espera_fim_infinito() {
    std::string linha;
    while (modo_infinito.load(rlx) && !sair_depois) {
        if (!le_linha(linha)) {
            sair_depois = true;
            break;
        }
        limpa_fim(linha);
        std::istringstream ss(linha);
        std::string palavra;
        ss >> palavra;
        if (palavra == "isready") {
            escreve_linha("readyok");
        } else if (palavra == "stop" || palavra == "ponderhit") {
            break;
        } else if (palavra == "quit") {
            sair_depois = true;
            break;
        } else if (!linha.empty()) {
            pendentes.push_back(linha);
        }
    }
}

bool palavra_go(const std::string& t) {
    static const char* const PALAVRAS[] = {"searchmoves", "wtime", "btime", "winc", "binc", "movestogo", "movetime",
                                           "depth", "nodes", "mate", "infinite", "ponder", "perft"};
    for (const char* p : PALAVRAS)
        if (t == p) return true;
    return false;
}

// " ponder <move>" when the ponder move reads back as the same legal move after `melhor`.
std::string sufixo_ponder(const Posicao& pos, Lance melhor, Lance ponder) {
    if (melhor == 0 || ponder == 0) return {};
    Posicao depois;
    executa_lance(pos, depois, melhor);
    const std::string txt = lance_txt(depois, ponder);
    unsigned lido = 0;
    if (!texto_para_lance(depois, txt, lido) || lido != ponder) return {};
    return " ponder " + txt;
}

}  // namespace

void trata_go(Posicao& pos, std::istringstream& args) {
    modo_infinito.store(false, rlx);
    modo_ponder.store(false, rlx);
    prof_maxima_pedida = 0;
    limite_nos.store(0, rlx);
    mate_pedido = 0;
    std::int64_t nos = 0;
    std::int32_t mate = 0;
    std::int64_t wtime = -1, btime = -1, winc = 0, binc = 0, movetime = -1;
    std::int32_t movestogo = 0;
    bool infinito = false, ponder = false;

    lances_pedidos.n = 0;
    bool com_searchmoves = false, em_searchmoves = false;

    std::string tok;
    while (args >> tok) {
        if (em_searchmoves && !palavra_go(tok)) {
            // The moves of searchmoves run up to the next keyword; unknown and illegal ones drop out.
            unsigned l = 0;
            if (texto_para_lance(pos, tok, l) && !na_lista(lances_pedidos, l) && lances_pedidos.n < 256)
                lances_pedidos.lances[lances_pedidos.n++] = l;
            continue;
        }
        em_searchmoves = false;
        if (tok == "searchmoves") {
            com_searchmoves = em_searchmoves = true;
        } else if (tok == "wtime") {
            args >> wtime;
            if (wtime < 0) wtime = 0;  // a clock already run out, not a missing one
        } else if (tok == "btime") {
            args >> btime;
            if (btime < 0) btime = 0;
        } else if (tok == "winc") {
            args >> winc;
        } else if (tok == "binc") {
            args >> binc;
        } else if (tok == "movestogo") {
            args >> movestogo;
        } else if (tok == "movetime") {
            args >> movetime;
        } else if (tok == "depth") {
            args >> prof_maxima_pedida;
        } else if (tok == "nodes") {
            // No nodes to spend still means a move, at once.
            if (args >> nos) nos = std::max<std::int64_t>(nos, 1);
        } else if (tok == "mate") {
            args >> mate;
        } else if (tok == "infinite") {
            infinito = true;
            modo_infinito.store(true, rlx);
        } else if (tok == "ponder") {
            ponder = true;
            modo_ponder.store(true, rlx);
        } else if (tok == "perft") {
            int prof = 1;
            if (!(args >> prof)) prof = 1;
            divide(pos, prof);
            return;
        }
    }

    // Searched until a mate that short is found, or another limit ends it.
    if (mate > 0) mate_pedido = std::min(mate, 63);
    nos_reservados.store(0, rlx);
    std::uint64_t limite = std::uint64_t(nos);
    // A limited strength spends its node budget, or less when "go nodes" asks for less.
    const bool limitada = forca_limitada();
    if (limitada) {
        const std::uint64_t orcamento = nivel_de(ELO_ALVO).nos;
        limite = limite ? std::min(limite, orcamento) : orcamento;
    }
    limite_nos.store(limite, rlx);

    t_inicio.store(agora_ms(), rlx);
    sair_depois = false;

    Lance livro = 0;
    if (livro_sonda(pos, PedidoGo{infinito, ponder, prof_maxima_pedida, com_searchmoves || mate_pedido > 0}, livro)) {
        escreve_linha("info string livro");
        escreve_linha("bestmove " + lance_txt(pos, livro));
        return;
    }

    if (infinito) {
        t_suave.store(-1, rlx);
        t_duro.store(-1, rlx);
        if (ponder) ponder_suave = ponder_duro = -1;
    } else if (prof_maxima_pedida > 0 && wtime < 0 && btime < 0 && movetime < 0) {
        t_suave.store(-1, rlx);
        t_duro.store(-1, rlx);
        if (ponder) {
            // Pondering still waits for ponderhit or stop; nothing to install at ponderhit.
            modo_infinito.store(true, rlx);
            ponder_suave = ponder_duro = -1;
        }
    } else {
        const bool brancas = pos.vez == BRANCAS;
        calcula_tempo(pos, brancas ? wtime : btime, brancas ? winc : binc, movestogo, movetime,
                      brancas ? btime : wtime);
        if (ponder) {
            modo_infinito.store(true, rlx);
            ponder_suave = t_suave.load(rlx);
            ponder_duro = t_duro.load(rlx);
            t_suave.store(-1, rlx);
            t_duro.store(-1, rlx);
        }
    }

    // An analyst sees the root's zone in the engine pane.
    if (infinito) escreve_linha("info string " + texto_shashin_analise(pos));

    // Half the soft limit, up to a second, as a person who has seen the move still looks at it;
    // none on a clock with no time to spare.
    const std::int64_t suave = t_suave.load(rlx);
    const std::int64_t pausa = limitada && !ponder && !infinito && suave >= 100 ? std::min<std::int64_t>(suave / 2, 1000) : 0;
    // A limited strength searches the root lines it draws its move from.
    const int multipv = MULTI_PV;
    if (limitada) MULTI_PV = std::max(MULTI_PV, nivel_de(ELO_ALVO).linhas);
    Lance melhor = pensa_smp(pos);
    MULTI_PV = multipv;
    if (limitada) melhor = lance_do_nivel(melhor, lance_ponder);
    if (nos > 0) {
        // The nodes actually spent, which the last depth line may not show.
        escreve_linha("info " + nos_txt());
    }
    limite_nos.store(0, rlx);
    if (pausa > 0 && !sair_depois) pausa_nivel(pausa);

    espera_fim_infinito();
    modo_ponder.store(false, rlx);
    modo_infinito.store(false, rlx);

    std::string linha = "bestmove ";
    linha += melhor ? lance_txt(pos, melhor) : "0000";
    linha += sufixo_ponder(pos, melhor, lance_ponder);
    escreve_linha(linha);
}
