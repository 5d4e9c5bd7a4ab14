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
#include "search/entrada.h"
#include "search/relogio.h"
#include "uci/diagnostico.h"

namespace {

constexpr auto rlx = std::memory_order_relaxed;

// After a search that ended on its own in infinite or ponder mode: bestmove only after
// stop, ponderhit or quit, read by the same poller as during the search.
void espera_fim_infinito() {
    while (modo_infinito.load(rlx) && !sair_depois) verifica_entrada(true);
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
    PedidoBusca pedido;
    std::int64_t nos = 0;
    std::int64_t wtime = -1, btime = -1, winc = 0, binc = 0;
    bool com_searchmoves = false, em_searchmoves = false;

    std::string tok;
    while (args >> tok) {
        if (em_searchmoves && !palavra_go(tok)) {
            // The moves of searchmoves run up to the next keyword; unknown and illegal ones drop out.
            ListaLances& ls = pedido.lances;
            unsigned l = 0;
            if (texto_para_lance(pos, tok, l) && !na_lista(ls, l) && ls.n < 256) ls.lances[ls.n++] = l;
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
            args >> pedido.movestogo;
        } else if (tok == "movetime") {
            args >> pedido.movetime;
        } else if (tok == "depth") {
            args >> pedido.prof;
        } else if (tok == "nodes") {
            // No nodes to spend still means a move, at once.
            if (args >> nos) nos = std::max<std::int64_t>(nos, 1);
        } else if (tok == "mate") {
            args >> pedido.mate;
        } else if (tok == "infinite") {
            pedido.infinito = true;
        } else if (tok == "ponder") {
            pedido.ponder = true;
        } else if (tok == "perft") {
            int prof = 1;
            if (!(args >> prof)) prof = 1;
            divide(pos, prof);
            return;
        }
    }
    pedido.inicio_us = relogio.agora();
    sair_depois = false;

    const bool brancas = pos.vez == BRANCAS;
    pedido.tempo = brancas ? wtime : btime;
    pedido.incremento = brancas ? winc : binc;
    pedido.tempo_adv = brancas ? btime : wtime;
    if (pedido.mate < 0) pedido.mate = 0;
    // A limited strength spends its node budget, or less when "go nodes" asks for less, and
    // searches the root lines it draws its move from.
    pedido.nos = std::uint64_t(nos);
    pedido.linhas = MULTI_PV;
    pedido.nivel = forca_limitada();
    pedido.analise = pedido.infinito || MODO_ANALISE;
    if (pedido.nivel) {
        const Nivel nv = nivel_de(ELO_ALVO);
        pedido.nos = pedido.nos ? std::min<std::uint64_t>(pedido.nos, nv.nos) : nv.nos;
        pedido.linhas = std::max(MULTI_PV, nv.linhas);
    }

    Lance livro = 0;
    if (livro_sonda(pos, PedidoGo{pedido.infinito, pedido.ponder, pedido.prof, com_searchmoves || pedido.mate > 0}, livro)) {
        escreve_linha("info string livro");
        escreve_linha("bestmove " + lance_txt(pos, livro));
        return;
    }

    // An analyst sees the root's zone in the engine pane.
    if (pedido.infinito) escreve_linha("info string " + texto_shashin_analise(pos));

    const Lance melhor = pensa_smp(pos, pedido);
    if (nos > 0) {
        // The nodes actually spent, which the last depth line may not show.
        escreve_linha("info " + nos_txt());
    }
    limite_nos.store(0, rlx);
    const std::int64_t pausa = pedido.nivel ? pausa_do_nivel(pedido.ponder, pedido.infinito) : 0;
    if (pausa > 0 && !sair_depois) pausa_nivel(pausa);

    espera_fim_infinito();
    modo_ponder.store(false, rlx);
    modo_infinito.store(false, rlx);

    std::string linha = "bestmove ";
    linha += melhor ? lance_txt(pos, melhor) : "0000";
    linha += sufixo_ponder(pos, melhor, lance_ponder);
    escreve_linha(linha);
}
