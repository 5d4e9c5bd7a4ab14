/*
 * Prepares the engine's state once and then runs command lines one at a time: the first word picks
 * a handler, which reads its arguments from the rest of the same stream. inicia_motor comes before
 * the first trata_comando, since the handlers work on the position, history and hash table it sets
 * up. The caller owns the position and stops its loop when trata_comando returns false.
 */
#include "uci/comandos.h"
#include <sstream>
#include "board/ataques.h"
#include "board/fen.h"
#include "board/jogo.h"
#include "board/perft.h"
#include "eval/avaliacao.h"
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "quarn/quarn.h"
#include "search/fio.h"
#include "search/smp.h"
#include "search/tt.h"
#include "uci/diagnostico.h"
#include "uci/go.h"
#include "uci/jogo.h"
#include "uci/opcoes.h"

#ifndef KELTO_BUILD
// The value has to be a string literal, because responde_uci joins it to the engine name by
// adjacency.
#define KELTO_BUILD "64bit"
#endif

const std::string FEN_INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

void inicia_motor(Posicao& pos) {
    inicia_tabelas();
    inicia_zobrist();
    QuarnEval::inicia();
    inicia_avaliacao();
    tt_aloca(HASH_MB);
    le_fen(pos, FEN_INICIAL);
    n_historico = 0;
    // Slot 0 with n_historico 0 is the current position, so the repetition count finds it before a
    // move is played.
    historico_jogo[0] = pos.chave();
}

namespace {

void responde_uci() {
    escreve_linha("id name Kelto 0.8 " KELTO_BUILD);
    escreve_linha("id author Vendramel");
    anuncia_opcoes();
    escreve_linha("uciok");
}

void trata_perft(const Posicao& pos, std::istringstream& args) {
    int prof = 1;
    std::string w;
    if (args >> w) {
        // Stream reading: a word that is no number gives 0, a huge one saturates.
        std::istringstream numero(w);
        numero >> prof;
    }
    divide(pos, prof);
}

}  // namespace

// An empty line or an unknown word matches no branch and changes nothing.
bool trata_comando(Posicao& pos, const std::string& linha) {
    std::istringstream args(linha);
    std::string cmd;
    args >> cmd;
    if (cmd == "uci") {
        responde_uci();
    } else if (cmd == "isready") {
        prepara_fios();
        escreve_linha("readyok");
    } else if (cmd == "setoption") {
        trata_setoption(args);
    } else if (cmd == "ucinewgame") {
        limpa_memoria_pesquisa();
    } else if (cmd == "position") {
        trata_position(pos, args);
    } else if (cmd == "logstats") {
        trata_logstats(args);
    } else if (cmd == "d") {
        trata_d(pos);
    } else if (cmd == "perft") {
        trata_perft(pos, args);
    } else if (cmd == "go") {
        trata_go(pos, args);
    } else if (cmd == "estado") {
        trata_estado(pos);
    } else if (cmd == "quit") {
        return false;
    }
    // "go" clears sair_depois at its start and input read during the search can set it, so a quit
    // received then ends the loop here.
    return !sair_depois;
}
