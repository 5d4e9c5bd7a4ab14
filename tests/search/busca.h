#pragma once
// Helpers for search tests: set up a game, run one worker's search on the calling thread.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/relogio.h"
#include "search/fio.h"
#include "search/tt.h"
#include "tests/util/captura.h"
#include "tests/util/inicio.h"
#include "uci/jogo.h"

namespace teste_busca {

inline void inicia() {
    garante_inicio();
    static const bool feito = [] {
        inicia_avaliacao();
        QuarnEval::inicia();
        if (!tabela_tt) tt_aloca(16);
        aloca_fios();
        return true;
    }();
    (void)feito;
}

// "position fen <fen> moves <lances>", as the position command records the game.
inline Posicao jogo(const std::string& fen, const std::string& lances = "") {
    inicia();
    Posicao pos;
    if (!le_fen(pos, fen)) ADD_FAILURE() << "FEN rejected: " << fen;
    std::istringstream args("fen " + fen + (lances.empty() ? "" : " moves " + lances));
    trata_position(pos, args);
    return pos;
}

struct Resultado {
    Lance lance;
    int valor;
    int prof;
    std::vector<std::string> saida;
};

// One principal worker searching `pos` to `prof` (0 = no depth limit, then t_duro_ms bounds it).
inline Resultado busca(const Posicao& pos, int prof, std::int64_t t_duro_ms = -1, bool infinito = false) {
    inicia();
    tt_limpa();
    fios_limpa_historia();
    contexto_raiz(pos);
    shashin_raiz(pos);
    parar.store(false);
    modo_infinito.store(infinito);
    modo_ponder.store(false);
    prof_maxima_pedida = prof;
    relogio.inicia(relogio.agora(), LimitesTempo{-1, t_duro_ms, false}, false);
    Fio* f = fios[0];
    f->id = 0;
    f->principal = true;
    f->desvio = 0;
    Resultado r{};
    r.saida = captura_saida([&] { r.lance = f->pensa(pos); });
    r.valor = f->valor;
    r.prof = f->prof;
    relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    modo_infinito.store(false);
    return r;
}

inline std::string txt(const Posicao& pos, Lance l) { return l ? lance_txt(pos, l) : "0000"; }

// The info lines that report an iteration (not the currmove lines).
inline std::vector<std::string> linhas_info(const std::vector<std::string>& saida) {
    std::vector<std::string> r;
    for (const auto& s : saida)
        if (s.rfind("info depth ", 0) == 0 && s.find(" currmove ") == std::string::npos) r.push_back(s);
    return r;
}

}  // namespace teste_busca
