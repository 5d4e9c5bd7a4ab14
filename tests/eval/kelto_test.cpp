#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include "apoio_eval.h"
#include "board/lances.h"
#include "eval/avaliacao.h"
#include "eval/converte.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "eval/estilo.h"

namespace {

// Integer mode without the Shashin layer: the plain sums of the term groups.
void modo_inteiro() {
    SHASHIN = false;
    AVAL_LOG = false;
}

TEST(Kelto, PosicaoInicialZeroEmTodosOsModos) {
    OpcoesPadrao op;
    const char* fens[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"};
    for (const char* fen : fens) {
        const Posicao p = pos_de(fen);
        for (int modo = 0; modo < 32; modo++) {
            AVAL_LOG = modo & 1;
            SHASHIN = modo & 2;
            LOG_FORMA = (modo >> 2) & 1;
            MOB_LANCES = (modo & 8) ? 40 : 0;
            SH_COR = (modo >> 4) & 1;
            SH_S = (modo & 16) ? -0.4f : 0.7f;
            MedidasSH m;
            EXPECT_EQ(avalia_kelto(p), 0) << fen << " modo " << modo;
            EXPECT_EQ(avalia_kelto(p, &m), 0) << fen << " modo " << modo;
        }
    }
}

struct CasoTermo {
    const char* nome;
    const char* fen;
    std::function<void()> ajusta;
    int esperado;
};

// Each feature, with and without its switch where it has one.
TEST(Kelto, TermosEmPosicoesPequenas) {
    OpcoesPadrao op;
    const char* POSTOS = "1k6/1p4R1/8/3N4/2P5/8/8/3QR1K1 w - - 0 1";
    const char* TORRES3 = "4k3/8/3R4/8/3R4/8/8/R3K3 w - - 0 1";
    const char* TORRES3D = "4k3/8/R7/8/8/3R4/8/3RK3 w - - 0 1";
    const CasoTermo casos[] = {
        // Phase 0: every pawn of the doubled a-file pays -15 isolated and -12 doubled; g7/h7 connect.
        {"dobrados e isolados", "4k3/6pp/8/8/8/P7/P7/4K3 w - - 0 1", [] {}, -53},
        // Files a, c and e: three islands, -12 * 2 in the endgame.
        {"ilhas", "4k3/8/8/8/8/8/P1P1P3/4K3 w - - 0 1", [] {}, 273},
        {"ilhas desligadas", "4k3/8/8/8/8/8/P1P1P3/4K3 w - - 0 1", [] { EV_ILHAS = false; }, 297},
        // Three rooks: only a1 and d4 are compared, so d4/d6 get nothing.
        {"tres torres", TORRES3, [] {}, 1680},
        {"tres torres sem dobradas", TORRES3, [] { EV_TORRES_DOBR = false; }, 1680},
        {"duas menores dobradas", TORRES3D, [] {}, 1691},
        {"duas menores sem dobradas", TORRES3D, [] { EV_TORRES_DOBR = false; }, 1680},
        // Rook e2 pinned by e7: 5 safe squares on the ray against 12 when pins are ignored.
        {"torre cravada", "7k/4r3/8/8/8/8/4R3/4K3 w - - 0 1", [] {}, -16},
        {"torre cravada ignorada", "7k/4r3/8/8/8/8/4R3/4K3 w - - 0 1", [] { MOB_LEGAL = false; }, 9},
        // Double check by a1 and f3: the knight and bishop get no safe mobility.
        {"xeque duplo", "4k3/8/8/1N5B/8/5n2/8/r3K3 w - - 0 1", [] {}, -284},
        {"xeque duplo ignorado", "4k3/8/8/1N5B/8/5n2/8/r3K3 w - - 0 1", [] { MOB_LEGAL = false; }, -235},
        {"xeque simples", "4k3/4r3/8/8/8/8/1B6/4K3 w - - 0 1", [] {}, -229},
        // Two bishops against one: half the pair bonus under the rule.
        {"par com regra", "4k3/8/2b5/8/8/8/8/2B1KB2 w - - 0 1", [] {}, 323},
        {"par sem regra", "4k3/8/2b5/8/8/8/8/2B1KB2 w - - 0 1", [] { EV_PAR_REGRA = false; }, 347},
        {"postos, setima, dama-torre", POSTOS, [] {}, 2420},
        {"sem postos", POSTOS, [] { EV_POSTOS = false; }, 2406},
        {"sem setima", POSTOS, [] { EV_TORRE7 = false; }, 2394},
        {"sem dama-torre", POSTOS, [] { EV_DAMA_TORRE = false; }, 2415},
        {"grupos logaritmicos", POSTOS, [] { AVAL_LOG = true; }, 2375},
        {"ataque ao rei", "r5k1/5ppp/8/8/8/5N2/1B3PPP/3Q2K1 w - - 0 1", [] {}, 1068},
        {"ataque ao rei padrao", "6k1/5ppp/7N/3B4/8/8/5PPP/3Q2K1 w - - 0 1", [] {}, 1583},
        {"ataque ao rei agressivo", "6k1/5ppp/7N/3B4/8/8/5PPP/3Q2K1 w - - 0 1",
         [] { QuarnEval::agres = QuarnEval::agresprxrei = 9.0f; }, 1619},
        // Kings only: no mop-up, the king tables alone; in log mode group 0 compares 340 with 250.
        {"reis", "k7/8/8/8/4K3/8/8/8 w - - 0 1", [] {}, 90},
        {"reis em log", "k7/8/8/8/4K3/8/8/8 w - - 0 1", [] { AVAL_LOG = true; }, 99},
        // Mop-up: grows as the kings close in and the bare king nears a corner.
        {"mop-up centro", "8/8/8/3k4/8/8/8/R3K3 w - - 0 1", [] {}, 525},
        {"mop-up perto", "8/8/8/3k4/8/3K4/8/R7 w - - 0 1", [] {}, 609},
        {"mop-up canto", "k7/8/1K6/8/8/8/8/7R w - - 0 1", [] {}, 703},
        {"mop-up das pretas", "r3k3/8/8/8/3K4/8/8/8 b - - 0 1", [] {}, 525},
        // Style weight 7: factor M = 0.2f * 7 below 1.4, and trunc(30 * M) taken on the float product.
        {"mobilidade 7", "K7/6b1/8/3k4/8/7P/8/8 w - - 0 1", [] { QuarnEval::MOB = 7.0f; AVAL_LOG = true; }, -317},
    };
    for (const CasoTermo& c : casos) {
        repoe_opcoes();
        modo_inteiro();
        c.ajusta();
        EXPECT_EQ(avalia_kelto(pos_de(c.fen)), c.esperado) << c.nome;
    }
}

TEST(Kelto, RazaoMaterial) {
    OpcoesPadrao op;
    // An extra queen in a full position: W = 600 against B = 510 adds 8 at MQ = 5.
    const Posicao p = pos_de("rnbqkbnr/pppppppp/8/8/8/4Q3/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const int com = avalia_kelto(p);
    QuarnEval::MQ = 0.0f;
    EXPECT_EQ(com - avalia_kelto(p), 8);
}

TEST(Kelto, RelevanciaPosicional) {
    OpcoesPadrao op;
    modo_inteiro();
    int vistos = 0;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        const Posicao p = pos_de(POSICOES_VARIADAS[i]);
        bool igual = true;
        for (int t = PEAO; t <= DAMA; t++) igual &= popcount(p.bb[t]) == popcount(p.bb[6 + t]);
        if (!igual) continue;  // material ratio and mop-up stay out of the comparison
        vistos++;
        QuarnEval::PM = 5.0f;
        const int s = avalia_kelto(p);
        QuarnEval::PM = 0.0f;
        EXPECT_EQ(avalia_kelto(p), int(0.6f * float(s))) << POSICOES_VARIADAS[i];
        QuarnEval::PM = 9.0f;
        EXPECT_EQ(avalia_kelto(p), int((0.08f * 9.0f + 0.6f) * float(s))) << POSICOES_VARIADAS[i];
    }
    EXPECT_GE(vistos, 10);
}

int avalia_espelho(const std::string& fen, bool espelhado) {
    const Posicao p = pos_de(espelhado ? espelha_fen(fen) : fen);
    return avalia_kelto(p);
}

TEST(Kelto, SimetriaDeCores) {
    OpcoesPadrao op;
    struct Config {
        const char* nome;
        std::function<void()> ajusta;
    };
    const Config configs[] = {
        {"inteiro", [] { modo_inteiro(); }},
        {"inteiro, moves mobility", [] { modo_inteiro(); MOB_LANCES = 30; }},
        {"log", [] { SHASHIN = false; }},
        {"log ratio", [] { SHASHIN = false; LOG_FORMA = 1; }},
        {"shashin", [] {}},
        {"shashin ratio, Tal", [] { LOG_FORMA = 1; SH_S = 0.8f; SH_RAZAO = 40; }},
        {"shashin, Petrosian", [] { SH_S = -0.6f; SH_RAZAO = 60; SH_WREI = 90; }},
    };
    for (const Config& cfg : configs) {
        for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
            const std::string fen = POSICOES_VARIADAS[i];
            repoe_opcoes();
            cfg.ajusta();
            // The style term favours the root side, so the root colour is mirrored too.
            SH_COR = pos_de(fen).vez;
            const int a = avalia_espelho(fen, false);
            SH_COR = 1 - SH_COR;
            const int b = avalia_espelho(fen, true);
            EXPECT_EQ(a, b) << cfg.nome << ": " << fen;
        }
    }
}

// Legal moves of the side to move, without castling and en passant, a promotion counted once.
int lances_legais(const Posicao& p) {
    ListaLances l;
    l.n = 0;
    gera_lances(p, l, false);
    int n = 0;
    for (int i = 0; i < l.n; i++) {
        const unsigned m = l.lances[i];
        if (lance_tipo(m) == LANCE_ROQUE || lance_tipo(m) == LANCE_EP) continue;
        if (lance_tipo(m) == LANCE_PROMOCAO) {
            // Count the promotion once: only the first promotion piece of a from-to pair.
            bool repetido = false;
            for (int j = 0; j < i; j++)
                if (lance_tipo(l.lances[j]) == LANCE_PROMOCAO && lance_de(l.lances[j]) == lance_de(m) &&
                    lance_para(l.lances[j]) == lance_para(m))
                    repetido = true;
            if (repetido) continue;
        }
        Posicao q;
        executa_lance(p, q, m);
        if (lance_legal(q)) n++;
    }
    return n;
}

std::string troca_vez(const std::string& fen) {
    std::istringstream in(fen);
    std::string placa, vez, roque, ep, resto;
    in >> placa >> vez >> roque >> ep;
    std::getline(in, resto);
    return placa + (vez == "w" ? " b " : " w ") + roque + " -" + resto;
}

bool xeque_de_peca_longa(const Posicao& p) {
    const int o = 1 - p.vez;
    Posicao sem = p;
    sem.bb[6 * o + PEAO] = sem.bb[6 * o + CAVALO] = 0;
    return p.em_xeque() && sem.em_xeque();
}

// The move count plus the safe king moves equals the legal move count whenever no slider checks
// the king (a slider's ray beyond the king is the one square the attack map cannot see).
TEST(Kelto, MobilidadeIgualAosLancesLegais) {
    OpcoesPadrao op;
    int comparados = 0;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        for (bool troca : {false, true}) {
            const std::string fen = troca ? troca_vez(POSICOES_VARIADAS[i]) : POSICOES_VARIADAS[i];
            const Posicao p = pos_de(fen);
            const Posicao outro = pos_de(troca_vez(fen));
            if (outro.em_xeque()) continue;  // the side not to move would have to be in check
            MedidasSH m;
            avalia_kelto(p, &m);
            EXPECT_EQ(sh_lances(p, p.vez), lances_legais(p)) << fen;
            if (xeque_de_peca_longa(p)) continue;
            EXPECT_EQ(int(m.mobilidade[p.vez]), lances_legais(p)) << fen;
            comparados++;
        }
    }
    EXPECT_GT(comparados, 80);
}

