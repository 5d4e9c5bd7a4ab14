/*
 * Checks that handing a pawn table to the evaluation never changes its result. Positions from
 * random games, which often repeat a pawn structure, are evaluated with and without the table,
 * under changing options and with two structures that compete for one slot.
 */
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "apoio_eval.h"
#include "board/lances.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"
#include "eval/tabela_peoes.h"

namespace {

// Positions of random games from the start: many share their pawns.
std::vector<Posicao> posicoes_de_jogos(int n) {
    prepara_avaliacao();
    // The fixed seed and the plain remainder below give the same games on each run, so a failure
    // can be repeated.
    std::mt19937 rng(2024);
    const Posicao inicio = pos_de("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Posicao pos = inicio;
    std::vector<Posicao> r;
    while (int(r.size()) < n) {
        ListaLances ll;
        ll.n = 0;
        gera_lances(pos, ll, false);
        std::vector<Posicao> filhos;
        for (int i = 0; i < ll.n; i++) {
            Posicao f;
            executa_lance(pos, f, ll.lances[i]);
            if (lance_legal(f)) filhos.push_back(f);
        }
        // A game without legal moves, or at 100 on the fifty-move counter, starts over until n
        // positions are collected.
        if (filhos.empty() || pos.regra50 >= 100) {
            pos = inicio;
            continue;
        }
        pos = filhos[rng() % filhos.size()];
        r.push_back(pos);
    }
    return r;
}

// Every option setting the pawn sums depend on, and some they do not.
void aplica_modo(int modo) {
    // Each set bit then turns one option off: mode 0 has the four on, mode 5 turns off AVAL_LOG
    // and EV_ILHAS.
    repoe_opcoes();
    AVAL_LOG = (modo & 1) == 0;
    EV_CONECT = (modo & 2) == 0;
    EV_ILHAS = (modo & 4) == 0;
    SHASHIN = (modo & 8) == 0;
}

TEST(TabelaPeoes, DaOValorDiretoEmCadaModo) {
    OpcoesPadrao op;
    const auto ps = posicoes_de_jogos(2000);
    auto confere = [&](TabelaPeoes& t, int modo) {
        aplica_modo(modo);
        for (const Posicao& p : ps) {
            ASSERT_EQ(avalia_kelto(p, nullptr, &t), avalia_kelto(p)) << "mode " << modo;
            MedidasSH m1, m2;
            ASSERT_EQ(avalia_kelto(p, &m1, &t), avalia_kelto(p, &m2)) << "mode " << modo;
            ASSERT_EQ(m1.mobilidade[0], m2.mobilidade[0]);
            ASSERT_EQ(m1.espaco[1], m2.espaco[1]);
        }
    };
    // A table filled under one setting, then read under a setting that differs in one option:
    // an entry made under other options must not be read.
    for (int modo = 0; modo < 16; modo++)
        for (int b = 0; b < 4; b++) {
            // A fresh table for each pair: the first pass fills it, the second reads it back, and
            // the third flips one option, as from mode 5 to 7 when b is 1.
            TabelaPeoes t;
            confere(t, modo);
            confere(t, modo);
            confere(t, modo ^ (1 << b));
        }
}

TEST(TabelaPeoes, PeoesNaMesmaCasaNaoSeConfundem) {
    OpcoesPadrao op;
    const auto ps = posicoes_de_jogos(2000);
    TabelaPeoes t;
    const Posicao* a = nullptr;
    const Posicao* b = nullptr;
    for (std::size_t i = 0; i < ps.size() && !a; i++)
        for (std::size_t j = i + 1; j < ps.size(); j++) {
            const u64 ai = ps[i].bb[PEAO], pi = ps[i].bb[6 + PEAO];
            const u64 aj = ps[j].bb[PEAO], pj = ps[j].bb[6 + PEAO];
            // Different pawns but the same entry address: only such a pair can show one structure
            // being given the other's sums.
            if ((ai != aj || pi != pj) && t.entrada(ai, pi) == t.entrada(aj, pj)) {
                a = &ps[i];
                b = &ps[j];
                break;
            }
        }
    ASSERT_TRUE(a && b) << "no two pawn structures share a slot";
    // Taking turns makes each position find the slot last used by the other.
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(avalia_kelto(*a, nullptr, &t), avalia_kelto(*a));
        EXPECT_EQ(avalia_kelto(*b, nullptr, &t), avalia_kelto(*b));
    }
}

}  // namespace
