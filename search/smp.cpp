#include "search/smp.h"
#include <algorithm>
#include "eval/contexto.h"
#include "eval/shashin.h"
#include "board/lances.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/entrada.h"
#include "search/nivel.h"
#include "search/pesquisa.h"
#include "search/relogio.h"
#include "search/syzygy.h"
#include "search/tt.h"

Posicao raiz_partilhada;
const int DESVIO[MAX_FIOS] = {0, 0, 1, 1, 0, 1, 1, 2};
Lance lance_ponder = 0;
void (*gancho_inicio_fio)(int id) = nullptr;

namespace {

bool acabou(const Fio* f) { return f->terminado.load(std::memory_order_acquire); }

// The hash move of the position after `lance`, when it is legal there; else 0.
Lance ponder_da_tabela(const Posicao& raiz, Lance lance) {
    Posicao depois, filho;
    executa_lance(raiz, depois, lance);
    SondaTT s{};
    if (!tt_sonda(depois.chave(), 1, s) || s.lance == 0) return 0;
    return lance_jogavel(depois, s.lance, filho) ? s.lance : 0;
}

}  // namespace

void corre_fio(void* arg) {
    Fio* f = static_cast<Fio*>(arg);
    if (gancho_inicio_fio) gancho_inicio_fio(f->id);
    const Lance m = f->pensa(raiz_partilhada);
    f->melhor = m;
    // Release: the main thread reads the results once it sees the flag.
    f->terminado.store(true, std::memory_order_release);
}

bool lanca_fio(Fio* f) {
    f->terminado.store(false, std::memory_order_relaxed);
    if (cria_thread(corre_fio, f)) return true;
    f->terminado.store(true, std::memory_order_relaxed);
    return false;
}

int escolhe_fio(int n) {
    int b = 0;
    if (!MELHOR_POR_PROF) return 0;
    // "go mate N" ended by the principal worker's proof answers with that proof: a deeper helper
    // may hold a longer mate, or none yet.
    const Fio* p = fios[0];
    if (mate_pedido > 0 && p->prof > 0 && p->melhor != 0 && p->valor > LIMIAR_MATE &&
        lances_ate_mate(p->valor) <= mate_pedido)
        return 0;
    for (int j = 1; j < n; j++) {
        const Fio* f = fios[j];
        const Fio* fb = fios[b];
        if (f->melhor == 0 || f->prof == 0) continue;
        if (f->prof > fb->prof || (f->prof == fb->prof && f->lances_vistos > fb->lances_vistos)) b = j;
    }
    return b;
}

Lance pensa_smp(const Posicao& raiz, const PedidoBusca& pedido) {
    int n = fios_pedidos();

    lance_ponder = 0;
    aloca_fios(n);

    raiz_partilhada = raiz;
    contexto_raiz(raiz);
    shashin_raiz(raiz);

    // Everything the last search left (its stop, its clock, its published values) goes here,
    // before any worker runs.
    prepara_busca(raiz, pedido);
    tb_prepara_busca(raiz);
    // A clock that pays for the first iteration only: that takes microseconds here, while the
    // hand-offs to a worker thread and back can take milliseconds on a busy machine.
    const bool so_a_primeira = relogio.limites().duro == 0 && !modo_infinito.load(std::memory_order_relaxed);
    if (so_a_primeira) n = 1;
    for (Fio* f : fios) {
        if (!f) continue;
        f->nos.store(0, std::memory_order_relaxed);
        f->terminado.store(true, std::memory_order_relaxed);
        f->prof = 0;
        f->melhor = 0;
    }

    for (int j = 0; j < n; j++) {
        Fio* f = fios[j];
        f->principal = (j == 0);
        f->id = j;
        f->desvio = DESVIO[j];
        if (so_a_primeira || (!lanca_fio(f) && j == 0)) {
            // No thread to be had, or none worth its start: search here, without input polling.
            f->melhor = f->pensa(raiz);
            f->terminado.store(true, std::memory_order_release);
        }
    }

    while (!acabou(fios[0])) {
        verifica_entrada();
        // Asked each time: a ponderhit changes it.
        dorme_us(relogio.intervalo_sondagem_us());
    }

    parar.store(true, std::memory_order_relaxed);
    for (int j = 1; j < n; j++)
        while (!acabou(fios[j])) dorme_ms(1);

    const int b = escolhe_fio(n);
    const Fio* fb = fios[b];
    if (b != 0 && fb->linhas_n > 0)
        fios[0]->mostra_linhas(raiz, fb->prof, fb->linhas, fb->linhas_n);

    Lance melhor = resultado_de(b, lance_ponder);
    if (nivel_pedido) melhor = lance_do_nivel(b, melhor, lance_ponder);
    // A line of one move (a capped fail-high, a cut-short iteration) still gives a move to ponder.
    if (melhor != 0 && lance_ponder == 0) lance_ponder = ponder_da_tabela(raiz, melhor);
    return melhor;
}

Lance resultado_de(int b, Lance& ponder) {
    const Fio* f = fios[b];
    Lance resultado = f->melhor;
    if (resultado == 0) {
        f = fios[0];
        resultado = f->melhor;
    }
    ponder = 0;
    const LinhaRaiz& l = f->linhas[0];
    if (f->linhas_n > 0 && l.pv_n > 1 && l.pv[0] == resultado) ponder = l.pv[1];
    return resultado;
}

void limpa_memoria_pesquisa() {
    tt_limpa();
    fios_limpa_historia();
}
