/*
 * Holds the search's shared control state and rewrites all of it from one request, so nothing
 * carries over from the previous search. The clock starts last, once its limits are worked out.
 */
#include "search/controlo.h"
#include <algorithm>
#include "search/relogio.h"

std::atomic<bool> parar{false};
std::atomic<bool> modo_infinito{false};
std::atomic<bool> modo_ponder{false};
int prof_maxima_pedida = 0;
std::atomic<std::uint64_t> limite_nos{0};
std::atomic<std::uint64_t> nos_reservados{0};
int mate_pedido = 0;
ListaLances lances_pedidos{{}, 0};
int linhas_pedidas = 1;
bool nivel_pedido = false;
bool analise_pedida = false;

void prepara_busca(const Posicao& raiz, const PedidoBusca& p) {
    constexpr auto rlx = std::memory_order_relaxed;
    parar.store(false, rlx);
    // Pondering waits for ponderhit or stop, whatever else the line says.
    modo_infinito.store(p.infinito || p.ponder, rlx);
    modo_ponder.store(p.ponder, rlx);
    prof_maxima_pedida = p.prof;
    limite_nos.store(p.nos, rlx);
    nos_reservados.store(0, rlx);
    // Zero or less means no mate target; larger requests are capped, so 100 becomes 63.
    mate_pedido = p.mate > 0 ? std::min(p.mate, 63) : 0;
    lances_pedidos = p.lances;
    linhas_pedidas = std::max(p.linhas, 1);
    nivel_pedido = p.nivel;
    analise_pedida = p.analise;
    LimitesTempo lim;
    // An infinite search keeps the default limits; pondering still computes real ones, ready for
    // ponderhit.
    if (!p.infinito) lim = calcula_tempo(raiz, p.tempo, p.incremento, p.movestogo, p.movetime, p.tempo_adv);
    relogio.inicia(p.inicio_us, lim, p.ponder);
}
