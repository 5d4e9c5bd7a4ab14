// The move selection, built at this processor level (it may compare several scores at once):
// it must pick what a plain scan picks, the first of the best scores left, and must never take
// a score stored past the list's end.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <memory>
#include "board/fen.h"
#include "board/lances.h"
#include "search/ajustes.h"
#include "search/fio.h"
#include "search/ordem.h"
#include "valores.h"

namespace {

TEST(Selecao, ComoVarrimentoSimplesENadaAlemDoFim) {
    std::mt19937 rng(11);
    // Short and long lists; few distinct scores (many ties) and many, up to the largest.
    const int comprimentos[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 40, 64, 100, 218, 256};
    for (int n : comprimentos)
        for (int faixa : {1, 3, 50, 100000, 600000}) {
            for (int caso = 0; caso < 20; caso++) {
                ListaLances a;
                int pa[256 + 8], pb[256];
                unsigned lb[256];
                a.n = n;
                for (int i = 0; i < n; i++) {
                    a.lances[i] = lb[i] = unsigned(i + 1);
                    pa[i] = pb[i] = int(rng() % unsigned(faixa)) * 7 - 3 * faixa;
                }
                // Past the end: higher than any score in the list.
                const int poe = caso % 2 ? INT_MAX : 4 * faixa;
                for (int i = n; i < 256 + 8; i++) pa[i] = poe;
                for (int i = 0; i < n; i++) {
                    seleciona(a, pa, i);
                    int m = i;
                    for (int j = i + 1; j < n; j++)
                        if (pb[j] > pb[m]) m = j;
                    std::swap(lb[i], lb[m]);
                    std::swap(pb[i], pb[m]);
                    ASSERT_EQ(a.lances[i], lb[i]) << "length " << n << ", range " << faixa << ", place " << i;
                    ASSERT_EQ(pa[i], pb[i]);
                }
                for (int i = n; i < 256 + 8; i++) ASSERT_EQ(pa[i], poe) << "written past the end";
            }
        }
}

// Scoring a whole list (several moves at once at this level), with the memories or in the
// simple ordering, then choosing from it, gives each move the score and the place it gets when
// scored alone, whatever the memories hold: hash, PV, killers and countermove among the list's
// own moves, captures that lose or win, promotions, en passant, castling, and every length.
TEST(Selecao, ListaPontuadaComoLanceALance) {
    prepara_valores();
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        "1k6/1P6/8/8/8/8/8/K7 w - - 0 1",
    };
    std::mt19937 rng(5);
    auto fio = std::unique_ptr<Fio>(new Fio{});
    const bool see = USA_SEE, ordem = SEE_ORDEM, cm = USA_CM;
    int adiadas = 0;
    for (const char* fen : fens) {
        Posicao pos;
        ASSERT_TRUE(le_fen(pos, fen)) << fen;
        ListaLances ll;
        ll.n = 0;
        gera_lances(pos, ll, false);
        ASSERT_GT(ll.n, 0);
        for (int caso = 0; caso < 40; caso++) {
            auto algum = [&] { return rng() % 4 == 0 ? Lance(0) : ll.lances[rng() % unsigned(ll.n)]; };
            const int ply = int(rng() % 8);
            EntradaPilha& e = fio->pilha[ply];
            e.tt_lance = algum();
            e.killer[0] = algum();
            e.killer[1] = algum();
            e.lance_em = rng() % 2 ? faz_lance(int(rng() % 64), int(rng() % 64)) : 0;
            e.peca_em = std::int8_t(rng() % 12);
            fio->contra[e.peca_em][lance_para(e.lance_em)] = algum();
            fio->pv_ant_n = int(rng() % 10);
            fio->pv_ant[ply] = algum();
            for (int i = 0; i < ll.n; i++)
                fio->hist[pos.vez][lance_de(ll.lances[i])][lance_para(ll.lances[i])] = int(rng() % 70000);
            USA_SEE = caso % 4 != 1;
            SEE_ORDEM = caso % 4 != 2;
            USA_CM = caso % 4 != 3;
            // Shorter lists too: every remainder of a group of eight.
            ListaLances parte = ll;
            parte.n = caso < 8 ? std::min(ll.n, caso + 1) : ll.n;
            // Each move scored alone (its exchange tested at once), against the whole list scored
            // with the exchange tests deferred to the selection: every move must be chosen in the
            // same place with the same score, and a move left untested must have its own score.
            int pontos[256];
            for (int i = 0; i < parte.n; i++) pontos[i] = fio->pontua(pos, parte.lances[i], ply);
            auto mesma_escolha = [&](const int* completos, ListaLances adiada, int* adiados) {
                ListaLances a = parte;
                int pa[256];
                std::copy(completos, completos + parte.n, pa);
                for (int i = 0; i < parte.n; i++) {
                    const bool adiado = (adiada.lances[i] & SEE_ADIADA) != 0;
                    adiadas += adiado;
                    ASSERT_EQ(adiada.lances[i] & ~SEE_ADIADA, parte.lances[i]);
                    if (!adiado) {
                        ASSERT_EQ(adiados[i], completos[i]) << fen << " case " << caso << " move " << i;
                    }
                }
                for (int i = 0; i < parte.n; i++) {
                    seleciona(a, pa, i);
                    seleciona_adiada(pos, adiada, adiados, i);
                    ASSERT_EQ(adiada.lances[i], a.lances[i]) << fen << " case " << caso << " place " << i;
                    ASSERT_EQ(adiados[i], pa[i]) << fen << " case " << caso << " place " << i;
                }
            };
            {
                ListaLances adiada = parte;
                int adiados[256];
                fio->pontua_lista_adiada(pos, adiada, adiados, ply);
                mesma_escolha(pontos, adiada, adiados);
                if (HasFatalFailure()) return;
            }
            // The simple ordering of the root and quiescence, without the memories.
            for (int i = 0; i < parte.n; i++) pontos[i] = pontua_simples(pos, parte.lances[i]);
            {
                ListaLances adiada = parte;
                int adiados[256];
                pontua_simples_adiada(pos, adiada, adiados);
                mesma_escolha(pontos, adiada, adiados);
                if (HasFatalFailure()) return;
            }
        }
    }
    USA_SEE = see;
    SEE_ORDEM = ordem;
    USA_CM = cm;
    EXPECT_GT(adiadas, 0) << "no exchange test was deferred";
}

}  // namespace
