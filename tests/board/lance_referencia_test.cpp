#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "board/antevisao.h"
#include "board/ataques.h"
#include "board/fen.h"
#include "board/lances.h"
#include "inicio.h"

namespace {

// Make-move written the plain way, one field after the other on a copy.
void faz_simples(const Posicao& s, Posicao& p, unsigned lance) {
    p = s;
    const int de = lance_de(lance), para = lance_para(lance), tipo = lance_tipo(lance);
    const int lado = s.vez, outro = 1 - lado;
    // Needs a piece on the square, because the piece code indexes the boards and keys. It is read
    // before the square is cleared, and the XOR takes out the same key that poe put in.
    auto tira = [&](int casa) {
        const int peca = p.tabuleiro[casa];
        p.bb[peca] &= ~bit(casa);
        p.ocupacao[peca / 6] &= ~bit(casa);
        p.tabuleiro[casa] = VAZIO;
        p.chave_pecas ^= zob_peca[peca][casa];
    };
    // Expects an empty square: a piece already there would keep its bitboard bit and its key.
    auto poe = [&](int peca, int casa) {
        p.bb[peca] |= bit(casa);
        p.ocupacao[peca / 6] |= bit(casa);
        p.tabuleiro[casa] = std::int8_t(peca);
        p.chave_pecas ^= zob_peca[peca][casa];
    };
    p.ep = -1;
    p.regra50++;
    if (tipo == LANCE_ROQUE) {
        const bool curto = de < para;
        // Both pieces come off before either is put down, since their squares can overlap: a king
        // on g1 castling with h1 lands on g1 again.
        tira(de);
        tira(para);
        poe(lado * 6 + REI, (curto ? 6 : 2) + 56 * lado);
        poe(lado * 6 + TORRE, (curto ? 5 : 3) + 56 * lado);
        p.roque[2 * lado] = p.roque[2 * lado + 1] = -1;
    } else {
        const int movida = s.tabuleiro[de];
        if (tipo == LANCE_EP) tira(lado == 0 ? para - 8 : para + 8);
        if (p.tabuleiro[para] != VAZIO) {
            tira(para);
            p.regra50 = 0;
        }
        tira(de);
        poe(tipo == LANCE_PROMOCAO ? lado * 6 + lance_promo(lance) + 1 : movida, para);
        if (movida % 6 == PEAO) {
            p.regra50 = 0;
            // A difference of 16 is two ranks. The square kept is the midpoint, as 12 to 28 gives
            // 20.
            if (para - de == 16 || de - para == 16) p.ep = (de + para) / 2;
        }
        if (movida % 6 == REI) p.roque[2 * lado] = p.roque[2 * lado + 1] = -1;
        // Rights are rook squares, so one test covers a rook that moves away and a rook that is
        // captured at home.
        for (int& r : p.roque)
            if (r == de || r == para) r = -1;
    }
    p.vez = outro;
    if (lado == 1) p.num_lance++;
}

// The mover's king attacked, with the slow ray walk for the sliders.
bool legal_simples(const Posicao& p) {
    // The move has already been made, so the king to test belongs to the side not to move.
    const int s = p.vez, k = casa_rei(p, 1 - s);
    const u64 occ = p.ocupacao[0] | p.ocupacao[1];
    const u64* bb = p.bb + 6 * s;
    // Attacks are traced from the king outwards. The pawn table is that of the king's own side,
    // because the squares it would hit as a pawn are those from which enemy pawns hit it.
    return !((ataques_peao[1 - s][k] & bb[PEAO]) || (ataques_cavalo[k] & bb[CAVALO]) || (ataques_rei[k] & bb[REI]) ||
             (ataques_deslizantes(k, occ, DX_BISPO, DY_BISPO) & (bb[BISPO] | bb[DAMA])) ||
             (ataques_deslizantes(k, occ, DX_TORRE, DY_TORRE) & (bb[TORRE] | bb[DAMA])));
}

// A failed ASSERT returns from this function only, so the caller has to ask HasFatalFailure before
// it goes on.
void compara(const Posicao& a, const Posicao& b, const std::string& onde) {
    ASSERT_EQ(0, std::memcmp(a.bb, b.bb, sizeof a.bb)) << onde;
    ASSERT_EQ(0, std::memcmp(a.ocupacao, b.ocupacao, sizeof a.ocupacao)) << onde;
    ASSERT_EQ(0, std::memcmp(a.tabuleiro, b.tabuleiro, sizeof a.tabuleiro)) << onde;
    ASSERT_EQ(0, std::memcmp(a.roque, b.roque, sizeof a.roque)) << onde;
    // faz_simples leaves rocou as copied, so this requires executa_lance to leave it alone too.
    ASSERT_EQ(0, std::memcmp(a.rocou, b.rocou, sizeof a.rocou)) << onde;
    ASSERT_EQ(a.vez, b.vez) << onde;
    ASSERT_EQ(a.ep, b.ep) << onde;
    ASSERT_EQ(a.regra50, b.regra50) << onde;
    ASSERT_EQ(a.num_lance, b.num_lance) << onde;
    ASSERT_EQ(a.chave_pecas, b.chave_pecas) << onde;
}

// The make perft's last ply uses, which writes only what the legality test reads, with the side
// and the moving piece's kind as the template takes them.
template <int LADO>
void faz_parcial_lado(const Posicao& s, Posicao& p, int de, int para) {
    switch (s.tabuleiro[de] % 6) {
    case PEAO: executa_lance<Campos::LEGALIDADE, PEAO, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    case CAVALO: executa_lance<Campos::LEGALIDADE, CAVALO, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    case BISPO: executa_lance<Campos::LEGALIDADE, BISPO, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    case TORRE: executa_lance<Campos::LEGALIDADE, TORRE, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    case DAMA: executa_lance<Campos::LEGALIDADE, DAMA, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    default: executa_lance<Campos::LEGALIDADE, REI, LADO>(s, p, de, para, LANCE_NORMAL, 0); break;
    }
}

// Every move of the tree to `prof` plies, made both ways and tested both ways.
void percorre(const Posicao& pos, int prof, const std::string& caminho, long& lances, long& testados_sem_xeque,
              long& antevistos, long& parciais) {
    ListaLances l;
    l.n = 0;
    gera_lances(pos, l, false);
    const bool xeque = pos.em_xeque();
    const int rei = casa_rei(pos, pos.vez);
    Antevisao vista;
    prepara_antevisao(pos, xeque, vista);
    for (int i = 0; i < l.n; i++) {
        Posicao rapido, simples;
        executa_lance(pos, rapido, l.lances[i]);
        faz_simples(pos, simples, l.lances[i]);
        const std::string onde = caminho + " " + lance_txt(pos, l.lances[i]);
        compara(rapido, simples, onde);
        if (::testing::Test::HasFatalFailure()) return;
        const bool legal = lance_legal(rapido);
        ASSERT_EQ(legal, legal_simples(simples)) << onde;
        // The cheaper test perft uses for moves other than the king's out of a quiet king.
        if (!xeque && lance_de(l.lances[i]) != rei) {
            ASSERT_EQ(legal, lance_legal_sem_xeque(rapido, rei)) << onde;
            testados_sem_xeque++;
        }
        // The partial make writes the bitboards, occupancies and side as the whole one does,
        // and the legality test reads the same answer from it.
        const unsigned m = l.lances[i];
        if (lance_tipo(m) == LANCE_NORMAL) {
            Posicao parcial;
            std::memset(&parcial, 0x5A, sizeof parcial);
            if (pos.vez == 0) faz_parcial_lado<0>(pos, parcial, lance_de(m), lance_para(m));
            else faz_parcial_lado<1>(pos, parcial, lance_de(m), lance_para(m));
            ASSERT_EQ(0, std::memcmp(parcial.bb, rapido.bb, sizeof parcial.bb)) << onde;
            ASSERT_EQ(0, std::memcmp(parcial.ocupacao, rapido.ocupacao, sizeof parcial.ocupacao)) << onde;
            ASSERT_EQ(parcial.vez, rapido.vez) << onde;
            ASSERT_EQ(lance_legal(parcial), legal) << onde;
            parciais++;
        }
        // Told without making the move: legality of normal moves and promotions, check of quiet ones.
        if (lance_tipo(m) <= LANCE_PROMOCAO) {
            ASSERT_EQ(legal_antevisto(pos, vista, lance_de(m), lance_para(m)), legal) << onde;
            antevistos++;
            if (legal && lance_tipo(m) == LANCE_NORMAL && pos.tabuleiro[lance_para(m)] == VAZIO) {
                ASSERT_EQ(xeque_antevisto(vista, pos.tabuleiro[lance_de(m)] % 6, lance_de(m), lance_para(m)),
                          rapido.em_xeque())
                    << onde;
            }
        }
        ASSERT_EQ(rapido.em_xeque(), !legal_simples([&] {
            Posicao q = rapido;  // the side to move's own king, seen as if the other side had moved
            q.vez = 1 - q.vez;
            return q;
        }())) << onde;
        lances++;
        if (legal && prof > 1) percorre(rapido, prof - 1, onde, lances, testados_sem_xeque, antevistos, parciais);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(LanceReferencia, FazETestaComoAFormaSimples) {
    garante_inicio();
    struct {
        const char* fen;
        int prof;
    } casos[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
        // Chess960 castling: king on b1 with the rook on a1, king on g1 with the rook on h1.
        {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w AHah - 0 1", 3},
        {"r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w AHah - 0 1", 3},
        // Pins, blockers of discovered checks on both sides, checks by every kind of piece.
        {"1k1r4/1p3b2/2n5/1B1N4/q2P4/2K1R3/1P3PP1/3Q4 w - - 0 1", 3},
        {"4k3/3p4/2B1r3/8/1Q2N2b/8/3PK3/4R3 b - - 0 1", 3},
    };
    for (const auto& c : casos) {
        Posicao p;
        ASSERT_TRUE(le_fen(p, c.fen)) << c.fen;
        long lances = 0, testados_sem_xeque = 0, antevistos = 0, parciais = 0;
        percorre(p, c.prof, c.fen, lances, testados_sem_xeque, antevistos, parciais);
        if (HasFatalFailure()) return;
        EXPECT_GT(lances, 0) << c.fen;
        EXPECT_GT(testados_sem_xeque, 0) << c.fen;
        EXPECT_GT(antevistos, 0) << c.fen;
        EXPECT_GT(parciais, 0) << c.fen;
    }
}

}  // namespace
