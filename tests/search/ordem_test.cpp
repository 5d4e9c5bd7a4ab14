#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <utility>
#include "search/fio.h"
#include "search/pesquisa.h"
#include "tests/search/busca.h"

namespace {

using teste_busca::jogo;

std::unique_ptr<Fio> fio_vazio() { return std::unique_ptr<Fio>(new Fio{}); }

Lance lance(const Posicao& pos, const std::string& t) {
    unsigned l = 0;
    EXPECT_TRUE(texto_para_lance(pos, t, l)) << t;
    return l;
}

struct Opcoes {
    bool see, ordem, cm;
    Opcoes(bool s, bool o, bool c) : see(USA_SEE), ordem(SEE_ORDEM), cm(USA_CM) {
        USA_SEE = s;
        SEE_ORDEM = o;
        USA_CM = c;
    }
    ~Opcoes() {
        USA_SEE = see;
        SEE_ORDEM = ordem;
        USA_CM = cm;
    }
};

TEST(Ordem, PontuacaoDeLancesTaticos) {
    struct {
        const char* fen;
        const char* lance;
        bool see, see_ordem;
        int interior, raiz;
    } casos[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", true, true, 108999, 108999},
        {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", true, true, 100991, 100991},
        // Pawn defended by a pawn: a losing capture, demoted below the killers.
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", true, true, 62010, 62010},
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", true, false, 100991, 62010},
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", false, true, 100991, 100991},
        {"4k3/8/2p5/3r4/8/8/8/3QK3 w - - 0 1", "d1d5", true, true, 62050, 62050},
        // A capture of a dearer or equal piece is never tested.
        {"4k3/8/2p5/3q4/8/8/8/3QK3 w - - 0 1", "d1d5", true, true, 108991, 108991},
        // The king's value is 0: its captures are never tested either.
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", true, true, 101000, 101000},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true, true, 100999, 100999},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", true, true, 90900, 90900},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", true, true, 90320, 90320},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", true, true, 195899, 195899},
        // Castling is king takes own rook, but it is a quiet move.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", true, true, 0, 0},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h5", true, true, 0, 0},
    };
    auto f = fio_vazio();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.lance);
        Opcoes o(c.see, c.see_ordem, true);
        const Posicao pos = jogo(c.fen);
        const Lance l = lance(pos, c.lance);
        EXPECT_EQ(f->pontua(pos, l, 3), c.interior);
        EXPECT_EQ(pontua_simples(pos, l), c.raiz);
    }
}

TEST(Ordem, PontuacaoComMemorias) {
    Opcoes o(true, true, true);
    const Posicao pos = jogo("4k3/8/8/7p/8/8/8/R3K2R w KQ - 0 1");
    auto f = fio_vazio();
    const int ply = 4;
    const Lance hash = lance(pos, "a1a7"), pv = lance(pos, "h1h3"), k0 = lance(pos, "a1a2"),
                k1 = lance(pos, "a1a3"), cm = lance(pos, "a1a4"), h = lance(pos, "a1a5"),
                h2 = lance(pos, "h1h2"), roque = lance(pos, "e1h1");
    f->pilha[ply].tt_lance = hash;
    f->pv_ant_n = ply + 1;
    f->pv_ant[ply] = pv;
    f->pilha[ply].killer[0] = k0;
    f->pilha[ply].killer[1] = k1;
    f->pilha[ply].lance_em = faz_lance(52, 44);  // ...e7e6 led here
    f->pilha[ply].peca_em = 11;
    f->contra[11][44] = cm;
    f->hist[BRANCAS][lance_de(h)][lance_para(h)] = 75000;
    f->hist[BRANCAS][lance_de(h2)][lance_para(h2)] = 1234;
    f->hist[BRANCAS][lance_de(roque)][lance_para(roque)] = 77;
    struct {
        Lance l;
        int esperado;
    } casos[] = {{hash, 2000000}, {pv, 1000000}, {k0, 80000}, {k1, 70000}, {cm, 65000},
                 {h, 60000},      {h2, 1234},    {roque, 77}};
    for (const auto& c : casos) EXPECT_EQ(f->pontua(pos, c.l, ply), c.esperado) << lance_txt(pos, c.l);
    // Scoring the whole list at once gives each move its own score, whatever the memories hold,
    // once the captures whose exchange test was deferred have had it.
    auto testadas = [&](ListaLances& ll, int* pontos) {
        for (int i = 0; i < ll.n; i++)
            if (ll.lances[i] & SEE_ADIADA) {
                ll.lances[i] &= ~SEE_ADIADA;
                if (troca_perde(pos, ll.lances[i])) pontos[i] = pontos_perdedora_de(pos, ll.lances[i]);
            }
    };
    auto confere_lista = [&](int p) {
        ListaLances ll;
        ll.n = 0;
        gera_lances(pos, ll, false);
        int pontos[256];
        ListaLances a = ll;
        f->pontua_lista_adiada(pos, a, pontos, p);
        testadas(a, pontos);
        for (int i = 0; i < ll.n; i++)
            EXPECT_EQ(pontos[i], f->pontua(pos, ll.lances[i], p)) << lance_txt(pos, ll.lances[i]);
        a = ll;
        pontua_simples_adiada(pos, a, pontos);
        testadas(a, pontos);
        for (int i = 0; i < ll.n; i++)
            EXPECT_EQ(pontos[i], pontua_simples(pos, ll.lances[i])) << lance_txt(pos, ll.lances[i]);
    };
    confere_lista(ply);
    confere_lista(ply + 1);
    // A killer that is a capture scores as the capture.
    f->pilha[ply].killer[0] = lance(pos, "h1h5");
    EXPECT_EQ(f->pontua(pos, f->pilha[ply].killer[0], ply), 100995);
    EXPECT_EQ(pontua_simples(pos, hash), 0);  // no memory terms at the root
    // The PV term belongs to its ply only.
    EXPECT_EQ(f->pontua(pos, pv, ply + 1), 0);
    f->pv_ant_n = ply;
    EXPECT_EQ(f->pontua(pos, pv, ply), 0);
    // Countermove only when switched on and when a move led here.
    {
        Opcoes sem(true, true, false);
        EXPECT_EQ(f->pontua(pos, cm, ply), 0);
    }
    f->pilha[ply].lance_em = 0;
    EXPECT_EQ(f->pontua(pos, cm, ply), 0);
    confere_lista(ply);
    {
        Opcoes sem(false, false, false);
        f->pilha[ply].lance_em = faz_lance(52, 44);
        confere_lista(ply);
    }
}