struct CasoMedida {
    const char* fen;
    int mob_brancas, mob_pretas;
};

TEST(Kelto, MobilidadeComCravadasEXeques) {
    OpcoesPadrao op;
    const CasoMedida casos[] = {
        // Rooks pinned on the e-file: each moves along its ray only, capture included (5 + 4 king moves).
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", 9, 9},
        // A pinned knight has no move.
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 4, 16},
        // Double check: no piece moves; the king's safe squares e2, f2 and f1 (f1 lies behind the
        // king on the checking rank, which the attack map does not see).
        {"4k3/8/8/1N5B/8/5n2/8/r3K3 w - - 0 1", 3, 23},
        // Black is in check but not to move: its knight is not limited to the evasion squares.
        {"1n2k3/8/8/8/8/8/8/4RK2 w - - 0 1", 15, 7},
    };
    for (const CasoMedida& c : casos) {
        for (bool shashin : {true, false}) {
            SHASHIN = shashin;
            MedidasSH m;
            avalia_kelto(pos_de(c.fen), &m);
            EXPECT_EQ(m.mobilidade[BRANCAS], float(c.mob_brancas)) << c.fen;
            EXPECT_EQ(m.mobilidade[PRETAS], float(c.mob_pretas)) << c.fen;
        }
    }
    // With the Shashin layer on, pins are gathered even when the option for them is off.
    SHASHIN = true;
    SH_WMOB = SH_WREI = SH_RAZAO = 0;
    const Posicao p = pos_de("7k/4r3/8/8/8/8/4R3/4K3 w - - 0 1");
    const int com = avalia_kelto(p);
    MOB_LEGAL = false;
    EXPECT_EQ(avalia_kelto(p), com);
}

