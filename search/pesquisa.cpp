// Principal variation search of the interior nodes, with its pruning, reductions and extensions.
#include "search/pesquisa.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/see.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "eval/estilo.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/tt.h"

namespace {
// A piece other than pawns and king for the side to move.
inline bool tem_pecas(const Posicao& pos) {
    const int c = pos.vez * 6;
    return (pos.bb[c + CAVALO] | pos.bb[c + BISPO] | pos.bb[c + TORRE] | pos.bb[c + DAMA]) != 0;
}
}  // namespace

bool emr_lance_candidato(const Posicao& pos, Lance l, bool quieto, bool da_xeque, int material_depois,
                         int mat_raiz) {
    if (!quieto || da_xeque) return false;
    if (pos.tabuleiro[lance_de(l)] % 6 == PEAO) {
        const int fila = lance_para(l) >> 3;
        if (pos.vez == BRANCAS ? fila >= 5 : fila <= 2) return false;
    }
    return material_depois >= mat_raiz - 150;
}

int Fio::pesquisa(const Posicao& pos, int alfa, int beta, int prof, int ply, bool nulo) {
    pv_n[ply] = ply;
    // Taken at once, so that an early return leaves no stale status for the next node here.
    const int xeque_pai = xeque_dado[ply];
    xeque_dado[ply] = -1;
    const bool emr_c = emr_cand[ply] != 0, emr_v = emr_visto[ply] != 0;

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
    if (ply > PLY_MAXIMO) return avalia(pos);

    const bool xeque = xeque_pai >= 0 ? xeque_pai != 0 : pos.em_xeque();
    if (xeque) prof++;

    if (prof <= 0) {
        if (AVAL_MODO == 0 || (AVAL_MODO == 1 && !QS_QUARN)) return quiescencia(pos, alfa, beta, ply);
        // The positional part is frozen at the leaf; the captures below only change material.
        const int e = AVAL_MODO == 1 ? aval.kelto(pos) : avalia_quarn(pos, alfa, beta);
        const int d = e - material_lado(pos);
        return d + quiescencia_material(pos, alfa - d, beta - d, ply);
    }

    const Lance excl = excluido[ply];
    // The Kelto evaluation of this node for the pruning decisions, computed once when first needed.
    int e_estatica = 0;
    bool tem_estatica = false;
    auto estatica = [&] {
        if (!tem_estatica) {
            e_estatica = aval.kelto(pos);
            tem_estatica = true;
        }
        return e_estatica;
    };

    // Hash probe: the move always serves ordering; a cutoff only at a null-window node.
    SondaTT tt{};
    const bool achou = tt_sonda(chave, ply, tt);
    tt_lance[ply] = achou ? tt.lance : 0;
    if (achou && janela_nula && excl == 0 && tt.prof >= prof) {
        if (tt.tipo == TT_EXATO) return tt.valor;
        if (tt.tipo == TT_MINIMO && tt.valor >= beta) return tt.valor;
        if (tt.tipo == TT_MAXIMO && tt.valor <= alfa) return tt.valor;
    }

    // Early move reductions: the flags a child inherits before the move loop (the null move's).
    const bool impar = (ply & 1) != 0;
    emr_cand[ply + 1] = impar ? emr_c : 0;
    emr_visto[ply + 1] = emr_v;

    // Reverse futility pruning.
    if (USA_RFP && janela_nula && !xeque && excl == 0 && prof <= RFP_PROF && lado_permite(RFP_LADO, ply) &&
        livre_mate(beta) && tem_pecas(pos)) {
        const int e = estatica() - prof * RFP_MARGEM;
        if (e >= beta) return e;
    }

    // Null move: the Kelto evaluation decides whatever leaf evaluation is selected.
    if (NULL_MOVE && nulo && janela_nula && !xeque && excl == 0 && prof >= 3 && beta < LIMIAR_MATE &&
        tem_pecas(pos) && estatica() >= beta) {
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

    // Singular extension test: is the hash move clearly better than every other move?
    Lance singular = 0;
    if (USA_SE && excl == 0 && achou && tt.lance != 0 && prof >= SE_PROF && tt.prof >= prof - 3 &&
        tt.tipo != TT_MAXIMO && ply <= 63 && livre_mate(tt.valor)) {
        const int sb = tt.valor - prof * SE_MARGEM;
        excluido[ply] = tt.lance;
        xeque_dado[ply] = xeque;
        const int v = pesquisa(pos, sb - 1, sb, (prof - 1) / 2, ply, false);
        excluido[ply] = 0;
        if (parar.load(std::memory_order_relaxed)) return 0;
        tt_lance[ply] = tt.lance;
        pv_n[ply] = ply;
        if (v < sb) singular = tt.lance;
    }

    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    int pontos[256];
    pontua_lista(pos, lista, pontos, ply);

    // Futility and move-count pruning, set up once per node.
    bool futil = false;
    int base = 0;
    if (USA_FUT && janela_nula && !xeque && prof <= FUT_PROF && lado_permite(FUT_LADO, ply) && livre_mate(alfa)) {
        base = estatica() + prof * FUT_MARGEM;
        futil = alfa >= base;
        if (!futil) base = 0;
    }
    const bool lmp = USA_LMP && janela_nula && !xeque && prof <= LMP_PROF && lado_permite(LMP_LADO, ply) &&
                     livre_mate(alfa);
    const int lmp_limite = prof * prof + 3;
    const bool emr_sonda_possivel = impar && emr_c && janela_nula && !xeque && prof > 3 && ply + 1 >= EMR_INICIO;
    bool emr_usado = false;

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
        if (l == excl) continue;
        executa_lance(pos, filho, l);
        if (!lance_legal(filho)) continue;
        legais++;
        if (lance_tipo(l) == LANCE_ROQUE) filho.rocou[pos.vez] = std::int8_t(ply <= 15 ? 10 - ply / 2 : 2);
        chaves[k + 1] = filho.chave();
        // Below depth 2 the children are leaves, which do not probe the table.
        if (prof >= 2) tt_antecipa(chaves[k + 1]);
        aval.antecipa(chaves[k + 1]);
        lance_em[ply + 1] = l;
        peca_em[ply + 1] = pos.tabuleiro[lance_de(l)];
        const bool quieto = lance_quieto(pos, l);
        const bool tardio = quieto && pontos[i] <= ORDEM_TATICA;
        // Whether the move gives check, worked out only when a rule asks.
        int xeque_filho = -1;
        auto da_xeque = [&] {
            if (xeque_filho < 0) xeque_filho = filho.em_xeque();
            return xeque_filho != 0;
        };
        // The child's search, handed the check status when it is already known.
        auto pesquisa_filho = [&](const Posicao& f, int a, int b, int p, int pl, bool n) {
            xeque_dado[ply + 1] = std::int8_t(xeque_filho);
            return pesquisa(f, a, b, p, pl, n);
        };

        // Early move reductions: the child's flags.
        if (impar) {
            emr_cand[ply + 1] = emr_c;
            emr_visto[ply + 1] = emr_v;
        } else {
            const bool cand = USA_EMR && emr_ativo && legais > 5 && prof > 4 && !xeque &&
                              emr_lance_candidato(pos, l, quieto, quieto && da_xeque(), -material_lado(filho),
                                                  mat_raiz);
            emr_visto[ply + 1] = emr_v || cand;
            bool filtrado = cand;
            if (EMR_MODO == 1) filtrado = cand && !primeira_raiz;
            else if (EMR_MODO == 2) filtrado = cand && emr_v;
            else if (EMR_MODO == 3) filtrado = cand && emr_c;
            emr_cand[ply + 1] = filtrado;
        }

        // Futility and move-count pruning of late quiet moves.
        if ((futil || lmp) && legais > 1 && tardio && !da_xeque()) {
            if (futil) {
                if (base > melhor) {
                    melhor = base;
                    melhor_l = 0;
                }
                continue;
            }
            if (legais > lmp_limite) continue;
        }

        int v = 0;
        bool avaliado = false;  // the move already has its score

        // Vertical filter: material after the move far below the running alpha.
        if (FILTRO_VERTICAL && legais > 1 && !xeque && prof <= VPROF && livre_mate(alfa)) {
            const int M = -material_lado(filho);
            if (prof == 1 && M <= alfa - 10 * QuarnEval::piecesac) {
                if (M > melhor) {
                    melhor = M;
                    melhor_l = 0;
                }
                continue;
            }
            // The margin option is not clamped: compare in 64 bits so that no value overflows.
            if (std::int64_t(M) <= std::int64_t(alfa) - VMARGEM) {
                if (quieto && !da_xeque()) {
                    if (M > melhor) {
                        melhor = M;
                        melhor_l = 0;
                    }
                    continue;
                }
                if (prof == 3) {
                    v = -pesquisa_filho(filho, -alfa - 1, -alfa, 0, ply + 1, true);
                    if (!parar.load(std::memory_order_relaxed) && v > alfa)
                        v = -pesquisa_filho(filho, -beta, -alfa, 2, ply + 1, true);
                    avaliado = true;
                }
            }
        }

        // Early-move-reduction probe: a quick refutation of the engine's late quiet move.
        if (!avaliado && emr_sonda_possivel && !emr_usado && legais <= 5 && l != singular) {
            v = -pesquisa_filho(filho, -beta, -beta + 1, prof - 3, ply + 1, true);
            if (parar.load(std::memory_order_relaxed)) return 0;
            if (v >= beta)
                avaliado = true;
            else
                emr_usado = EMR_SURPRESA;
        }

        if (!avaliado) {
            if (legais == 1 || !USA_PVS) {
                v = -pesquisa_filho(filho, -beta, -alfa, prof - 1 + (l == singular && l != 0), ply + 1, true);
            } else {
                if (USA_LMR && prof > 2 && legais > 3 && tardio && !xeque && !da_xeque()) {
                    v = -pesquisa_filho(filho, -alfa - 1, -alfa, prof_reduzida(prof, legais, janela_nula), ply + 1, true);
                    if (!parar.load(std::memory_order_relaxed) && v > alfa)
                        v = -pesquisa_filho(filho, -alfa - 1, -alfa, prof - 1, ply + 1, true);
                } else {
                    v = -pesquisa_filho(filho, -alfa - 1, -alfa, prof - 1, ply + 1, true);
                }
                if (!parar.load(std::memory_order_relaxed) && v > alfa && v < beta)
                    v = -pesquisa_filho(filho, -beta, -alfa, prof - 1, ply + 1, true);
            }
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

    if (legais == 0) return excl ? alfa : xeque ? ply - VALOR_MATE : 0;
    if (excl) return melhor;
    tt_grava(chave, ply, prof, melhor, melhor_l, alfa_ini, beta);
    return melhor;
}