// The selection picks the first of the best scores among those left, as a plain scan does,
// on lists full of ties: small scores of either sign, and the real bands up to the hash move's.
TEST(Ordem, SelecaoComoVarrimentoSimples) {
    constexpr int FAIXAS[] = {0, 1, ORDEM_HISTORIA, ORDEM_PERDEDORA + 90, ORDEM_CAPTURA + 8997, ORDEM_PV, ORDEM_TT};
    std::mt19937 rng(7);
    for (int caso = 0; caso < 500; caso++) {
        ListaLances a, b;
        int pa[256], pb[256];
        a.n = b.n = 1 + int(rng() % (caso % 3 == 2 ? 218 : 60));
        const int faixa = 1 + int(rng() % 6);
        for (int i = 0; i < a.n; i++) {
            a.lances[i] = b.lances[i] = unsigned(i + 1);
            pa[i] = pb[i] = caso % 2 ? FAIXAS[rng() % 7] : int(rng() % faixa) * 1000 - 2000;
        }
        for (int i = 0; i < a.n; i++) {
            seleciona(a, pa, i);
            int m = i;
            for (int j = i + 1; j < b.n; j++)
                if (pb[j] > pb[m]) m = j;
            std::swap(b.lances[i], b.lances[m]);
            std::swap(pb[i], pb[m]);
        }
        for (int i = 0; i < a.n; i++) {
            ASSERT_EQ(a.lances[i], b.lances[i]) << caso << " " << i;
            ASSERT_EQ(pa[i], pb[i]);
        }
    }
}

// Hash move first, capture second, killer third, then history order; equal scores keep their order.
TEST(Ordem, Selecao) {
    const Posicao pos = jogo("4k3/8/8/7p/8/8/8/R3K2R w KQ - 0 1");
    auto f = fio_vazio();
    const int ply = 2;
    f->pilha[ply].tt_lance = lance(pos, "h1h4");
    f->pilha[ply].killer[0] = lance(pos, "a1a6");
    f->hist[BRANCAS][0][1] = 500;   // a1b1
    f->hist[BRANCAS][7][6] = 400;   // h1g1
    ListaLances ll;
    ll.n = 0;
    gera_lances(pos, ll, false);
    int pontos[256];
    for (int i = 0; i < ll.n; i++) pontos[i] = f->pontua(pos, ll.lances[i], ply);
    std::vector<Lance> zeros;
    for (int i = 0; i < ll.n; i++)
        if (pontos[i] == 0) zeros.push_back(ll.lances[i]);
    std::vector<std::string> ordem;
    std::vector<Lance> zeros_seleccionados;
    for (int i = 0; i < ll.n; i++) {
        seleciona(ll, pontos, i);
        if (i > 0) {
            EXPECT_LE(pontos[i], pontos[i - 1]);
        }
        ordem.push_back(lance_txt(pos, ll.lances[i]));
        if (pontos[i] == 0) zeros_seleccionados.push_back(ll.lances[i]);
    }
    ASSERT_GE(ordem.size(), 5u);
    EXPECT_EQ(ordem[0], "h1h4");
    EXPECT_EQ(ordem[1], "h1h5");  // the only capture
    EXPECT_EQ(ordem[2], "a1a6");
    EXPECT_EQ(ordem[3], "a1b1");
    EXPECT_EQ(ordem[4], "h1g1");
    EXPECT_EQ(zeros_seleccionados.size(), zeros.size());
}

