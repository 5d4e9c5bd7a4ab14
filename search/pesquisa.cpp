// Principal variation search of the interior nodes, with its pruning, reductions and extensions.
#include "search/pesquisa.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/antevisao.h"
#include "board/see.h"
#include "eval/avaliacao.h"
#include "eval/estilo.h"
#include "eval/kelto.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/ordem.h"
#include "search/syzygy.h"
#include "search/tt.h"

namespace {

// A piece other than pawns and king for the side to move.
inline bool tem_pecas(const Posicao& pos) {
    const int c = pos.vez * 6;
    return (pos.bb[c + CAVALO] | pos.bb[c + BISPO] | pos.bb[c + TORRE] | pos.bb[c + DAMA]) != 0;
}

// What the pruning rules ask of a node, fixed once its depth has its check extension.
struct No {
    const Posicao& pos;
    int ply;
    int prof;          // remaining depth, after the check extension
    bool janela_nula;  // called with beta - alpha <= 1
    bool xeque;
    Lance excl;        // the move left out by a singular test running here (0: none)
};

// The pruning decisions, apart from the static evaluation each then compares (computed only
// once the rest holds).

// Reverse futility: the node may return its static score less a margin per ply.
inline bool rfp_aplica(const No& no, int beta) {
    return USA_RFP && no.janela_nula && !no.xeque && no.excl == 0 && no.prof <= RFP_PROF &&
           lado_permite(RFP_LADO, no.ply) && livre_mate(beta) && tem_pecas(no.pos);
}
inline int rfp_margem(const No& no) { return no.prof * RFP_MARGEM; }

// Null move: the side to move passes; a reduced search that still reaches beta ends the node.
inline bool nulo_aplica(const No& no, bool nulo, int beta) {
    return NULL_MOVE && nulo && no.janela_nula && !no.xeque && no.excl == 0 && no.prof >= 3 &&
           beta < LIMIAR_MATE && tem_pecas(no.pos);
}
inline int prof_nulo(int prof) { return prof - prof / 6 - 3; }

// Singular extension test: is the hash move clearly better than every other move?
inline bool singular_aplica(const No& no, bool achou, const SondaTT& tt) {
    return USA_SE && no.excl == 0 && achou && tt.lance != 0 && no.prof >= SE_PROF && tt.prof >= no.prof - 3 &&
           tt.tipo != TT_MAXIMO && no.ply <= 63 && livre_mate(tt.valor);
}

// Futility: late quiet moves are skipped when the static score plus a margin stays below alpha.
inline bool futilidade_aplica(const No& no, int alfa) {
    return USA_FUT && no.janela_nula && !no.xeque && no.prof <= FUT_PROF && lado_permite(FUT_LADO, no.ply) &&
           livre_mate(alfa);
}
inline int futilidade_margem(const No& no) { return no.prof * FUT_MARGEM; }

// Late move pruning: late quiet moves beyond a count are skipped.
inline bool lmp_aplica(const No& no, int alfa) {
    return USA_LMP && no.janela_nula && !no.xeque && no.prof <= LMP_PROF && lado_permite(LMP_LADO, no.ply) &&
           livre_mate(alfa);
}
inline int lmp_limite(int prof) { return prof * prof + 3; }

// Vertical filter: a move after which the material lies far below the running alpha.
inline bool vertical_aplica(const No& no, int legais, int alfa) {
    return FILTRO_VERTICAL && legais > 1 && !no.xeque && no.prof <= VPROF && livre_mate(alfa);
}

// Early move reductions: may this node probe its first replies at reduced depth?
inline bool emr_sonda_aplica(const No& no, bool impar, bool emr_c) {
    return impar && emr_c && no.janela_nula && !no.xeque && no.prof > 3 && no.ply + 1 >= EMR_INICIO;
}

// A move skipped by a pruning rule with a bound on its score: the best score rises to the bound,
// with no best move.
inline void salta_com(int limite, int& melhor, Lance& melhor_l) {
    if (limite > melhor) {
        melhor = limite;
        melhor_l = 0;
    }
}

// What the late-move rules (futility and move count) do with a legal move.
enum class Destino { procura, salta, salta_base };

// Futility and late move pruning, set up once per node.
struct PodaTardia {
    bool futil;  // futility holds: a dropped move raises the best score to `base`
    int base;
    bool lmp;
    int lmp_max;

