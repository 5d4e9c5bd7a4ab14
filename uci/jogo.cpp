#include "uci/jogo.h"
#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "uci/comandos.h"

void trata_position(Posicao& pos, std::istringstream& args) {
    std::string w, fen;
    args >> w;
    lances_jogo.clear();
    jogo_desde_inicio = false;
    bool desde_inicio = false;
    if (w == "startpos") {
        fen = FEN_INICIAL;
        w.clear();
        args >> w;
        desde_inicio = true;
    } else if (w == "fen") {
        w.clear();
        while (args >> w && w != "moves") fen += " " + w;
        if (w != "moves") w.clear();
    } else {
        return;
    }
    Posicao nova;
    le_fen(nova, fen);
    // A FEN that breaks the engine's invariants (kings, piece counts, side not to
    // move in check) is refused: the previous position and history stay.
    if (!posicao_utilizavel(nova)) return;
    pos = nova;
    jogo_desde_inicio = desde_inicio;
    n_historico = 0;
    historico_jogo[0] = pos.chave();
    if (w != "moves") return;
    unsigned lance = 0;
    Posicao temp;
    while (args >> w) {
        if (!texto_para_lance(pos, w, lance)) break;
        executa_lance(pos, temp, lance);
        pos = temp;
        if (n_historico < MAX_LANCES_JOGO) historico_jogo[++n_historico] = pos.chave();
        if (!lances_jogo.empty()) lances_jogo += ' ';
        lances_jogo += w;
    }
}