TEST(Kelto, MedidasNaoDependemDasOpcoesShashin) {
    OpcoesPadrao op;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        const Posicao p = pos_de(POSICOES_VARIADAS[i]);
        MedidasSH a, b;
        repoe_opcoes();
        avalia_kelto(p, &a);
        SHASHIN = false;
        SH_RAZAO = 0;
        AVAL_LOG = false;
        avalia_kelto(p, &b);
        for (int c = 0; c < 2; c++) {
            EXPECT_EQ(a.mobilidade[c], b.mobilidade[c]);
            EXPECT_EQ(a.seguranca_rei[c], b.seguranca_rei[c]);
            EXPECT_EQ(a.material_banda[c], b.material_banda[c]);
            EXPECT_EQ(a.ataque[c], b.ataque[c]);
            EXPECT_EQ(a.defesa[c], b.defesa[c]);
            EXPECT_EQ(a.espaco[c], b.espaco[c]);
        }
    }
}

TEST(Kelto, MedidasDaPosicaoInicial) {
    OpcoesPadrao op;
    MedidasSH m;
    avalia_kelto(pos_de("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), &m);
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(m.mobilidade[c], 20.0f);
        // Zone squares covered 5, shield pawns 3, no free king square: (5 + 3 + 0 + 3) / 3.
        EXPECT_EQ(m.seguranca_rei[c], 11.0f / 3.0f);
        EXPECT_EQ(m.material_banda[c], 1.0f);
        EXPECT_EQ(m.ataque[c], 0.0f);
        EXPECT_EQ(m.defesa[c], 20.0f);
        EXPECT_EQ(m.espaco[c], 10.0f);
    }
}

// The attack, defence and space counts, piece by piece as they are defined: pawns 1, minor
// pieces 3, rooks 5, queens 9 for each attacked piece, and the attacked empty squares of the
// enemy half and the centre.
TEST(Kelto, MedidasDeEstiloPecaAPeca) {
    OpcoesPadrao op;
    auto valor = [](u64 x, const u64* b) {
        return popcount(x & b[PEAO]) + 3 * popcount(x & (b[CAVALO] | b[BISPO])) + 5 * popcount(x & b[TORRE]) +
               9 * popcount(x & b[DAMA]);
    };
    const char* const fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        // Pinned pawns on both sides.
        "4k3/4r3/8/1b6/8/3P4/4P3/4K2B w - - 0 1",
        // Crowded boards: more attack sets than the shortcut takes, and squares attacked by many.
        "QQQQ4/QQQQ4/QQ6/8/8/5k2/8/K7 w - - 0 1",
        "7k/2N1N3/1N3N2/3q4/1N3N2/2N1N3/8/4K3 w - - 0 1",
        "qqqqqqqk/nnnnnnnn/8/8/8/8/NNNNNNNN/QQQQQQQK w - - 0 1",
    };
    for (const char* fen : fens) {
        const Posicao p = pos_de(fen);
        MedidasSH m;
        avalia_kelto(p, &m);
        const u64 occ = p.ocupacao[0] | p.ocupacao[1];
        for (int c = 0; c < 2; c++) {
            const u64* B = p.bb + 6 * c;
            const u64* E = p.bb + 6 * (c ^ 1);
            const u64 alvo = ((c == BRANCAS ? 0xFFFFFFFF00000000ULL : 0x00000000FFFFFFFFULL) | 0x00003C3C3C3C0000ULL) & ~occ;
            int atq = 0, def = 0, esp = 0;
            for (int s = 0; s < 64; s++) {
                u64 A = 0;
                if (B[PEAO] & bit(s)) A = ataques_peao[c][s];
                if (B[CAVALO] & bit(s)) A = ataques_cavalo[s];
                if (B[BISPO] & bit(s)) A = ataques_bispo(s, occ);
                if (B[TORRE] & bit(s)) A = ataques_torre(s, occ);
                if (B[DAMA] & bit(s)) A = ataques_dama(s, occ);
                atq += valor(A, E);
                def += valor(A, B);
                esp += popcount(A & alvo);
            }
            EXPECT_EQ(m.ataque[c], float(atq)) << fen << " colour " << c;
            EXPECT_EQ(m.defesa[c], float(def)) << fen << " colour " << c;
            EXPECT_EQ(m.espaco[c], float(esp)) << fen << " colour " << c;
        }
    }
}

