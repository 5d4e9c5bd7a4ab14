#include "search/fio.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "board/jogo.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/descuido.h"
#include "search/relogio.h"
#include "search/syzygy.h"
#include "search/tt.h"

Fio* fios[MAX_FIOS] = {};

void aloca_fios(int n) {
    if (!tabela_tt) tt_aloca(HASH_MB);
    for (int i = 0; i < std::min(n, MAX_FIOS); i++) {
        if (fios[i]) continue;
        // Every field starts zeroed, `terminado` set; the evaluation cache allocates on first use.
        Fio* f = new Fio();
        f->id = i;
        fios[i] = f;
    }
}

int fios_pedidos() { return AVAL_MODO == 2 ? 1 : std::clamp(N_THREADS, 1, MAX_FIOS); }

void prepara_fios() {
    const bool primeiro = !fios[0];
    aloca_fios(fios_pedidos());
    if (primeiro) fios[0]->aval.nova_pesquisa();
}

void fios_limpa_historia() {
    for (Fio* f : fios)
        if (f) std::memset(f->hist, 0, sizeof(f->hist));
}

std::uint64_t nos_totais() {
    std::uint64_t t = 0;
    for (int i = 0; i < fios_pedidos(); i++)
        if (fios[i]) t += fios[i]->nos.load(std::memory_order_relaxed);
    return t;
}

std::string nos_txt(bool hashfull) {
    std::int64_t t = relogio.decorrido_ms(relogio.agora());
    if (t < 1) t = 1;
    const std::uint64_t n = nos_totais();
    std::string s = "nodes " + std::to_string(n) + " nps " + std::to_string(n * 1000 / std::uint64_t(t));
    if (hashfull) s += " hashfull " + std::to_string(tt_hashfull());
    s += tbhits_txt();
    return s + " time " + std::to_string(t);
}

const char* limite_txt(int tipo) {
    return tipo == TT_MINIMO ? " lowerbound" : tipo == TT_MAXIMO ? " upperbound" : "";
}

std::string valor_txt(int v) {
    if (v > LIMIAR_MATE) return "mate " + std::to_string(lances_ate_mate(v));
    if (v < -LIMIAR_MATE) return "mate -" + std::to_string((v + VALOR_MATE) / 2);
    return "cp " + std::to_string(v);
}

void Fio::reinicia(const Posicao& raiz) {
    nos.store(0, std::memory_order_relaxed);
    // Under a node limit the first node already looks at it.
    proximo_teste = limite_nos.load(std::memory_order_relaxed) ? 1 : INTERVALO_TESTE;
    prof_sel = 0;
    aval.nova_pesquisa();
    pv_ant_n = 0;
    prof = 0;
    lances_vistos = 0;
    // A worker stopped before its first iteration must not hand back last search's line.
    linhas_n = 0;
    // The path starts empty: no moves, killers or exclusions, no check status handed down.
    for (EntradaPilha& e : pilha) {
        e = EntradaPilha{};
        e.xeque_dado = -1;
    }
    std::memset(contra, 0, sizeof(contra));
    for (auto& lado : hist)
        for (auto& linha : lado)
            for (int& v : linha) v /= 8;
    const int nh = std::clamp(n_historico, 0, MAX_LANCES_JOGO);
    std::memcpy(chaves, historico_jogo, sizeof(u64) * nh);
    chaves[nh] = raiz.chave();
    descuido = descuido_pedido;
}

void Fio::testa_limites(std::uint64_t n) {
    if (relogio.deve_parar(relogio.agora())) parar.store(true, std::memory_order_relaxed);
    std::uint64_t passo = INTERVALO_TESTE;
    if (const std::uint64_t lim = limite_nos.load(std::memory_order_relaxed)) {
        if (nos_totais() >= lim) {
            parar.store(true, std::memory_order_relaxed);
        } else {
            // A worker runs its whole step before it looks again, even when it was held up
            // meanwhile; so steps come out of a shared budget (taken only if the budget did not
            // move meanwhile), each a small share of what is left. With the budget spent, look
            // at every node until the total gets there. The total then passes the limit by at
            // most the steps still held when the budget ran out: one short step per worker.
            const std::uint64_t n_fios = std::clamp(N_THREADS, 1, MAX_FIOS);
            std::uint64_t dado = nos_reservados.load(std::memory_order_relaxed);
            passo = 1;
            while (dado < lim) {
                const std::uint64_t p = std::clamp<std::uint64_t>((lim - dado) / (2 * n_fios), 1, INTERVALO_NOS);
                if (nos_reservados.compare_exchange_weak(dado, dado + p, std::memory_order_relaxed)) {
                    passo = p;
                    break;
                }
            }
        }
    }
    proximo_teste = n + passo;
}
