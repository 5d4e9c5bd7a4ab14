// The two quiescence searches: classical (full evaluation, evasions in check) and material-only.
#include "board/antevisao.h"
#include "board/lances.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/ordem.h"
#include "search/pesquisa.h"
#include "search/tt.h"

int Fio::quiescencia(const Posicao& pos, int alfa, int beta, int ply) {
    // 1-4. Count the node, stop, selective depth, the ply limit.
    conta_no();
    if (parar.load(std::memory_order_relaxed)) return 0;
    if (ply > prof_sel) prof_sel = ply;
    if (ply > PLY_MAXIMO) return avalia(pos);

    // 5. In check every evasion, no standing pat; else stand pat and the captures.
    const bool xeque = pos.em_xeque();
    ListaLances lista;
    lista.n = 0;
    int melhor;
    if (xeque) {
        gera_lances(pos, lista, false);
        if (lista.n == 0) return ply - VALOR_MATE;
        melhor = -INFINITO;
    } else {
        const int e = AVAL_MODO == 1 ? avalia_kelto(pos) : avalia(pos);
        if (e >= beta) return e;
        gera_lances(pos, lista, true);
        if (descuido.ativo && (ply & 1)) descuida(descuido, pos, pilha[ply].lance_em, lista, true);
        if (lista.n == 0) return e;
        melhor = e;
        if (e > alfa) alfa = e;
    }

    // 6-7. The moves by the simple ordering; losing captures skipped where the side rule allows.
    int pontos[256];
    pontua_simples_adiada(pos, lista, pontos);
    const bool poda_see = USA_SEE && !xeque && lado_permite(SEE_LADO, ply);
    int legais = 0;
    Posicao filho;
    // In check most moves are illegal: told so without making them.
    Antevisao vista;
    if (xeque) prepara_antevisao(pos, true, vista);
    for (int i = 0; i < lista.n; i++) {
        seleciona_adiada(pos, lista, pontos, i);
        if (poda_see && captura_perdedora(pontos[i])) continue;
        const Lance l = lista.lances[i];
        const bool antevisto = xeque && lance_tipo(l) <= LANCE_PROMOCAO;
        if (antevisto && !legal_antevisto(pos, vista, lance_de(l), lance_para(l))) continue;
        executa_lance(pos, filho, l);
        if (!antevisto && !lance_legal(filho)) continue;
        legais++;
        // The last move, which a weak level's blind spots look near.
        if (descuido.ativo) pilha[ply + 1].lance_em = l;
        const int v = -quiescencia(filho, -beta, -alfa, ply + 1);
        if (parar.load(std::memory_order_relaxed)) return 0;
        if (v > melhor) melhor = v;
        if (v > alfa) {
            if (v >= beta) break;
            alfa = v;
        }
    }
    // 8. Mated.
    if (xeque && legais == 0) return ply - VALOR_MATE;
    return melhor;
}

int Fio::quiescencia_material(const Posicao& pos, int alfa, int beta, int ply) {
    return quiescencia_material_de(*this, pos, alfa, beta, ply, material_lado(pos));
}

int quiescencia_material_de(Fio& f, const Posicao& pos, int alfa, int beta, int ply, int m) {
    f.conta_no();
    if (parar.load(std::memory_order_relaxed)) return 0;
    if (ply > f.prof_sel) f.prof_sel = ply;

    if (m >= beta || ply > PLY_MAXIMO) return m;
    if (m > alfa) alfa = m;
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, true);
    // A weak level misjudges exchanges: it does not see some of the opponent's captures.
    if (f.descuido.ativo && (ply & 1)) descuida(f.descuido, pos, f.pilha[ply].lance_em, lista, true);
    if (lista.n == 0) return m;
    int melhor = m;

    int pontos[256];
    pontua_simples_adiada(pos, lista, pontos);
    const bool poda_see = USA_SEE && lado_permite(SEE_LADO, ply);
    Posicao filho;
    for (int i = 0; i < lista.n; i++) {
        seleciona_adiada(pos, lista, pontos, i);
        if (poda_see && captura_perdedora(pontos[i])) continue;
        const Lance l = lista.lances[i];
        executa_lance(pos, filho, l);
        if (!lance_legal(filho)) continue;
        if (f.descuido.ativo) f.pilha[ply + 1].lance_em = l;
        const int v = -quiescencia_material_de(f, filho, -beta, -alfa, ply + 1, material_depois(pos, l, m));
        if (parar.load(std::memory_order_relaxed)) return 0;
        if (v > melhor) melhor = v;
        if (v > alfa) {
            if (v >= beta) break;
            alfa = v;
        }
    }
    return melhor;
}