// Differences between Shashin on and off isolate the Shashin terms.
TEST(Kelto, TermosShashinLimitados) {
    OpcoesPadrao op;
    int max_mob = 0, max_rei = 0, max_estilo = 0, max_lances = 0;
    for (int i = 0; i < N_POSICOES_VARIADAS; i++) {
        const Posicao p = pos_de(POSICOES_VARIADAS[i]);
        auto valor = [&p](bool shashin, int wmob, int wrei, int razao, int lances) {
            repoe_opcoes();
            SHASHIN = shashin;
            SH_WMOB = wmob;
            SH_WREI = wrei;
            SH_RAZAO = razao;
            MOB_LANCES = lances;
            SH_S = 0.9f;
            SH_COR = p.vez;
            return avalia_kelto(p);
        };
        const int base = valor(false, 0, 0, 0, 0);
        const int mob = valor(true, 100000, 0, 0, 0) - base;
        const int rei = valor(true, 0, 100000, 0, 0) - base;
        const int est = valor(true, 100, 0, 100, 0) - valor(true, 100, 0, 0, 0);
        const int lan = valor(false, 0, 0, 0, 100000) - base;
        EXPECT_LE(std::abs(mob), 100) << POSICOES_VARIADAS[i];
        EXPECT_LE(std::abs(rei), 100) << POSICOES_VARIADAS[i];
        EXPECT_LE(std::abs(est), 50) << POSICOES_VARIADAS[i];
        EXPECT_LE(std::abs(lan), 150) << POSICOES_VARIADAS[i];
        max_mob = std::max(max_mob, std::abs(mob));
        max_rei = std::max(max_rei, std::abs(rei));
        max_estilo = std::max(max_estilo, std::abs(est));
        max_lances = std::max(max_lances, std::abs(lan));
    }
    EXPECT_EQ(max_mob, 100);
    EXPECT_EQ(max_rei, 100);
    EXPECT_EQ(max_estilo, 50);
    EXPECT_EQ(max_lances, 150);
}

