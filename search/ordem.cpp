// Move ordering: scores, selection and the memories updated on a beta cutoff.
#include <utility>
#include "board/see.h"
#include "eval/avaliacao.h"
#include "search/fio.h"
#include "search/ordem.h"
#include "search/pesquisa.h"

namespace {
// A history entry above this halves both sides' tables.
constexpr int HIST_TETO = 50000;

// Captures, en passant and promotions; `testa_see` demotes captures that lose material.
// Returns -1 for a quiet move (normal move to an empty square, or castling).
inline int pontua_tatico(const Posicao& pos, Lance l, bool testa_see) {
    const int tipo = lance_tipo(l);
    if (tipo == LANCE_EP) return ORDEM_EP;
    if (tipo == LANCE_ROQUE) return -1;  // king takes own rook: not a capture
    const int alvo = pos.tabuleiro[lance_para(l)];
    if (alvo != VAZIO) {
        const int vitima = VALOR[alvo % 6];
        const int atacante = VALOR[pos.tabuleiro[lance_de(l)] % 6];
        if (tipo == LANCE_PROMOCAO)
            return ORDEM_CAPTURA + 10 * vitima - atacante / 100 + ORDEM_PROMOCAO + VALOR[lance_promo(l) + 1];
        if (testa_see && atacante > vitima && see(pos, l) < 0) return ORDEM_PERDEDORA + vitima / 10;
        return ORDEM_CAPTURA + 10 * vitima - atacante / 100;
    }
    if (tipo == LANCE_PROMOCAO) return ORDEM_PROMOCAO + VALOR[lance_promo(l) + 1];
    return -1;
}

// No move word has bits above 15: a countermove that matches nothing.
constexpr Lance NENHUM = ~Lance(0);

// The memories one node's scores read, looked up once per node.
struct MemoriaNo {
    Lance tt;
    bool tem_pv;
    Lance pv;
    bool see;
    Lance k0, k1, cm;
    const std::int32_t (*hist)[64];
};

inline int pontua_no(const Posicao& pos, Lance l, const MemoriaNo& m) {
    if (l != 0 && l == m.tt) return ORDEM_TT;
    if (m.tem_pv && l == m.pv) return ORDEM_PV;
    const int s = pontua_tatico(pos, l, m.see);
    if (s >= 0) return s;
    if (l == m.k0) return ORDEM_KILLER;
    if (l == m.k1) return ORDEM_KILLER2;
    if (l == m.cm) return ORDEM_CONTRA;
    const int h = m.hist[lance_de(l)][lance_para(l)];
    return h < ORDEM_HISTORIA ? h : ORDEM_HISTORIA;
}

inline MemoriaNo memoria_no(const Fio& f, const Posicao& pos, int ply) {
    MemoriaNo m;
    m.tt = f.pilha[ply].tt_lance;
    m.tem_pv = ply < f.pv_ant_n;
    m.pv = m.tem_pv ? f.pv_ant[ply] : 0;
    m.see = USA_SEE && SEE_ORDEM;
    m.k0 = f.pilha[ply].killer[0];
    m.k1 = f.pilha[ply].killer[1];
    const Lance ant = f.pilha[ply].lance_em;
    m.cm = USA_CM && ant != 0 ? f.contra[f.pilha[ply].peca_em][lance_para(ant)] : NENHUM;
    m.hist = f.hist[pos.vez];
    return m;
}
}  // namespace

int Fio::pontua(const Posicao& pos, Lance l, int ply) const { return pontua_no(pos, l, memoria_no(*this, pos, ply)); }

void Fio::pontua_lista(const Posicao& pos, const ListaLances& lista, int* pontos, int ply) const {
    const MemoriaNo m = memoria_no(*this, pos, ply);
    for (int i = 0; i < lista.n; i++) pontos[i] = pontua_no(pos, lista.lances[i], m);
}

int pontua_simples(const Posicao& pos, Lance l) {
    const int s = pontua_tatico(pos, l, USA_SEE);
    return s < 0 ? 0 : s;
}

void pontua_simples_lista(const Posicao& pos, const ListaLances& lista, int* pontos) {
    const bool testa_see = USA_SEE;
    for (int i = 0; i < lista.n; i++) {
        const int s = pontua_tatico(pos, lista.lances[i], testa_see);
        pontos[i] = s < 0 ? 0 : s;
    }
}

void Fio::corte(const Posicao& pos, Lance l, int ply, int prof, const Lance* quietos, int n_quietos) {
    if (!lance_quieto(pos, l)) return;
    if (l != pilha[ply].killer[0]) {
        pilha[ply].killer[1] = pilha[ply].killer[0];
        pilha[ply].killer[0] = l;
    }
    const Lance ant = pilha[ply].lance_em;
    if (USA_CM && ant != 0) contra[pilha[ply].peca_em][lance_para(ant)] = l;
    const int lado = pos.vez;
    int& h = hist[lado][lance_de(l)][lance_para(l)];
    h += prof * prof;
    if (h > HIST_TETO) {
        for (auto& lado_t : hist)
            for (auto& linha : lado_t)
                for (int& v : linha) v /= 2;
    }
    for (int i = 0; i < n_quietos; i++) {
        int& q = hist[lado][lance_de(quietos[i])][lance_para(quietos[i])];
        q = q - prof > 0 ? q - prof : 0;
    }
}
