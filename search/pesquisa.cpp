// Principal variation search of the interior nodes.
#include "search/pesquisa.h"
#include "board/lances.h"
#include "board/see.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/tt.h"
#include "uci/jogo.h"

bool USA_PVS = true;
bool NULL_MOVE = true;
int AVAL_MODO = 1;
bool QS_QUARN = true;

namespace {
constexpr bool livre_mate(int v) { return v >= -30871 && v <= 30871; }

// A piece other than pawns and king for the side to move.
inline bool tem_pecas(const Posicao& pos) {
    const int c = pos.vez * 6;
    return (pos.bb[c + CAVALO] | pos.bb[c + BISPO] | pos.bb[c + TORRE] | pos.bb[c + DAMA]) != 0;
}
}  // namespace

int Fio::pesquisa(const Posicao& pos, int alfa, int beta, int prof, int ply, bool nulo) {
    pv_n[ply] = ply;
    // (early move reductions: this ply's flags are read here)

    conta_no();
    if (parar.load(std::memory_order_relaxed)) return 0;

    // Draws: fifty moves, no mating material, any earlier occurrence within the halfmove window.
    if (pos.regra50 >= 100 || material_insuficiente(pos)) return 0;
    const int k = n_historico + ply;
    const u64 chave = chaves[k];
    {
        const int fim = k - pos.regra50 > 0 ? k - pos.regra50 : 0;
        for (int i = k - 2; i >= fim; i -= 2)
            if (chaves[i] == chave) return 0;
    }

    const bool janela_nula = beta - alfa <= 1;
    if (alfa < ply - VALOR_MATE) alfa = ply - VALOR_MATE;
    if (beta > VALOR_MATE - 1 - ply) beta = VALOR_MATE - 1 - ply;
    if (alfa >= beta) return alfa;

    if (ply > prof_sel) prof_sel = ply;
    if (ply > 126) return avalia(pos);

    const bool xeque = pos.em_xeque();
    if (xeque) prof++;

    if (prof <= 0) {
        if (AVAL_MODO == 0 || (AVAL_MODO == 1 && !QS_QUARN)) return quiescencia(pos, alfa, beta, ply);
        // The positional part is frozen at the leaf; the captures below only change material.
        const int e = AVAL_MODO == 1 ? avalia_kelto(pos) : avalia_quarn(pos, alfa, beta);
        const int d = e - material_lado(pos);
        return d + quiescencia_material(pos, alfa - d, beta - d, ply);
    }

    // Hash probe: the move always serves ordering; a cutoff only at a null-window node.
    SondaTT tt;
    const bool achou = tt_sonda(chave, ply, tt);
    tt_lance[ply] = achou ? tt.lance : 0;
    if (achou && janela_nula && excluido[ply] == 0 && tt.prof >= prof) {
        if (tt.tipo == TT_EXATO) return tt.valor;
        if (tt.tipo == TT_MINIMO && tt.valor >= beta) return tt.valor;
        if (tt.tipo == TT_MAXIMO && tt.valor <= alfa) return tt.valor;
    }

    // (early move reductions: the child ply's flags are prepared here)

    // (reverse futility pruning goes here)

    // Null move: the Kelto evaluation decides whatever leaf evaluation is selected.
    if (NULL_MOVE && nulo && janela_nula && !xeque && excluido[ply] == 0 && prof >= 3 && beta <= 30871 &&
        tem_pecas(pos) && avalia_kelto(pos) >= beta) {
        Posicao np = pos;
        np.ep = -1;
        np.regra50 = 0;
        np.vez = 1 - pos.vez;
        chaves[k + 1] = np.chave();
        lance_em[ply + 1] = 0;
        const int v = -pesquisa(np, -beta, -beta + 1, prof - prof / 6 - 3, ply + 1, false);
        if (parar.load(std::memory_order_relaxed)) return 0;
        if (v >= beta) return v > LIMIAR_MATE ? beta : v;
    }

    // (singular extension test goes here)
    const Lance singular = 0;

    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    int pontos[256];
    for (int i = 0; i < lista.n; i++) pontos[i] = pontua(pos, lista.lances[i], ply);
    // (futility and move-count pruning are set up here)

    const int alfa_ini = alfa;
    int melhor = -INFINITO;
    Lance melhor_l = 0;
    int legais = 0;
    Lance quietos[256];
    int n_quietos = 0;
    Posicao filho;

    for (int i = 0; i < lista.n; i++) {
        seleciona(lista, pontos, i);
        const Lance l = lista.lances[i];
        if (l == excluido[ply]) continue;
        executa_lance(pos, filho, l);
        if (!lance_legal(filho)) continue;
        legais++;
        if (lance_tipo(l) == LANCE_ROQUE) filho.rocou[pos.vez] = std::int8_t(ply <= 15 ? 10 - ply / 2 : 2);
        chaves[k + 1] = filho.chave();
        lance_em[ply + 1] = l;
        peca_em[ply + 1] = pos.tabuleiro[lance_de(l)];
        const bool quieto = lance_quieto(pos, l);

        // (early move reduction flags of the child, futility and move-count pruning,
        //  the vertical filter and the early-move-reduction probe go here)

        int v;
        if (legais == 1 || !USA_PVS) {
            v = -pesquisa(filho, -beta, -alfa, prof - 1 + (l == singular && l != 0), ply + 1, true);
        } else {
            // (late move reduction goes here)
            v = -pesquisa(filho, -alfa - 1, -alfa, prof - 1, ply + 1, true);
            if (!parar.load(std::memory_order_relaxed) && v > alfa && v < beta)
                v = -pesquisa(filho, -beta, -alfa, prof - 1, ply + 1, true);
        }
        if (parar.load(std::memory_order_relaxed)) return 0;

        if (v > melhor) {
            melhor = v;
            melhor_l = l;
        }
        if (v > alfa) {
            pv[ply][ply] = l;
            const int n = pv_n[ply + 1];
            for (int j = ply + 1; j < n; j++) pv[ply][j] = pv[ply + 1][j];
            pv_n[ply] = n > ply + 1 ? n : ply + 1;
            if (v >= beta) {
                if (quieto) corte(pos, l, ply, prof, quietos, n_quietos);
                break;
            }
            alfa = v;
        }
        if (quieto && n_quietos < 256) quietos[n_quietos++] = l;
    }

    if (legais == 0) return excluido[ply] ? alfa : xeque ? ply - VALOR_MATE : 0;
    if (excluido[ply]) return melhor;
    tt_grava(chave, ply, prof, melhor, melhor_l, alfa_ini, beta);
    return melhor;
}
