// What a limited level plays, searched here as the go command has it searched: its budget,
// its lines, its blind spots and its draw, with the draw's generator seeded so that a case
// can be played again. A weak level still takes what is left hanging, never plays a move it
// saw to lose its queen, and does miss replies; its personality still shows.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "board/see.h"
#include "busca.h"
#include "eval/ajustes.h"
#include "eval/estilo.h"
#include "search/ajustes.h"
#include "search/descuido.h"
#include "search/nivel.h"
#include "search/relogio.h"
#include "passeio.h"

using namespace teste_busca;

namespace {

const int NIVEIS[] = {600, 750, 900, 1050, 1200, 1350, 1600};

struct Jogada {
    Lance lance;
    Descuido descuido;  // the blind spots it was searched with
};

// One limited move of `elo` from `pos`, searched by one worker on this thread.
Jogada joga_nivel(const Posicao& pos, int elo, std::uint64_t semente) {
    inicia();
    tt_limpa();
    fios_limpa_historia();
    const bool lf = LIMITA_FORCA;
    const int ea = ELO_ALVO;
    LIMITA_FORCA = true;
    ELO_ALVO = elo;
    semeia_nivel(semente);
    const Nivel nv = nivel_de(elo);
    PedidoBusca p;
    p.inicio_us = relogio.agora();
    p.nos = nv.nos;
    p.linhas = nv.linhas;
    p.nivel = true;
    p.descuido = descuido_do_nivel(nv);
    contexto_raiz(pos);
    shashin_raiz(pos);
    prepara_busca(pos, p);
    Fio* f = fios[0];
    f->id = 0;
    f->principal = true;
    f->desvio = 0;
    captura_saida([&] { f->melhor = f->pensa(pos); });
    Lance ponder = 0;
    const Jogada j{lance_do_nivel(0, f->melhor, ponder), p.descuido};
    // The next search has no blind spots, nor the table their scores.
    prepara_busca(pos, PedidoBusca{});
    LIMITA_FORCA = lf;
    ELO_ALVO = ea;
    return j;
}

// Positions where the side to move can take a piece left hanging for nothing, and where.
const struct Pendurada {
    const char* fen;
    int casa;
} PENDURADAS[] = {
    // A knight on e5 that nothing guards, in the f3 knight's reach.
    {"r1bqkb1r/pppp1ppp/5n2/4n3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 0 5", 36},
    // A bishop on g5 in front of the h6 pawn.
    {"rnbqkb1r/pppp1pp1/5n1p/6B1/4P3/8/PPPP1PPP/RN1QKBNR b KQkq - 0 4", 38},
    // A queen that walked into a knight's reach.
    {"6k1/5ppp/8/3q4/8/2N5/5PPP/6K1 w - - 0 1", 35},
    // A rook left on d4 in front of a pawn.
    {"2r3k1/pp3ppp/n7/8/3r4/2P5/PP3PPP/2R1R1K1 w - - 0 1", 27},
};

TEST(NivelJogo, TomaAPecaPendurada) {
    // At every level most of the searches take it.
    constexpr int VEZES = 12;
    for (int elo : NIVEIS) {
        int tomadas = 0, total = 0;
        for (const Pendurada& c : PENDURADAS) {
            const Posicao pos = jogo(c.fen);
            for (int s = 0; s < VEZES; s++) {
                const Lance l = joga_nivel(pos, elo, 1000 * elo + s).lance;
                tomadas += lance_para(l) == c.casa && pos.tabuleiro[c.casa] != VAZIO;
                total++;
            }
        }
        EXPECT_GE(tomadas, total * 8 / 10) << elo << ": " << tomadas << " of " << total;
    }
}

// White's queen stands attacked by a pawn and a knight: it must go, and most other moves leave
// it to be taken for nothing.
const char* const DAMA_ATACADA = "r3k2r/ppp2ppp/2n5/4p3/3Q4/2N5/PPP2PPP/R3K2R w KQkq - 0 1";

// After `l`, a capture of white's queen by a lesser piece that the blind spots `d` do not hide
// (in check nothing is hidden).
bool ve_dama_perdida(const Posicao& pos, Lance l, const Descuido& d) {
    Posicao filho;
    executa_lance(pos, filho, l);
    const u64 dama = filho.bb[DAMA];
    if (!dama) return false;
    const int casa = lsb(dama);
    ListaLances ll;
    ll.n = 0;
    gera_lances(filho, ll, false);
    for (int i = 0; i < ll.n; i++) {
        const Lance m = ll.lances[i];
        if (lance_para(m) != casa || filho.tabuleiro[lance_de(m)] % 6 == DAMA) continue;
        Posicao neto;
        executa_lance(filho, neto, m);
        if (!lance_legal(neto)) continue;
        if (!d.ativo || filho.em_xeque() || !descuidado(d, filho, l, m)) return true;
    }
    return false;
}

TEST(NivelJogo, NuncaADamaQueViuPerder) {
    const Posicao pos = jogo(DAMA_ATACADA);
    // Moves that save the queen exist.
    int salvam = 0;
    for (unsigned l : lances_legais(pos)) salvam += !ve_dama_perdida(pos, l, Descuido{});
    ASSERT_GT(salvam, 0);
    int perdidas_sem_ver = 0;
    for (int elo : NIVEIS) {
        for (int s = 0; s < 30; s++) {
            const Jogada j = joga_nivel(pos, elo, 7 * elo + s);
            EXPECT_FALSE(ve_dama_perdida(pos, j.lance, j.descuido))
                << elo << " seed " << s << ": " << lance_txt(pos, j.lance);
            perdidas_sem_ver += ve_dama_perdida(pos, j.lance, Descuido{});
        }
    }
    // The weakest levels do leave it now and then, when they miss the capture.
    EXPECT_GT(perdidas_sem_ver, 0);
}

TEST(NivelJogo, NiveisFracosNaoVeem) {
    // Nxe5 wins a pawn, unless one sees the bishop on b8 take back from afar.
    const Posicao pos = jogo("1b4k1/5ppp/8/4p3/2N5/8/5PPP/6K1 w - - 0 1");
    const Lance cilada = faz_lance(26, 36);
    auto vezes = [&](int elo) {
        int n = 0;
        for (int s = 0; s < 40; s++) n += joga_nivel(pos, elo, 31 * elo + s).lance == cilada;
        return n;
    };
    const int em600 = vezes(600), em900 = vezes(900), em1350 = vezes(1350);
    EXPECT_GE(em600, 8) << "600 took the pawn " << em600 << " times in 40";
    EXPECT_GE(em600, em900);
    EXPECT_EQ(em1350, 0);
}

TEST(NivelJogo, PersonalidadeMudaOsLances) {
    // The same level, seeds and positions, with another personality: some moves change, while
    // the same personality plays the same moves again.
    const char* const FENS[] = {
        "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq - 2 5",
        "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
        "rn1qkb1r/pp3ppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP3PPP/R1B1KB1R b KQkq - 1 6",
        "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP1B2/2N1PN2/PP1Q1PPP/R3KB1R w KQ - 4 9",
        "rnbqk2r/ppp1bppp/4pn2/3p4/2PP4/5NP1/PP2PPBP/RNBQK2R b KQkq - 3 5",
    };
    const char antes = PERSONALIDADE;
    auto lances = [&](char pers, int elo) {
        PERSONALIDADE = pers;
        aplica_estilo();
        std::vector<Lance> r;
        int s = 0;
        for (const char* fen : FENS) r.push_back(joga_nivel(jogo(fen), elo, 99 + s++).lance);
        return r;
    };
    for (int elo : {900, 1600}) {
        const std::vector<Lance> padrao = lances(0, elo);
        EXPECT_EQ(lances(0, elo), padrao) << elo;
        int diferentes = 0;
        for (char pers : {'h', 'p'}) {
            const std::vector<Lance> outros = lances(pers, elo);
            for (std::size_t i = 0; i < padrao.size(); i++) diferentes += outros[i] != padrao[i];
        }
        EXPECT_GT(diferentes, 0) << elo;
    }
    PERSONALIDADE = antes;
    aplica_estilo();
}

}  // namespace