    // Whether a late move with this legal count (its own included) falls under a rule.
    bool alcanca(int legais) const { return legais > 1 && (futil || (lmp && legais > lmp_max)); }
    // The rule for every legal move, made or not: `tardio` is a quiet move ordered among the
    // late ones; `da_xeque` is asked only when the rest holds.
    template <class F>
    Destino decide(int legais, bool tardio, F&& da_xeque) const {
        if (!tardio || !alcanca(legais) || da_xeque()) return Destino::procura;
        return futil ? Destino::salta_base : Destino::salta;
    }
};

// Late move reduction of a late quiet move (the caller adds: it gives no check).
inline bool lmr_aplica(const No& no, int legais, bool tardio) {
    return USA_LMR && no.prof > 2 && legais > 3 && tardio && !no.xeque;
}

// The child's key after move m, worked out from this node's as for a plain move: a castling, a
// promotion, an en passant capture or a lost castling right give a key that only loads a slot
// in vain. m moves a piece (a hash move from a colliding entry may not: it is left alone).
inline u64 chave_provavel(const Posicao& pos, u64 chave, Lance m) {
    const int de = lance_de(m), para = lance_para(m);
    const int p = pos.tabuleiro[de], c = pos.tabuleiro[para];
    u64 kp = chave ^ zob_vez ^ zob_peca[p][de] ^ zob_peca[p][para];
    if (c != VAZIO) kp ^= zob_peca[c][para];
    if (pos.ep >= 0) kp ^= zob_ep[pos.ep & 7];
    if (p % 6 == PEAO && (de ^ para) == 16) kp ^= zob_ep[para & 7];
    return kp;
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
    EntradaPilha& aqui = pilha[ply];
    EntradaPilha& filho_p = pilha[ply + 1];

    // 1. The PV row starts empty; this ply's flags are taken at once, so that an early return
    //    leaves no stale check status for the next node here.
    pv_n[ply] = ply;
    const int xeque_pai = aqui.xeque_dado;
    aqui.xeque_dado = -1;
    const bool emr_c = aqui.emr_cand != 0, emr_v = aqui.emr_visto != 0;

    // 2-3. Count the node (and look at the limits); stop.
    conta_no();
    if (parar.load(std::memory_order_relaxed)) return 0;

    // 4. Draws: fifty moves, no mating material, any earlier occurrence within the halfmove window.
    if (pos.regra50 >= 100 || material_insuficiente(pos)) return 0;
    const int k = n_historico + ply;
    const u64 chave = chaves[k];
    {
        const int fim = k - pos.regra50 > 0 ? k - pos.regra50 : 0;
        for (int i = k - 2; i >= fim; i -= 2)
            if (chaves[i] == chave) return 0;
    }

    // 5. Mate-distance pruning.
    const bool janela_nula = beta - alfa <= 1;
    if (alfa < ply - VALOR_MATE) alfa = ply - VALOR_MATE;
    if (beta > VALOR_MATE - 1 - ply) beta = VALOR_MATE - 1 - ply;
    if (alfa >= beta) return alfa;

    // 6-7. Selective depth; the ply limit.
    if (ply > prof_sel) prof_sel = ply;
    if (ply > PLY_MAXIMO) return avalia(pos);

    // 8. Check extension.
    const bool xeque = xeque_pai >= 0 ? xeque_pai != 0 : pos.em_xeque();
    if (xeque) prof++;

    // 9. Leaf.
    if (prof <= 0) {
        if (AVAL_MODO == 0 || (AVAL_MODO == 1 && !QS_QUARN)) return quiescencia(pos, alfa, beta, ply);
        // The positional part is frozen at the leaf; the captures below only change material.
        const int e = AVAL_MODO == 1 ? aval.kelto(pos, chave) : avalia_quarn(pos, alfa, beta);
        const int m = material_lado(pos);
        const int d = e - m;
        return d + quiescencia_material_de(*this, pos, alfa - d, beta - d, ply, m);
    }

    const No no{pos, ply, prof, janela_nula, xeque, aqui.excluido};
    const Lance excl = no.excl;
    // The Kelto evaluation of this node for the pruning decisions, computed once when first needed.
    int e_estatica = 0;
    bool tem_estatica = false;
    auto estatica = [&] {
        if (!tem_estatica) {
            e_estatica = aval.kelto(pos, chave);
            tem_estatica = true;
        }
        return e_estatica;
    };

    // 10. Hash probe: the move always serves ordering; a cutoff only at a null-window node.
    SondaTT tt{};
    const bool achou = tt_sonda(chave, ply, tt);
    aqui.tt_lance = achou ? tt.lance : 0;
    if (achou && janela_nula && excl == 0 && tt.prof >= prof) {
        if (tt.tipo == TT_EXATO) return tt.valor;
        if (tt.tipo == TT_MINIMO && tt.valor >= beta) return tt.valor;
        if (tt.tipo == TT_MAXIMO && tt.valor <= alfa) return tt.valor;
    }
    // Endgame tables, right after a capture or a pawn move.
    if (int v; excl == 0 && tb_sonda_no(*this, pos, prof, ply, alfa, beta, chave, v)) return v;

    // The hash move is most often searched first: its child's slots start loading now, while
    // the static evaluation, the null move and the move generation run.
    if (achou && tt.lance != 0 && pos.tabuleiro[lance_de(tt.lance)] != VAZIO) {
        const u64 kp = chave_provavel(pos, chave, tt.lance);
        if (prof >= 2) tt_antecipa(kp);
        aval.antecipa(pos, kp);
    }

    // 11. Early move reductions: the flags a child inherits before the move loop (the null move's).
    const bool impar = (ply & 1) != 0;
    filho_p.emr_cand = impar ? emr_c : 0;
    filho_p.emr_visto = emr_v;

    // The null move's child: its slots start loading while the static evaluation is made.
    const bool nulo_possivel = nulo_aplica(no, nulo, beta);
    if (nulo_possivel) {
        const u64 kn = chave ^ zob_vez ^ (pos.ep >= 0 ? zob_ep[pos.ep & 7] : 0);
        if (prof_nulo(prof) >= 1) tt_antecipa(kn);
        else aval.antecipa(pos, kn);
    }

    // 12. Reverse futility pruning.
    if (rfp_aplica(no, beta)) {
        const int e = estatica() - rfp_margem(no);
        if (e >= beta) return e;
    }

    // 13. Null move: the Kelto evaluation decides whatever leaf evaluation is selected.
    if (nulo_possivel && estatica() >= beta) {
        Posicao np = pos;
        np.ep = -1;
        np.regra50 = 0;
        np.vez = 1 - pos.vez;
        chaves[k + 1] = np.chave();
        filho_p.lance_em = 0;
        const int v = -pesquisa(np, -beta, -beta + 1, prof_nulo(prof), ply + 1, false);
        if (parar.load(std::memory_order_relaxed)) return 0;
        // A mate found by passing is not trusted.
        if (v >= beta) return v > LIMIAR_MATE ? beta : v;
    }

    // 14. Singular extension test: the same node without the hash move, at half depth, below
    //     the hash score less a margin.
    Lance singular = 0;
    if (singular_aplica(no, achou, tt)) {
        const int sb = tt.valor - prof * SE_MARGEM;
        aqui.excluido = tt.lance;
        aqui.xeque_dado = xeque;
        const int v = pesquisa(pos, sb - 1, sb, (prof - 1) / 2, ply, false);
        aqui.excluido = 0;
        if (parar.load(std::memory_order_relaxed)) return 0;
        aqui.tt_lance = tt.lance;
        pv_n[ply] = ply;
        if (v < sb) singular = tt.lance;
    }

    // 15. Moves, their ordering scores, and the pruning set up once per node.
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    // A weak level does not see some of the opponent's replies.
    if (descuido.ativo && impar && !xeque) descuida(descuido, pos, aqui.lance_em, lista, false);
    int pontos[256];
    pontua_lista_adiada(pos, lista, pontos, ply);

    PodaTardia tardia{false, 0, lmp_aplica(no, alfa), lmp_limite(prof)};
    if (futilidade_aplica(no, alfa)) {
        const int base = estatica() + futilidade_margem(no);
        if (alfa >= base) {
            tardia.futil = true;
            tardia.base = base;
        }
    }
    const bool emr_sonda_possivel = emr_sonda_aplica(no, impar, emr_c);
    bool emr_usado = false;

    const int alfa_ini = alfa;
    int melhor = -INFINITO;
    Lance melhor_l = 0;
    int legais = 0;
    Lance quietos[256];
    int n_quietos = 0;
    Posicao filho;
    // Moves told legal, illegal or free of check without being made: in check, where most moves
    // are illegal, and the late quiet moves that the late-move rules may drop unsearched.
    Antevisao vista;
    bool vista_pronta = xeque;
    Lance barreira = 0;  // a move left that the rules do not drop, until it comes up
    if (xeque) prepara_antevisao(pos, true, vista);
    // A late quiet normal move (castling aside), the kind that can be judged unmade.
    auto tardio_normal = [&](Lance m, int p) {
        return lance_tipo(m) == LANCE_NORMAL && p <= ORDEM_TATICA && pos.tabuleiro[lance_para(m)] == VAZIO;
    };
    auto xeque_sem_fazer = [&](Lance m) {
        return xeque_antevisto(vista, pos.tabuleiro[lance_de(m)] - 6 * pos.vez, lance_de(m), lance_para(m));
    };
    // Once a move is dropped unmade: are all the moves after the i-th dropped the same way or
    // illegal? Then none is searched whatever their order, and only the legal ones count.
    // Otherwise the first that is not becomes the barrier.
    auto resto_cai = [&](int i) {
        int n = legais;
        for (int j = i + 1; j < lista.n; j++) {
            const Lance m = lista.lances[j] & ~SEE_ADIADA;
            if (m == excl) continue;
            if (tardio_normal(m, pontos[j])) {
                if (!legal_antevisto(pos, vista, lance_de(m), lance_para(m))) continue;
                if (tardia.decide(n + 1, true, [&] { return xeque_sem_fazer(m); }) != Destino::procura) {
                    n++;
                    continue;
                }
            }
            barreira = m;
            return false;
        }
        legais = n;
        return true;
    };

    // While a later move is searched, the slots of the next one's child start loading: the
    // selection does not depend on what the searches find, so the next move is picked then.
    int selecionado = -1;
    auto antecipa_proximo = [&](int i) {
        if (i + 1 >= lista.n) return;
        seleciona_adiada(pos, lista, pontos, i + 1);
        selecionado = i + 1;
        const u64 kp = chave_provavel(pos, chave, lista.lances[i + 1]);
        if (prof >= 2) tt_antecipa(kp);
        aval.antecipa(pos, kp);
    };

    // 16. Move loop.
    for (int i = 0; i < lista.n; i++) {
        // 16.1 The next move by score; the excluded one is skipped.
        if (i != selecionado) seleciona_adiada(pos, lista, pontos, i);
        const Lance l = lista.lances[i];
        if (l == excl) continue;
        if (l == barreira) barreira = 0;
        // 16.2 Legality, the illegal skipped: told from the position for a late quiet move that
        //      the late-move rules may drop, and in check; otherwise the move is made and tested.
        const bool sem_fazer = tardia.alcanca(legais + 1) && tardio_normal(l, pontos[i]);
        bool feito = false;
        int xeque_filho = -1;  // whether the move gives check (-1: not yet known)
        if (sem_fazer || (xeque && lance_tipo(l) <= LANCE_PROMOCAO)) {
            if (!vista_pronta) {
                prepara_antevisao(pos, false, vista);
                vista_pronta = true;
            }
            if (!legal_antevisto(pos, vista, lance_de(l), lance_para(l))) continue;
            if (sem_fazer) xeque_filho = xeque_sem_fazer(l);
        } else {
            executa_lance(pos, filho, l);
            if (!lance_legal(filho)) continue;
            feito = true;
        }
        legais++;
        const bool quieto = lance_quieto(pos, l);
        const bool tardio = quieto && pontos[i] <= ORDEM_TATICA;
        auto faz = [&] {
            if (!feito) executa_lance(pos, filho, l);
            feito = true;
        };
        auto da_xeque = [&] {
            if (xeque_filho < 0) {
                faz();
                xeque_filho = filho.em_xeque();
            }
            return xeque_filho != 0;
        };

        // 16.6 Futility and move-count pruning of late quiet moves.
        const Destino destino = tardia.decide(legais, tardio, da_xeque);
        if (destino != Destino::procura) {
            if (destino == Destino::salta_base) salta_com(tardia.base, melhor, melhor_l);
            if (sem_fazer && !barreira && resto_cai(i)) break;
            continue;
        }

        // 16.3-16.5 The child, its castling bonus, key, move and piece.
        faz();
        if (lance_tipo(l) == LANCE_ROQUE) filho.rocou[pos.vez] = std::int8_t(ply <= 15 ? 10 - ply / 2 : 2);
        chaves[k + 1] = filho.chave();
        // Below depth 2 the children are leaves, which do not probe the table.
        if (prof >= 2) tt_antecipa(chaves[k + 1]);
        aval.antecipa(filho, chaves[k + 1]);
        filho_p.lance_em = l;
        filho_p.peca_em = pos.tabuleiro[lance_de(l)];
        // The child's search, handed the check status when it is already known.
        auto pesquisa_filho = [&](int a, int b, int p) {
            filho_p.xeque_dado = std::int8_t(xeque_filho);
            return -pesquisa(filho, -b, -a, p, ply + 1, true);
        };

        // 16.6 Early move reductions: the child's flags.
        if (impar) {
            filho_p.emr_cand = emr_c;
            filho_p.emr_visto = emr_v;
        } else {
            const bool cand = USA_EMR && emr_ativo && legais > 5 && prof > 4 && !xeque &&
                              emr_lance_candidato(pos, l, quieto, quieto && da_xeque(), -material_lado(filho),
                                                  mat_raiz);
            filho_p.emr_visto = emr_v || cand;
            bool filtrado = cand;
            if (EMR_MODO == 1) filtrado = cand && !primeira_raiz;
            else if (EMR_MODO == 2) filtrado = cand && emr_v;
            else if (EMR_MODO == 3) filtrado = cand && emr_c;
            filho_p.emr_cand = filtrado;
        }

        int v = 0;
        bool avaliado = false;  // the move already has its score

        // 16.6 Vertical filter: material after the move far below the running alpha.
        if (vertical_aplica(no, legais, alfa)) {
            const int M = -material_lado(filho);
            if (prof == 1 && M <= alfa - 10 * QuarnEval::piecesac) {
                salta_com(M, melhor, melhor_l);
                continue;
            }
            // The margin option is not clamped: compare in 64 bits so that no value overflows.
            if (std::int64_t(M) <= std::int64_t(alfa) - VMARGEM) {
                if (quieto && !da_xeque()) {
                    salta_com(M, melhor, melhor_l);
                    continue;
                }
                if (prof == 3) {
                    v = pesquisa_filho(alfa, alfa + 1, 0);
                    if (!parar.load(std::memory_order_relaxed) && v > alfa) v = pesquisa_filho(alfa, beta, 2);
                    avaliado = true;
                }
            }
        }

        // 16.6 Early-move-reduction probe: a quick refutation of the engine's late quiet move.
        if (!avaliado && emr_sonda_possivel && !emr_usado && legais <= 5 && l != singular) {
            v = pesquisa_filho(beta - 1, beta, prof - 3);
            if (parar.load(std::memory_order_relaxed)) return 0;
            if (v >= beta)
                avaliado = true;
            else
                emr_usado = EMR_SURPRESA;
        }

        // 16.7 Search: the first move with the full window, the others at a null window (late
        //      quiet ones reduced first), again with the full window when they land inside it.
        //      Past the first move the node is likely to search the next one too.
        if (!avaliado && legais > 1) antecipa_proximo(i);
        if (!avaliado) {
            if (legais == 1 || !USA_PVS) {
                v = pesquisa_filho(alfa, beta, prof - 1 + (l == singular && l != 0));
            } else {
                if (lmr_aplica(no, legais, tardio) && !da_xeque()) {
                    v = pesquisa_filho(alfa, alfa + 1, prof_reduzida(prof, legais, janela_nula));
                    if (!parar.load(std::memory_order_relaxed) && v > alfa) v = pesquisa_filho(alfa, alfa + 1, prof - 1);
                } else {
                    v = pesquisa_filho(alfa, alfa + 1, prof - 1);
                }
                if (!parar.load(std::memory_order_relaxed) && v > alfa && v < beta)
                    v = pesquisa_filho(alfa, beta, prof - 1);
            }
        }
        // 16.8 Stop.
        if (parar.load(std::memory_order_relaxed)) return 0;

        // 16.9-16.10 Best score; the PV row; a cutoff updates the ordering memories.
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
        // 16.11 The quiet moves tried, for the history malus of a later cutoff.
        if (quieto && n_quietos < 256) quietos[n_quietos++] = l;
    }

    // 17. No legal move: mate or stalemate (alpha under a singular test).
    if (legais == 0) return excl ? alfa : xeque ? ply - VALOR_MATE : 0;
    // 18-19. A singular test stores nothing; otherwise the table gets the result.
    if (excl) return melhor;
    tt_grava(chave, ply, prof, melhor, melhor_l, alfa_ini, beta);
    return melhor;
}
