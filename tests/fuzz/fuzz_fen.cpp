// Fuzz target: the FEN reader, then, on a position the position command would accept,
// move generation, every move made, exchange evaluation, insufficient material, the three
// evaluations and a depth-2 search. Positions reached by a legal move are checked to keep
// the invariants the engine relies on. The FEN reader ignores what follows the six fields,
// so the input's length picks the search's leaf evaluation and quiescence, as the options
// "Evaluation" and "Leaf quiescence" would.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/posicao.h"
#include "board/see.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/relogio.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/tt.h"
#include "uci/comandos.h"

namespace {

void exige(bool condicao) {
    if (!condicao) std::abort();
}

// Bitboards, occupancies, square board and piece key agree.
void confere(const Posicao& p) {
    u64 chave = 0;
    u64 ocupacao[2] = {0, 0};
    for (int s = 0; s < 64; s++) {
        const int peca = p.tabuleiro[s];
        exige(peca >= 0 && peca <= VAZIO);
        for (int k = 0; k < 12; k++) exige(((p.bb[k] >> s) & 1) == (k == peca));
        if (peca == VAZIO) continue;
        chave ^= zob_peca[peca][s];
        ocupacao[peca / 6] |= bit(s);
    }
    exige(chave == p.chave_pecas);
    exige(ocupacao[0] == p.ocupacao[0] && ocupacao[1] == p.ocupacao[1]);
    exige(p.vez == 0 || p.vez == 1);
    exige(p.ep == -1 || (p.ep >= 16 && p.ep < 48));
}

void pesquisa_2(const Posicao& raiz) {
    n_historico = 0;
    historico_jogo[0] = raiz.chave();
    tt_limpa();
    fios_limpa_historia();
    parar.store(false);
    modo_infinito.store(false);
    modo_ponder.store(false);
    prof_maxima_pedida = 2;
    // Some positions make the material quiescence explode even at depth 2: a hard limit
    // keeps one input below a second or so.
    relogio.inicia(relogio.agora(), LimitesTempo{-1, 1000, false}, false);
    Fio* f = fios[0];
    f->id = 0;
    f->principal = true;
    f->desvio = 0;
    const Lance m = f->pensa(raiz);
    if (m) {
        // The chosen move is one of the root's legal moves.
        Posicao filho;
        executa_lance(raiz, filho, m);
        exige(lance_legal(filho));
        unsigned lido = 0;
        exige(texto_para_lance(raiz, lance_txt(raiz, m), lido));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The search prints its info lines.
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo < 0 || ::dup2(nulo, 1) < 0) std::abort();
    ::close(nulo);
    Posicao p;
    inicia_motor(p);
    tt_aloca(1);
    aloca_fios();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::string fen(reinterpret_cast<const char*>(dados), tamanho);
    Posicao pos;
    le_fen(pos, fen);
    if (!posicao_utilizavel(pos)) return 0;
    confere(pos);

    contexto_raiz(pos);
    shashin_raiz(pos);
    (void)material_insuficiente(pos);
    (void)avalia(pos);
    MedidasSH medidas;
    (void)avalia_kelto(pos, &medidas);
    (void)avalia_quarn(pos, -32000, 32000);

    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    exige(lista.n >= 0 && lista.n <= 256);
    ListaLances capturas;
    capturas.n = 0;
    gera_lances(pos, capturas, true);
    exige(capturas.n >= 0 && capturas.n <= lista.n);
    Posicao filho;
    for (int i = 0; i < lista.n; i++) {
        const unsigned m = lista.lances[i];
        (void)see(pos, m);
        executa_lance(pos, filho, m);
        if (!lance_legal(filho)) continue;
        // A legal move keeps a position the engine can go on with.
        exige(posicao_utilizavel(filho));
        confere(filho);
        (void)material_insuficiente(filho);
        (void)avalia(filho);
        (void)avalia_kelto(filho);
        (void)avalia_quarn(filho, -32000, 32000);
        unsigned lido = 0;
        exige(texto_para_lance(pos, lance_txt(pos, m), lido));
    }
    AVAL_MODO = int(tamanho % 3);
    QS_QUARN = (tamanho / 3) % 2 == 0;
    pesquisa_2(pos);
    AVAL_MODO = 1;
    QS_QUARN = true;
    return 0;
}
