// Iterative deepening over the root moves, UCI reporting and the turbo caps.
#include "search/raiz.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/relogio.h"
#include "search/syzygy.h"
#include "search/tt.h"
#include "search/wdl.h"

namespace {
struct LanceRaiz {
    Lance l;
    int valor;  // score from the iteration in which it was last searched
    bool visto;
    int sh;     // Shashin level-1 value
    int ordem;  // ordering score, only for the first sort
};
}  // namespace

int limite_aspiracao(bool repeticao, int prof, int pv_ant_n, int valor) {
    if (USA_ASP && !repeticao && prof >= ASP_PROF && pv_ant_n > 0 && livre_mate(valor))
        return valor - ASP_JANELA;
    return -INFINITO;
}

int teto_turbo(int i, int pv_ant_n, int f, int Y, int alfa, bool visto, int bo, int W) {
    int g = INFINITO;
    if (TURBO && i > 4 && pv_ant_n > 0) {
        g = livre_mate(f) ? f + 330 : INFINITO;
        if (TURBO_DEGRAUS && visto && livre_mate(f) && livre_mate(bo)) {
            g = bo < W - 330 ? INFINITO : bo + 330;
            if (i >= TURBO_DPROF && Y > -INFINITO) {
                const bool y49 = Y > 49;
                if (bo >= W - 100 && (y49 || Y >= std::max(f - 50, -150))) g = std::min(g, bo + 100);
                if (bo >= W - 150 && (y49 || Y >= std::max(f, -150))) g = std::min(g, bo + 90);
                if (bo >= W - 50 && (y49 || Y >= std::max(f, -50))) g = std::min(g, bo + 50);
                if (bo >= W && (y49 || Y >= std::max(f, 0))) g = std::min(g, bo + 30);
            }
        }
    }
    if (alfa >= g) g = INFINITO;
    return g;
}

void Fio::mostra_info(const Posicao& pos, int p, const LinhaRaiz& linha, int multipv) {
    std::string s = "info depth " + std::to_string(p) + " seldepth " + std::to_string(prof_sel);
    if (multipv > 0) s += " multipv " + std::to_string(multipv);
    const int mostrado = tb_valor_mostrado(linha.pv[0], linha.valor);
    s += " score " + valor_txt(mostrado) + limite_txt(linha.tipo);
    if (MOSTRA_WDL) s += wdl_txt(mostrado, material_wdl(pos));
    s += " " + nos_txt(true) + " pv";
    Posicao a = pos, b;
    for (int j = 0; j < linha.pv_n; j++) {
        const Lance m = linha.pv[j];
        // Only legal moves are printed; a line is cut at the first that is not.
        if (!lance_jogavel(a, m, b)) break;
        s += ' ';
        s += lance_txt(a, m);
        a = b;
    }
    escreve_linha(s);
}

void Fio::mostra_linhas(const Posicao& pos, int p, const LinhaRaiz* ls, int n) {
    // One line as always unless several were asked for; the extra lines a limited strength
    // searches for its draw are not shown.
    n = std::min(n, linhas_mostradas);
    for (int j = 0; j < n; j++) mostra_info(pos, ls[j].prof > 0 ? ls[j].prof : p, ls[j], linhas_mostradas > 1 ? j + 1 : 0);
}

int linhas_raiz(const Fio& f, const LinhaRaiz*& linhas) {
    linhas = f.linhas;
    return f.linhas_n;
}

