// The tables in the search: the path option's messages, the root ranking, the interior probes
// and their count.
#include "search/syzygy.h"
#include <algorithm>
#include "board/jogo.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/tt.h"

int tb_pecas_no = 0;

namespace {

// One counter per worker, each on its own cache line: written by its worker only.
struct alignas(64) Contador {
    std::atomic<std::uint64_t> n{0};
};
Contador acertos[MAX_FIOS];

void conta(int fio, std::uint64_t k) {
    std::atomic<std::uint64_t>& c = acertos[fio & (MAX_FIOS - 1)].n;
    c.store(c.load(std::memory_order_relaxed) + k, std::memory_order_relaxed);
}

// The root of this search, when the tables ranked it: the moves searched and their verdicts.
bool raiz_ativa = false;
int n_admitidos = 0;
Lance admitidos[256];
int veredictos[256];
// Tables were loaded when this search began: its info lines carry tbhits.
bool com_tabelas = false;

// Some position since the last capture or pawn move, the root included, occurred twice.
bool repetiu_desde_zero(const Posicao& raiz) {
    const int n = std::clamp(n_historico, 0, MAX_LANCES_JOGO);
    const int ini = std::max(0, n - std::max(raiz.regra50, 0));
    for (int i = n; i >= ini; i--)
        for (int j = i - 2; j >= ini; j -= 2)
            if (historico_jogo[i] == historico_jogo[j]) return true;
    return false;
}

bool tem_roque(const Posicao& p) { return p.roque[0] >= 0 || p.roque[1] >= 0 || p.roque[2] >= 0 || p.roque[3] >= 0; }

int pecas(const Posicao& p) { return popcount(p.ocupacao[BRANCAS] | p.ocupacao[PRETAS]); }

// A root move's verdict as a score from its rank (see OrdemTB): without the fifty-move rule every
// win is one.
int veredicto(int rank) {
    const int limite = SYZYGY_50 ? RANK_50 : 1;
    if (rank >= limite) return VALOR_TB - 1;
    if (rank <= -limite) return -(VALOR_TB - 1);
    return 0;
}

}  // namespace

void syzygy_opcao(const std::string& valor) {
    const CargaTB c = tb_carrega(valor);
    if (valor.empty() || valor == "<empty>") {
        escreve_linha("info string Syzygy tables off");
        return;
    }
    for (const std::string& p : c.sem_pasta) escreve_linha("info string Syzygy: cannot open folder " + p);
    const std::size_t MOSTRADOS = 8;
    for (std::size_t i = 0; i < c.ilegiveis.size() && i < MOSTRADOS; i++)
        escreve_linha("info string Syzygy: cannot read table " + c.ilegiveis[i]);
    if (c.ilegiveis.size() > MOSTRADOS)
        escreve_linha("info string Syzygy: and " + std::to_string(c.ilegiveis.size() - MOSTRADOS) +
                      " more tables that cannot be read");
    if (c.pecas == 0) {
        escreve_linha("info string Syzygy: no usable tables in " + valor + "; tables off");
        return;
    }
    escreve_linha("info string Syzygy: " + std::to_string(c.wdl) + " WDL and " + std::to_string(c.dtz) +
                  " DTZ tables, up to " + std::to_string(c.pecas) + " pieces");
}

void tb_prepara_busca(const Posicao& raiz) {
    for (Contador& c : acertos) c.n.store(0, std::memory_order_relaxed);
    raiz_ativa = false;
    n_admitidos = 0;
    com_tabelas = tb_pecas() > 0;
    // A weakened level plays its endings by search alone.
    const bool usar = com_tabelas && !nivel_pedido;
    tb_pecas_no = usar ? std::min(SYZYGY_LIMITE, tb_pecas()) : 0;
    if (tb_pecas_no == 0 || pecas(raiz) > tb_pecas_no || tem_roque(raiz)) return;

    static OrdemTB o;
    if (!tb_ordena_raiz(raiz, repetiu_desde_zero(raiz), SYZYGY_50, o) || o.n == 0) return;
    conta(0, std::uint64_t(o.n));
    // The best rank among the moves the search may play (those of "go searchmoves", if any).
    int melhor = -1 << 30;
    for (int i = 0; i < o.n; i++)
        if (lances_pedidos.n == 0 || na_lista(lances_pedidos, o.lances[i])) melhor = std::max(melhor, o.rank[i]);
    for (int i = 0; i < o.n; i++) {
        if (o.rank[i] != melhor || (lances_pedidos.n > 0 && !na_lista(lances_pedidos, o.lances[i]))) continue;
        admitidos[n_admitidos] = o.lances[i];
        veredictos[n_admitidos] = veredicto(o.rank[i]);
        n_admitidos++;
    }
    raiz_ativa = n_admitidos > 0;
}

bool tb_raiz_admite(Lance l) {
    if (!raiz_ativa) return true;
    return std::find(admitidos, admitidos + n_admitidos, l) != admitidos + n_admitidos;
}

int tb_valor_mostrado(Lance l, int v) {
    if (!raiz_ativa) return v;
    const int i = int(std::find(admitidos, admitidos + n_admitidos, l) - admitidos);
    if (i == n_admitidos) return v;
    const int w = veredictos[i];
    // A mate the search found tells more than the table's win.
    if ((w > 0 && v > LIMIAR_MATE) || (w < 0 && v < -LIMIAR_MATE)) return v;
    return w;
}

std::uint64_t tb_acertos() {
    std::uint64_t t = 0;
    for (const Contador& c : acertos) t += c.n.load(std::memory_order_relaxed);
    return t;
}

std::string tbhits_txt() { return com_tabelas ? " tbhits " + std::to_string(tb_acertos()) : std::string(); }

bool tb_sonda_no_lenta(Fio& f, const Posicao& pos, int prof, int ply, int alfa, int beta, u64 chave, int& v) {
    // After a null move the clock is 0 too, but no capture or pawn move led here.
    if (f.pilha[ply].lance_em == 0 || prof < SYZYGY_PROF || pecas(pos) > tb_pecas_no || tem_roque(pos)) return false;
    int wdl = 0;
    if (!tb_wdl(pos, wdl)) return false;
    conta(f.id, 1);
    const int ganho = VALOR_TB - ply;
    if (wdl == 2 || (wdl == 1 && !SYZYGY_50)) v = ganho;
    else if (wdl == -2 || (wdl == -1 && !SYZYGY_50)) v = -ganho;
    else v = 0;
    // A win is at least this (a mate may be nearer), a loss at most; a draw is exact.
    int a = v - 1, b = v + 1;
    if (v > 0) b = v;
    if (v < 0) a = v;
    if (v > 0 && v < beta) return false;
    if (v < 0 && v > alfa) return false;
    tt_grava(chave, ply, std::min(prof + 6, PLY_MAXIMO), v, 0, a, b);
    return true;
}
