#include <algorithm>
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/kelto.h"
#include <cmath>
#include <cstdint>
#include "board/ataques.h"
#include "eval/avaliacao.h"
#include "eval/converte.h"
#include "eval/ln_rapido.h"
#include "eval/shashin.h"
#include "quarn/estilo.h"

const char* const NOME_GRUPO[N_GRUPOS] = {
    "tabelas", "passados", "protegidos", "isolados", "dobrados", "mobilidade", "torres col.", "escudo rei",
    "ataque rei", "par bispos", "ilhas", "conectados", "postos avanc.", "torre 7a", "torres dobr.", "dama-torre"};

bool MOB_SEGURA = true;
bool MOB_LEGAL = true;
bool EV_CONECT = true;
bool EV_POSTOS = true;
bool EV_TORRE7 = true;
bool EV_DAMA_TORRE = true;
bool EV_PAR_REGRA = true;
bool EV_ILHAS = true;
bool EV_TORRES_DOBR = true;
bool SHASHIN = true;
bool SH_SEGURA = true;
bool SH_REI_ANTIGO = true;
int MOB_LANCES = 0;
int SH_WMOB = 50;
int SH_WREI = 50;
int SH_RAZAO = 1;

namespace {

constexpr u64 COLUNA_A = 0x0101010101010101ULL;
constexpr u64 COLUNA_H = COLUNA_A << 7;
constexpr u64 METADE_PRETA = 0xFFFFFFFF00000000ULL;   // enemy half for White
constexpr u64 METADE_BRANCA = 0x00000000FFFFFFFFULL;  // enemy half for Black
constexpr u64 CENTRO = 0x00003C3C3C3C0000ULL;

enum {
    G_TABELAS, G_PASSADOS, G_PROTEGIDOS, G_ISOLADOS, G_DOBRADOS, G_MOBILIDADE, G_TORRES_COL, G_ESCUDO,
    G_ATAQUE_REI, G_PAR_BISPOS, G_ILHAS, G_CONECTADOS, G_POSTOS, G_TORRE7, G_TORRES_DOBR, G_DAMA_TORRE
};

// Pawns 1, minor pieces 3, rooks 5, queens 9 (kings do not count).
inline int valor_estilo(u64 x, const u64* b) {
    return popcount(x & b[PEAO]) + 3 * popcount(x & (b[CAVALO] | b[BISPO])) + 5 * popcount(x & b[TORRE]) +
           9 * popcount(x & b[DAMA]);
}

// Material of the three files around a king, with the 10.1 that keeps ratios finite.
inline float banda(const u64* b, u64 mascara) {
    int v = 10 * popcount(b[PEAO] & mascara) + 32 * popcount(b[CAVALO] & mascara) +
            33 * popcount(b[BISPO] & mascara) + 50 * popcount(b[TORRE] & mascara) + 90 * popcount(b[DAMA] & mascara);
    return float(v) + 10.1f;
}

inline int material_ln(const u64* b) {
    return 10 * popcount(b[PEAO]) + 32 * popcount(b[CAVALO]) + 33 * popcount(b[BISPO]) + 50 * popcount(b[TORRE]) +
           90 * popcount(b[DAMA]) + 110 * popcount(b[REI]);
}

inline int distancia_centro(int s) {
    int f = s & 7, r = s >> 3;
    int df = 3 - f > f - 4 ? 3 - f : f - 4;
    int dr = 3 - r > r - 4 ? 3 - r : r - 4;
    return df + dr;
}

inline float limita(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Everything one call needs to book amounts; lives on the caller's stack.
struct Contas {
    std::int64_t mg[2] = {0, 0}, eg[2] = {0, 0};
    float gmg[2][N_GRUPOS];
    float geg[2][N_GRUPOS];
    bool log;

    // Positive amount of a group.
    inline void soma(int c, int g, float a, float b) {
        if (log) {
            gmg[c][g] += a;
            geg[c][g] += b;
        } else {
            mg[c] += std::int64_t(a);
            eg[c] += std::int64_t(b);
        }
    }
    // Penalty: subtracted in integer mode, booked positive in its group in log mode.
    inline void penaliza(int c, int g, int a, int b) {
        if (log) {
            gmg[c][g] += float(a);
            geg[c][g] += float(b);
        } else {
            mg[c] -= a;
            eg[c] -= b;
        }
    }
};

}  // namespace

int avalia_kelto(const Posicao& pos, MedidasSH* medidas) {
    const bool medindo = MOB_LANCES > 0 || SHASHIN || medidas != nullptr;
    const bool estilo = medidas != nullptr || (SHASHIN && SH_RAZAO > 0);
    const bool razoes = SHASHIN || medidas != nullptr;
    const bool segura = MOB_SEGURA && (!SHASHIN || SH_SEGURA);
    const bool rei_antigo = !SHASHIN || SH_REI_ANTIGO;
    const bool cravadas_on = MOB_LEGAL || medindo;

    const float M = 0.2f * QuarnEval::MOB;
    const float K = 0.75f * (QuarnEval::agres + QuarnEval::agresprxrei);
    const float M4 = 4.0f * M, M5 = 5.0f * M;
    // Constant parts of the safe mobility, booked in the integer sums in log mode.
    const std::int64_t c16 = trunca(16.0f * M), c30 = trunca(30.0f * M);
    const std::int64_t c14 = trunca(14.0f * M), c28 = trunca(28.0f * M);

    const int p = fase(pos);
    const u64 occ = pos.ocupacao[BRANCAS] | pos.ocupacao[PRETAS];
    const u64 pb = pos.bb[PEAO], pp = pos.bb[6 + PEAO];
    const u64 ataque_peoes[2] = {((pb << 7) & ~COLUNA_H) | ((pb << 9) & ~COLUNA_A),
                                 ((pp >> 9) & ~COLUNA_H) | ((pp >> 7) & ~COLUNA_A)};

    Contas ct;
    ct.log = AVAL_LOG;
    if (ct.log) {
        for (int c = 0; c < 2; c++)
            for (int g = 0; g < N_GRUPOS; g++) ct.gmg[c][g] = ct.geg[c][g] = 0.0f;
    }

    // Per-colour results kept for the measures.
    u64 mapa[2] = {0, 0};
    int n_lances[2] = {0, 0};
    int escudo[2] = {0, 0};
    int total_ataque[2] = {0, 0};
    int atq_est[2] = {0, 0}, def_est[2] = {0, 0}, esp_est[2] = {0, 0};

    u64 raio[64];  // allowed ray of each pinned piece; read only for squares in `cravadas`

    // One body per colour, so that the colour and its directions are constants.
    auto lado = [&]<int c>() {
        constexpr int o = c ^ 1;
        const u64* B = pos.bb + 6 * c;
        const u64* E = pos.bb + 6 * o;
        const u64 proprias = pos.ocupacao[c], inimigas = pos.ocupacao[o];
        const int k = lsb(B[REI]);
        const u64 seguras = ~proprias & ~ataque_peoes[o];
        const u64 metade = c == BRANCAS ? METADE_PRETA : METADE_BRANCA;
        const u64 espaco_alvo = (metade | CENTRO) & ~occ;

        u64 cravadas = 0;
        u64 evasao = ~u64(0);
        if (cravadas_on) {
            u64 pregos = (ataques_torre(k, 0) & (E[TORRE] | E[DAMA])) | (ataques_bispo(k, 0) & (E[BISPO] | E[DAMA]));
            while (pregos) {
                const int sq = pop_lsb(pregos);
                const u64 meio = entre[k][sq] & occ;
                if (meio && !(meio & (meio - 1)) && (meio & proprias)) {
                    cravadas |= meio;
                    raio[lsb(meio)] = entre[k][sq] | bit(sq);
                }
            }
            if (pos.vez == c) {
                const u64 xeques = (ataques_torre(k, occ) & (E[TORRE] | E[DAMA])) |
                                   (ataques_bispo(k, occ) & (E[BISPO] | E[DAMA])) |
                                   (ataques_cavalo[k] & E[CAVALO]) | (ataques_peao[c][k] & E[PEAO]);
                if (xeques) {
                    if (xeques & (xeques - 1))
                        evasao = 0;
                    else
                        evasao = xeques | entre[k][lsb(xeques)];
                }
            }
        }
        // Squares a piece on s may use: evasion mask, narrowed to the pin ray when pinned.
        auto permitidas = [&](int s) { return (cravadas & bit(s)) ? evasao & raio[s] : evasao; };

        const u64 Z = zona_rei[lsb(E[REI])];
        int atacantes = 0, unidades = 0;

        // Pawns.
        for (u64 x = B[PEAO]; x;) {
            const int s = pop_lsb(x);
            const int t = entrada_tabela(c, s);
            const int f = s & 7;
            const int rr = c == BRANCAS ? s >> 3 : 7 - (s >> 3);
            ct.mg[c] += 100;
            ct.eg[c] += 100;
            ct.soma(c, G_TABELAS, float(T_PEAO[t]), float(T_PEAO_FINAL[t]));
            if (!(frente_passado[c][s] & E[PEAO]))
                ct.soma(c, G_PASSADOS, float(PASSADO_MG[rr]), float(PASSADO_EG[rr]));
            if (ataques_peao[o][s] & B[PEAO]) ct.soma(c, G_PROTEGIDOS, 10.0f, 12.0f);
            if (!(colunas_vizinhas[f] & B[PEAO])) ct.penaliza(c, G_ISOLADOS, 12, 15);
            const u64 col = coluna_bb[f] & B[PEAO];
            if (col & (col - 1)) ct.penaliza(c, G_DOBRADOS, 6, 12);
            if (EV_CONECT) {
                u64 lado = 0;
                if (f > 0) lado |= bit(s - 1);
                if (f < 7) lado |= bit(s + 1);
                if (lado & B[PEAO]) ct.soma(c, G_CONECTADOS, float(2 * rr + 3), float(3 * rr + 4));
            }
            if (medindo) {
                const u64 A = ataques_peao[c][s];
                mapa[c] |= A;
                u64 alvos = A & inimigas;
                const int frente = c == BRANCAS ? s + 8 : s - 8;
                if (frente >= 0 && frente < 64 && !(occ & bit(frente))) {
                    alvos |= bit(frente);
                    const int segunda = c == BRANCAS ? 1 : 6;
                    const int duas = c == BRANCAS ? s + 16 : s - 16;
                    if ((s >> 3) == segunda && !(occ & bit(duas))) alvos |= bit(duas);
                }
                n_lances[c] += popcount(alvos & permitidas(s));
                if (estilo) {
                    if (A & inimigas) atq_est[c] += valor_estilo(A, E);
                    if (A & proprias) def_est[c] += valor_estilo(A, B);
                    esp_est[c] += popcount(A & espaco_alvo);
                }
            }
        }

        // Knights, bishops, rooks and queens share the mobility, measures and king-attack steps.
        auto comum = [&](int s, u64 A, int peso_ataque) {
            if (A & Z) {
                atacantes++;
                unidades += peso_ataque * popcount(A & Z);
            }
            if (medindo) {
                mapa[c] |= A;
                n_lances[c] += popcount(A & ~proprias & permitidas(s));
                if (estilo) {
                    if (A & inimigas) atq_est[c] += valor_estilo(A, E);
                    if (A & proprias) def_est[c] += valor_estilo(A, B);
                    esp_est[c] += popcount(A & espaco_alvo);
                }
            }
        };
        auto posto = [&](int s, int rr, int f) {
            return EV_POSTOS && rr >= 3 && rr <= 5 && (ataques_peao[o][s] & B[PEAO]) &&
                   !(frente_passado[c][s] & colunas_vizinhas[f] & E[PEAO]);
        };

        for (u64 x = B[CAVALO]; x;) {
            const int s = pop_lsb(x);
            const int t = entrada_tabela(c, s);
            const int f = s & 7, rr = c == BRANCAS ? s >> 3 : 7 - (s >> 3);
            const u64 A = ataques_cavalo[s];
            ct.mg[c] += 320;
            ct.eg[c] += 320;
            ct.soma(c, G_TABELAS, float(T_CAVALO[t]), float(T_CAVALO[t]));
            if (segura) {
                const int n = popcount(A & seguras & permitidas(s));
                if (ct.log) {
                    ct.mg[c] -= c16;
                    ct.eg[c] -= c16;
                    const float v = float(n) * M4;
                    ct.gmg[c][G_MOBILIDADE] += v;
                    ct.geg[c][G_MOBILIDADE] += v;
                } else {
                    const std::int64_t v = trunca(float(n - 4) * M4);
                    ct.mg[c] += v;
                    ct.eg[c] += v;
                }
            }
            if (posto(s, rr, f)) ct.soma(c, G_POSTOS, 20.0f, 10.0f);
            comum(s, A, 2);
        }

        for (u64 x = B[BISPO]; x;) {
            const int s = pop_lsb(x);
            const int t = entrada_tabela(c, s);
            const int f = s & 7, rr = c == BRANCAS ? s >> 3 : 7 - (s >> 3);
            const u64 A = ataques_bispo(s, occ);
            ct.mg[c] += 330;
            ct.eg[c] += 330;
            ct.soma(c, G_TABELAS, float(T_BISPO[t]), float(T_BISPO[t]));
            if (segura) {
                const int n = popcount(A & seguras & permitidas(s));
                if (ct.log) {
                    ct.mg[c] -= c30;
                    ct.eg[c] -= c30;
                    const float v = float(n) * M5;
                    ct.gmg[c][G_MOBILIDADE] += v;
                    ct.geg[c][G_MOBILIDADE] += v;
                } else {
                    const std::int64_t v = trunca(float(n - 6) * M5);
                    ct.mg[c] += v;
                    ct.eg[c] += v;
                }
            }
            if (posto(s, rr, f)) ct.soma(c, G_POSTOS, 10.0f, 5.0f);
            comum(s, A, 2);
        }

        const int setima = c == BRANCAS ? 6 : 1;
        const u64 fila7 = u64(0xFF) << (8 * setima);
        const u64 fila8 = u64(0xFF) << (c == BRANCAS ? 56 : 0);
        for (u64 x = B[TORRE]; x;) {
            const int s = pop_lsb(x);
            const int t = entrada_tabela(c, s);
            const int f = s & 7;
            const u64 A = ataques_torre(s, occ);
            ct.mg[c] += 500;
            ct.eg[c] += 500;
            ct.soma(c, G_TABELAS, float(T_TORRE[t]), float(T_TORRE[t]));
            if (segura) {
                const int n = popcount(A & seguras & permitidas(s));
                if (ct.log) {
                    ct.mg[c] -= c14;
                    ct.eg[c] -= c28;
                    ct.gmg[c][G_MOBILIDADE] += float(2 * n) * M;
                    ct.geg[c][G_MOBILIDADE] += float(4 * n) * M;
                } else {
                    ct.mg[c] += trunca(float(n - 7) * M * 2.0f);
                    ct.eg[c] += trunca(float(n - 7) * M * 4.0f);
                }
            }
            if (!(coluna_bb[f] & B[PEAO])) {
                if (!(coluna_bb[f] & E[PEAO]))
                    ct.soma(c, G_TORRES_COL, 20.0f, 10.0f);
                else
                    ct.soma(c, G_TORRES_COL, 10.0f, 5.0f);
            }
            if (EV_TORRE7 && (s >> 3) == setima && ((E[REI] & fila8) || (E[PEAO] & fila7)))
                ct.soma(c, G_TORRE7, 20.0f, 30.0f);
            if (EV_DAMA_TORRE && (A & B[DAMA])) ct.soma(c, G_DAMA_TORRE, 6.0f, 4.0f);
            comum(s, A, 3);
        }

        for (u64 x = B[DAMA]; x;) {
            const int s = pop_lsb(x);
            const int t = entrada_tabela(c, s);
            const u64 A = ataques_torre(s, occ) | ataques_bispo(s, occ);
            ct.mg[c] += 900;
            ct.eg[c] += 900;
            ct.soma(c, G_TABELAS, float(T_DAMA[t]), float(T_DAMA[t]));
            if (segura) {
                const int n = popcount(A & seguras & permitidas(s));
                if (ct.log) {
                    ct.mg[c] -= c14;
                    ct.eg[c] -= c28;
                    ct.gmg[c][G_MOBILIDADE] += float(n) * M;
                    ct.geg[c][G_MOBILIDADE] += float(2 * n) * M;
                } else {
                    ct.mg[c] += trunca(float(n - 14) * M);
                    ct.eg[c] += trunca(float(n - 14) * M * 2.0f);
                }
            }
            comum(s, A, 4);
        }

        {
            const int t = entrada_tabela(c, k);
            ct.soma(c, G_TABELAS, float(T_REI[t]), float(T_REI_FINAL[t]));
            const u64 zona = zona_rei[k];
            const u64 avancada = c == BRANCAS ? zona << 8 : zona >> 8;
            escudo[c] = popcount(B[PEAO] & (zona | avancada));
            if (rei_antigo) ct.soma(c, G_ESCUDO, float(6 * escudo[c]), 0.0f);
            if (medindo) mapa[c] |= ataques_rei[k];
        }

        total_ataque[c] = 2 * atacantes + unidades;
        if (atacantes > 1 && rei_antigo)
            ct.soma(c, G_ATAQUE_REI, float(trunca(float(unidades * atacantes) * K)), 0.0f);

        if (popcount(B[BISPO]) >= 2) {
            if (EV_PAR_REGRA && E[BISPO])
                ct.soma(c, G_PAR_BISPOS, 15.0f, 25.0f);
            else
                ct.soma(c, G_PAR_BISPOS, 30.0f, 50.0f);
        }

        if (EV_ILHAS && B[PEAO]) {
            u64 x = B[PEAO];
            x |= x >> 32;
            x |= x >> 16;
            x |= x >> 8;
            const unsigned m = unsigned(x & 0xFF);
            const int ilhas = popcount(u64(m & ~(m << 1)));
            if (ilhas > 1) ct.penaliza(c, G_ILHAS, 8 * (ilhas - 1), 12 * (ilhas - 1));
        }

        if (EV_TORRES_DOBR && popcount(B[TORRE]) >= 2) {
            u64 x = B[TORRE];
            const int r1 = pop_lsb(x);
            const int r2 = lsb(x);
            if ((r1 & 7) == (r2 & 7) && !(coluna_bb[r1 & 7] & B[PEAO]) && !(entre[r1][r2] & occ))
                ct.soma(c, G_TORRES_DOBR, 15.0f, 10.0f);
        }
    };
    lado.template operator()<BRANCAS>();
    lado.template operator()<PRETAS>();

    // Taper.
    std::int64_t score = (p * (ct.mg[0] - ct.mg[1]) + (24 - p) * (ct.eg[0] - ct.eg[1])) / 24;

    // Log groups.
    if (ct.log) score += arredonda(combina_grupos(p, ct.gmg, ct.geg));

    // Measures and Shashin terms.
    if (medindo) {
        int q[2], mob[2];
        int rei[2] = {lsb(pos.bb[REI]), lsb(pos.bb[6 + REI])};
        for (int c = 0; c < 2; c++) {
            q[c] = popcount(ataques_rei[rei[c]] & ~pos.ocupacao[c] & ~mapa[c ^ 1]);
            mob[c] = n_lances[c] + q[c];
        }
        const float mW = float(mob[0]) + 3.0f, mB = float(mob[1]) + 3.0f;
        if (razoes) {
            float num[2], den[2], bnum[2], bden[2];
            for (int c = 0; c < 2; c++) {
                const int o = c ^ 1, k = rei[c];
                num[c] = float(popcount(zona_rei[k] & ~bit(k) & mapa[c]) + escudo[c] + q[c] + 3);
                den[c] = float(popcount(zona_rei[k] & mapa[o]) + 3 + total_ataque[o]);
                const u64 tres = coluna_bb[k & 7] | colunas_vizinhas[k & 7];
                bnum[c] = banda(pos.bb + 6 * c, tres);
                bden[c] = banda(pos.bb + 6 * o, tres);
            }
            const float seg[2] = {num[0] / den[0], num[1] / den[1]};
            const float bnd[2] = {bnum[0] / bden[0], bnum[1] / bden[1]};
            if (medidas) {
                for (int c = 0; c < 2; c++) {
                    medidas->mobilidade[c] = float(mob[c]);
                    medidas->seguranca_rei[c] = seg[c];
                    medidas->material_banda[c] = bnd[c];
                    medidas->ataque[c] = float(atq_est[c]);
                    medidas->defesa[c] = float(def_est[c]);
                    medidas->espaco[c] = float(esp_est[c]);
                }
            }
            if (SHASHIN) {
                float m;
                if (LOG_FORMA == 0)
                    m = float(SH_WMOB) * (ln_r(mW) - ln_r(mB));
                else
                    m = razao_r(mW, mB) * 0.01f * float(SH_WMOB) * float(RATIO_PESO);
                m = limita(m, -100.0f, 100.0f);
                float x;
                if (LOG_FORMA == 0)
                    x = (ln_r(num[0]) - ln_r(den[0])) - (ln_r(num[1]) - ln_r(den[1])) +
                        0.5f * ((ln_r(bnum[0]) - ln_r(bden[0])) - (ln_r(bnum[1]) - ln_r(bden[1])));
                else
                    x = 0.01f * float(RATIO_PESO) * (razao_r(seg[0], seg[1]) + 0.5f * razao_r(bnd[0], bnd[1]));
                const float y = x * float(p) * float(SH_WREI);
                float kt;
                if (y > 2400.0f) {
                    kt = 100.0f;
                } else {
                    kt = y / 24.0f;
                    if (kt < -100.0f) kt = -100.0f;
                }
                score += arredonda(m + kt);

                if (SH_RAZAO > 0) {
                    const int c = SH_COR;
                    const float S = SH_S;
                    const float tot = float(esp_est[c]) + 3.0f + float(atq_est[c]) + float(def_est[c]);
                    const float a = float(atq_est[c]) / tot - 0.333f;
                    const float d = float(def_est[c]) / tot - 0.333f;
                    const float e = float(esp_est[c]) / tot - 0.333f;
                    const float v = S >= 0.0f ? (1.0f - S) * e + S * a : (1.0f + S) * e - S * d;
                    const float xs = float(SH_RAZAO) * float(SH_WMOB) * v;
                    std::int64_t termo;
                    if (xs > 1666.6667f) {
                        termo = 50;
                    } else {
                        float z = 0.03f * xs;
                        if (z < -50.0f) z = -50.0f;
                        termo = arredonda(z);
                    }
                    score += c == PRETAS ? -termo : termo;
                }
            }
        }
        if (!SHASHIN && MOB_LANCES > 0) {
            const float d = LOG_FORMA == 0 ? ln_r(mW) - ln_r(mB) : razao_r(mW, mB) * float(RATIO_PESO) * 0.01f;
            const float termo = limita(M * float(MOB_LANCES) * d, -150.0f, 150.0f);
            score += arredonda(termo);
        }
    }

    // Positional relevance.
    if (QuarnEval::PM != 5.0f) {
        const u64* b = pos.bb;
        const int mat = 100 * (popcount(b[PEAO]) - popcount(b[6 + PEAO])) +
                        320 * (popcount(b[CAVALO]) - popcount(b[6 + CAVALO])) +
                        330 * (popcount(b[BISPO]) - popcount(b[6 + BISPO])) +
                        500 * (popcount(b[TORRE]) - popcount(b[6 + TORRE])) +
                        900 * (popcount(b[DAMA]) - popcount(b[6 + DAMA]));
        score = mat + trunca((0.08f * QuarnEval::PM + 0.6f) * float(score - mat));
    }

    // Material ratio.
    {
        const float W = float(material_ln(pos.bb)), Bm = float(material_ln(pos.bb + 6));
        score += arredonda(10.0f * QuarnEval::MQ * (ln_r(W) - ln_r(Bm)));
    }

    // Mop-up: drive the bare king to a corner and bring the kings together.
    {
        const int kb = lsb(pos.bb[REI]), kp = lsb(pos.bb[6 + REI]);
        const int df = (kb & 7) - (kp & 7), dr = (kb >> 3) - (kp >> 3);
        const int d = (df < 0 ? -df : df) + (dr < 0 ? -dr : dr);
        const u64 pecas_b = pos.bb[CAVALO] | pos.bb[BISPO] | pos.bb[TORRE] | pos.bb[DAMA];
        const u64 pecas_p = pos.bb[6 + CAVALO] | pos.bb[6 + BISPO] | pos.bb[6 + TORRE] | pos.bb[6 + DAMA];
        if (pos.ocupacao[PRETAS] == pos.bb[6 + REI] && pecas_b)
            score += 5 * (14 - d) + 10 * distancia_centro(kp);
        else if (pos.ocupacao[BRANCAS] == pos.bb[REI] && pecas_p)
            score -= 5 * (14 - d) + 10 * distancia_centro(kb);
    }

    // Absurd (unclamped) option values can push the sum anywhere; a static score must
    // stay clear of the mate range, where the search would read it as a mate.
    const int r = int(std::clamp<std::int64_t>(score, -AVAL_MAXIMA, AVAL_MAXIMA));
    return pos.vez == BRANCAS ? r : -r;
}