TEST(Kelto, TermoDoReiNuloNoFinalDePeoes) {
    OpcoesPadrao op;
    auto diferenca = [](const char* fen) {
        const Posicao p = pos_de(fen);
        repoe_opcoes();
        SH_WMOB = 0;
        SH_RAZAO = 0;
        SH_WREI = 100;
        const int com = avalia_kelto(p);
        SHASHIN = false;
        return com - avalia_kelto(p);
    };
    // Phase 0: the king-safety measures differ, but the term is weighted by the phase.
    EXPECT_EQ(diferenca("8/5k2/4pp2/8/3PP3/8/3K4/8 w - - 0 1"), 0);
    EXPECT_EQ(diferenca("6k1/8/8/2p5/8/8/PPP5/1K6 b - - 0 1"), 0);
    EXPECT_NE(diferenca("r5k1/5ppp/8/8/8/5N2/1B3PPP/3Q2K1 w - - 0 1"), 0);
}

TEST(Kelto, EstiloDependeDaRaiz) {
    OpcoesPadrao op;
    const Posicao p = pos_de("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    SH_RAZAO = 100;
    SH_COR = BRANCAS;
    SH_S = 1.0f;
    const int tal = avalia_kelto(p);
    SH_S = -1.0f;
    const int petrosian = avalia_kelto(p);
    SH_COR = PRETAS;
    const int pretas = avalia_kelto(p);
    EXPECT_NE(tal, petrosian);
    EXPECT_NE(petrosian, pretas);
    // Without the style term the root does not matter.
    SH_RAZAO = 0;
    const int a = avalia_kelto(p);
    SH_COR = BRANCAS;
    SH_S = 0.3f;
    EXPECT_EQ(avalia_kelto(p), a);
}

TEST(Kelto, ValoresAbsurdosDasOpcoesSaturam) {
    OpcoesPadrao op;
    // An unclamped style value far outside its range: the material ratio term alone is beyond
    // the 32-bit range, and the result saturates below the mate range instead of wrapping round.
    QuarnEval::MQ = 2e9f;
    const char* fen = "rnbqkbnr/pppppppp/8/8/8/4Q3/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    EXPECT_EQ(avalia_kelto(pos_de(fen)), AVAL_MAXIMA);
    EXPECT_EQ(avalia_kelto(pos_de(espelha_fen(fen))), AVAL_MAXIMA);
    // The mobility factor: a rook with 10 safe squares against a bare king, in integer mode.
    QuarnEval::MQ = 5.0f;
    QuarnEval::MOB = 2e9f;
    modo_inteiro();
    const char* torre = "7k/8/8/8/8/8/8/R3K3 w - - 0 1";
    EXPECT_EQ(avalia_kelto(pos_de(torre)), AVAL_MAXIMA);
    EXPECT_EQ(avalia_kelto(pos_de(espelha_fen(torre))), AVAL_MAXIMA);
}

}  // namespace