TEST(Ordem, AtualizacaoNoCorte) {
    Opcoes o(true, true, true);
    const Posicao pos = jogo("4k3/8/8/7p/8/8/8/R3K2R w KQ - 0 1");
    const Lance a = lance(pos, "a1a2"), b = lance(pos, "a1a3"), c = lance(pos, "h1h2"),
                captura = lance(pos, "h1h5");
    auto f = fio_vazio();
    const int ply = 5;
    f->pilha[ply].lance_em = faz_lance(60, 59);  // ...e8d8
    f->pilha[ply].peca_em = 11;
    f->hist[BRANCAS][lance_de(c)][lance_para(c)] = 3;
    f->hist[BRANCAS][lance_de(b)][lance_para(b)] = 40;
    const Lance antes[] = {c, b};
    f->corte(pos, a, ply, 4, antes, 2);
    EXPECT_EQ(f->pilha[ply].killer[0], a);
    EXPECT_EQ(f->pilha[ply].killer[1], 0u);
    EXPECT_EQ(f->contra[11][59], a);
    EXPECT_EQ(f->hist[BRANCAS][lance_de(a)][lance_para(a)], 16);
    EXPECT_EQ(f->hist[BRANCAS][lance_de(c)][lance_para(c)], 0);   // max(0, 3 - 4)
    EXPECT_EQ(f->hist[BRANCAS][lance_de(b)][lance_para(b)], 36);  // 40 - 4
    // The same killer again does not shift the pair; a new one does.
    f->corte(pos, a, ply, 1, nullptr, 0);
    EXPECT_EQ(f->pilha[ply].killer[1], 0u);
    f->corte(pos, b, ply, 1, nullptr, 0);
    EXPECT_EQ(f->pilha[ply].killer[0], b);
    EXPECT_EQ(f->pilha[ply].killer[1], a);
    // A capture that cuts off changes nothing.
    auto g = fio_vazio();
    g->pilha[ply].lance_em = f->pilha[ply].lance_em;
    g->pilha[ply].peca_em = 11;
    g->corte(pos, captura, ply, 6, antes, 2);
    EXPECT_EQ(g->pilha[ply].killer[0], 0u);
    EXPECT_EQ(g->contra[11][59], 0u);
    EXPECT_EQ(g->hist[BRANCAS][lance_de(captura)][lance_para(captura)], 0);
    // Castling is quiet and is remembered.
    const Lance roque = lance(pos, "e1h1");
    g->corte(pos, roque, ply, 2, nullptr, 0);
    EXPECT_EQ(g->pilha[ply].killer[0], roque);
}

TEST(Ordem, HistoriaReduzidaAMetade) {
    const Posicao pos = jogo("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    const Lance a = lance(pos, "a1a2");
    auto f = fio_vazio();
    f->hist[BRANCAS][lance_de(a)][lance_para(a)] = 50001 - 9;
    f->hist[BRANCAS][9][17] = 301;
    f->hist[PRETAS][50][42] = -0 + 7;
    f->corte(pos, a, 1, 3, nullptr, 0);
    EXPECT_EQ(f->hist[BRANCAS][lance_de(a)][lance_para(a)], 25000);
    EXPECT_EQ(f->hist[BRANCAS][9][17], 150);
    EXPECT_EQ(f->hist[PRETAS][50][42], 3);
    // Exactly 50,000 is not above the limit.
    f->hist[BRANCAS][lance_de(a)][lance_para(a)] = 50000 - 9;
    f->corte(pos, a, 1, 3, nullptr, 0);
    EXPECT_EQ(f->hist[BRANCAS][lance_de(a)][lance_para(a)], 50000);
}

TEST(Ordem, NovaPesquisaGuardaUmOitavoDaHistoria) {
    const Posicao pos = jogo("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    auto f = fio_vazio();
    f->hist[0][1][2] = 7;
    f->hist[0][3][4] = 15;
    f->hist[1][5][6] = 80;
    f->pilha[3].killer[0] = 77;
    f->contra[2][3] = 88;
    f->pilha[4].excluido = 99;
    f->pilha[5].lance_em = 11;
    f->pilha[6].xeque_dado = 1;
    f->pilha[N_PLIES - 1].killer[1] = 55;
    f->pv_ant_n = 5;
    f->nos.store(1000);
    f->reinicia(pos);
    EXPECT_EQ(f->hist[0][1][2], 0);
    EXPECT_EQ(f->hist[0][3][4], 1);
    EXPECT_EQ(f->hist[1][5][6], 10);
    EXPECT_EQ(f->pilha[3].killer[0], 0u);
    EXPECT_EQ(f->contra[2][3], 0u);
    EXPECT_EQ(f->pilha[4].excluido, 0u);
    EXPECT_EQ(f->pilha[5].lance_em, 0u);
    EXPECT_EQ(f->pilha[N_PLIES - 1].killer[1], 0u);
    // No ply of the new path inherits a check status from the last search.
    for (int p = 0; p < N_PLIES; p++) EXPECT_EQ(f->pilha[p].xeque_dado, -1) << p;
    EXPECT_EQ(f->pv_ant_n, 0);
    EXPECT_EQ(f->nos.load(), 0u);
    EXPECT_EQ(f->chaves[n_historico], pos.chave());
}

}  // namespace