namespace {

// The root moves to search (the legal ones, or those of them that "go searchmoves" listed),
// best first by the simple ordering, each with its Shashin level-1 value when the Kelto
// evaluation's Shashin terms are on; returns their number and sets the count of legal moves.
int lances_raiz(const Posicao& raiz, LanceRaiz* lst, int& n_legais) {
    int n = 0;
    n_legais = 0;
    ListaLances ll;
    ll.n = 0;
    gera_lances(raiz, ll, false);
    Posicao filho;
    for (int j = 0; j < ll.n; j++) {
        executa_lance(raiz, filho, ll.lances[j]);
        if (!lance_legal(filho)) continue;
        n_legais++;
        if (lances_pedidos.n > 0 && !na_lista(lances_pedidos, ll.lances[j])) continue;
        if (!tb_raiz_admite(ll.lances[j])) continue;
        lst[n++] = LanceRaiz{ll.lances[j], 0, false, 0, pontua_simples(raiz, ll.lances[j])};
    }
    std::stable_sort(lst, lst + n, [](const LanceRaiz& a, const LanceRaiz& b) { return a.ordem > b.ordem; });
    if (SHASHIN && AVAL_MODO == 1) {
        for (int j = 0; j < n; j++) {
            executa_lance(raiz, filho, lst[j].l);
            lst[j].sh = sh_nivel1(raiz, filho);
        }
    }
    return n;
}

// How one root move's search came out: its score, shifted by its Shashin value, and whether
// that is only a lower bound (a fail-high given its turbo cap).
struct ResultadoLance {
    int valor;
    bool minimo;
};

// The search of root move number l at iteration i, above `alfa`, under its turbo cap (none when
// `sem_teto`) and shifted by its Shashin level-1 value. `janela_toda`: the first search already
// has the full window. Meaningless once `parar` is set.
ResultadoLance pesquisa_lance(Fio& f, const Posicao& raiz, const Posicao& filho, const LanceRaiz& r, int l, int i,
                              int alfa, int melhor_v, bool janela_toda, bool sem_teto) {
    const Lance m = r.l;
    // Early move reductions: enabled below this root move when the iteration goes well.
    f.primeira_raiz = l == 0;
    f.emr_ativo = USA_EMR && i > 2 && f.pv_ant_n > 0 && melhor_v > -INFINITO && livre_mate(f.valor) &&
                  (melhor_v > 49 || melhor_v >= std::max(f.valor - 50, -150));
    const bool candidato = f.emr_ativo && l > 4 && i > 4 &&
                           emr_lance_candidato(raiz, m, lance_quieto(raiz, m), filho.em_xeque(),
                                               -material_lado(filho), f.mat_raiz);

    const int g = sem_teto ? INFINITO
                           : teto_turbo(i, f.pv_ant_n, f.valor, melhor_v, alfa, r.visto, r.valor, -material_lado(filho));
    const int t = livre_mate(alfa) ? r.sh : 0;
    const int a2 = alfa == -INFINITO ? -INFINITO : alfa - t;
    const int b2 = g == INFINITO ? INFINITO : g - t;
    f.pilha[1].emr_cand = f.pilha[1].emr_visto = candidato;

    int h;
    bool minimo = false;
    if (janela_toda || !USA_PVS) {
        h = -f.pesquisa(filho, -b2, -a2, i - 1, 1, true);
    } else {
        h = -f.pesquisa(filho, -a2 - 1, -a2, i - 1, 1, true);
        if (!parar.load(std::memory_order_relaxed) && h > a2) h = -f.pesquisa(filho, -b2, -a2, i - 1, 1, true);
    }
    if (!parar.load(std::memory_order_relaxed) && h >= b2 && g < INFINITO) {
        if (TURBO_EXATO || analise_pedida) {
            h = -f.pesquisa(filho, -INFINITO, -a2, i - 1, 1, true);
        } else {
            h = b2;
            minimo = true;
        }
    }
    if (livre_mate(h)) h += t;
    return {h, minimo};
}

// What one pass over the root moves found.
struct Iteracao {
    // The best root lines so far, best first (at most k); lst[0 .. n_linhas - 1] are their moves.
    LinhaRaiz linhas[MAX_MULTIPV];
    int n_linhas = 0;
    int vistos = 0;              // root moves whose search ended
    bool primeiro_fim = false;   // the first of them did
};

// One pass of iterative deepening at depth i over the n root moves, keeping the k best, with the
// lower aspiration bound `asp`. A move must beat the k-th best score so far (or the bound); one
// that does takes its place among the best, which stand sorted at the front of the list.
// With k = 1 this is the plain search for the best move: the bound is the best score so far and
// a move that beats it moves to the front.
void itera(Fio& f, const Posicao& raiz, LanceRaiz* lst, int n, int k, int i, int asp, bool sem_teto, Iteracao& it) {
    const int nh = std::clamp(n_historico, 0, MAX_LANCES_JOGO);
    for (int l = 0; l < n; l++) {
        const Lance m = lst[l].l;
        Posicao filho;
        executa_lance(raiz, filho, m);
        filho.rocou[0] = filho.rocou[1] = 0;
        if (lance_tipo(m) == LANCE_ROQUE) filho.rocou[raiz.vez] = 10;
        f.chaves[nh + 1] = filho.chave();
        f.pilha[1].lance_em = m;
        f.pilha[1].peca_em = raiz.tabuleiro[lance_de(m)];
        const int melhor_v = it.n_linhas > 0 ? it.linhas[0].valor : -INFINITO;
        const int alfa = std::max(it.n_linhas >= k ? it.linhas[k - 1].valor : -INFINITO, asp);

        if (f.principal && relogio.decorrido_ms(relogio.agora()) > 1000 &&
            !parar.load(std::memory_order_relaxed))
            escreve_linha("info depth " + std::to_string(i) + " currmove " + lance_txt(raiz, m) +
                          " currmovenumber " + std::to_string(l + 1));

        // Until k lines stand, each move needs its exact score anyway.
        const ResultadoLance r = pesquisa_lance(f, raiz, filho, lst[l], l, i, alfa, melhor_v, l < k, sem_teto);
        if (parar.load(std::memory_order_relaxed)) break;
        const int h = r.valor;

        lst[l].valor = h;
        lst[l].visto = true;
        it.vistos = l + 1;
        if (l == 0) it.primeiro_fim = true;

        if (h > alfa) {
            // Its place: after the lines that score at least as much.
            int p = 0;
            while (p < it.n_linhas && it.linhas[p].valor >= h) p++;
            const int fim = std::min(it.n_linhas, k - 1);
            for (int j = fim; j > p; j--) it.linhas[j] = it.linhas[j - 1];
            LinhaRaiz& nova = it.linhas[p];
            nova.valor = h;
            nova.tipo = r.minimo ? TT_MINIMO : TT_EXATO;
            nova.prof = i;
            nova.pv[0] = m;
            nova.pv_n = 1;
            for (int j = 1; j < f.pv_n[1] && j < MAX_PLY; j++) nova.pv[nova.pv_n++] = f.pv[1][j];
            it.n_linhas = std::min(it.n_linhas + 1, k);
            if (l > p) std::rotate(lst + p, lst + l, lst + l + 1);
        }
    }
}

}  // namespace

Lance Fio::pensa(const Posicao& raiz) {
    reinicia(raiz);
    pilha[0].lance_em = 0;

    LanceRaiz lst[256];
    int n_legais = 0;
    const int n = lances_raiz(raiz, lst, n_legais);
    if (n == 0) return 0;

    Lance resultado = lst[0].l;
    int i = principal ? 1 : desvio + 1;
    const int pmp = prof_maxima_pedida;
    if (i > PLY_MAXIMO || (pmp > 0 && i > pmp)) return resultado;

    mat_raiz = material_lado(raiz);
    TempoDinamico td;
    bool repeticao = false;
    const int k = std::clamp(linhas_pedidas, 1, std::min(n, MAX_MULTIPV));
    // Several lines need comparable exact scores, and a mate search the mate scores themselves:
    // neither caps the root moves.
    const bool sem_teto = k > 1 || mate_pedido > 0;

    while (true) {
        // Above the last iteration's k-th score minus the window.
        const int asp = limite_aspiracao(repeticao, i, pv_ant_n, linhas_n >= k ? linhas[k - 1].valor : valor);
        repeticao = false;
        Iteracao it;
        itera(*this, raiz, lst, n, k, i, asp, sem_teto, it);

        if (!parar.load(std::memory_order_relaxed) && asp > -INFINITO && it.n_linhas < k) {
            // Fewer than k moves beat the bound: again with none.
            repeticao = true;
            continue;
        }
        if (it.n_linhas > 0 && it.primeiro_fim) {
            const LinhaRaiz& m = it.linhas[0];
            const Lance melhor_l = m.pv[0];
            std::memcpy(pv_ant, m.pv, sizeof(Lance) * m.pv_n);
            pv_ant_n = m.pv_n;
            prof = i;
            lances_vistos = it.vistos;
            valor = m.valor;
            if (parar.load(std::memory_order_relaxed)) {
                // Cut short: the lines it did not reach keep their last completed score and line.
                for (int j = 0; j < linhas_n && it.n_linhas < k; j++) {
                    bool nova = true;
                    for (int q = 0; q < it.n_linhas; q++) nova = nova && it.linhas[q].pv[0] != linhas[j].pv[0];
                    if (nova && linhas[j].pv_n > 0) it.linhas[it.n_linhas++] = linhas[j];
                }
            }
            for (int j = 0; j < it.n_linhas; j++) linhas[j] = it.linhas[j];
            linhas_n = it.n_linhas;
            if (principal) {
                mostra_linhas(raiz, i, linhas, linhas_n);
                if (TEMPO_DINAMICO) td.atualiza(i, melhor_l, m.valor);
                relogio.publica_iteracao(td, n_legais, i, m.valor);
                if (m.valor > LIMIAR_MATE && mate_pedido > 0) {
                    // "go mate N": only a mate within N moves answers the question.
                    if (lances_ate_mate(m.valor) <= mate_pedido) return melhor_l;
                } else if (m.valor > LIMIAR_MATE && prof_maxima_pedida <= 0 &&
                           !modo_infinito.load(std::memory_order_relaxed) && VALOR_MATE - m.valor <= i) {
                    return melhor_l;
                }
            }
            if (parar.load(std::memory_order_relaxed)) return melhor_l;
            resultado = melhor_l;
        } else if (parar.load(std::memory_order_relaxed)) {
            return resultado;
        }

        if (principal && relogio.para_apos_iteracao(td, n_legais, i, relogio.agora())) return resultado;
        i++;
        if (i > PLY_MAXIMO || (pmp > 0 && i > pmp)) return resultado;
    }
}
