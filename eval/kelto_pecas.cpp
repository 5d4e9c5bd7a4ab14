// The Kelto evaluation's terms of one colour: pins and evasion, then pawns with their structure,
// knights, bishops, rooks, queens and the king, each booked in its term group.
#include <cstdint>
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/kelto_termos.h"
#include "board/ataques.h"
#include "eval/avaliacao.h"
#include "eval/converte.h"

namespace {

constexpr u64 METADE_PRETA = 0xFFFFFFFF00000000ULL;   // enemy half for White
constexpr u64 METADE_BRANCA = 0x00000000FFFFFFFFULL;  // enemy half for Black
constexpr u64 CENTRO = 0x00003C3C3C3C0000ULL;

enum {
    G_TABELAS, G_PASSADOS, G_PROTEGIDOS, G_ISOLADOS, G_DOBRADOS, G_MOBILIDADE, G_TORRES_COL, G_ESCUDO,
    G_ATAQUE_REI, G_PAR_BISPOS, G_ILHAS, G_CONECTADOS, G_POSTOS, G_TORRE7, G_TORRES_DOBR, G_DAMA_TORRE
};

template <int c>
constexpr int fila_relativa(int s) {
    return c == BRANCAS ? s >> 3 : 7 - (s >> 3);
}

// Pawns 1, minor pieces 3, rooks 5, queens 9 (kings do not count).
inline int valor_estilo(u64 x, const u64* b) {
    return popcount(x & b[PEAO]) + 3 * popcount(x & (b[CAVALO] | b[BISPO])) + 5 * popcount(x & b[TORRE]) +
           9 * popcount(x & b[DAMA]);
}

// Pinned pieces with their rays, and the squares that answer a check when c is to move.
template <int c>
void cravadas_e_evasao(const Posicao& pos, CorKelto& cor) {
    const u64* E = cor.E;
    const int k = cor.k;
    const u64 occ = cor.occ;
    u64 pregos = (raios_torre[k] & (E[TORRE] | E[DAMA])) | (raios_bispo[k] & (E[BISPO] | E[DAMA]));
    while (pregos) {
        const int sq = pop_lsb(pregos);
        const u64 meio = entre[k][sq] & occ;
        if (meio && !(meio & (meio - 1)) && (meio & cor.proprias)) {
            cor.cravadas |= meio;
            cor.raio[lsb(meio)] = entre[k][sq] | bit(sq);
        }
    }
    if (pos.vez != c) return;
    const u64 xeques = (ataques_torre(k, occ) & (E[TORRE] | E[DAMA])) | (ataques_bispo(k, occ) & (E[BISPO] | E[DAMA])) |
                       (ataques_cavalo[k] & E[CAVALO]) | (ataques_peao[c][k] & E[PEAO]);
    if (xeques) {
        if (xeques & (xeques - 1))
            cor.evasao = 0;
        else
            cor.evasao = xeques | entre[k][lsb(xeques)];
    }
}

// The colour's view of the position, before its pieces are visited.
template <int c>
void prepara(const Posicao& pos, const ChavesKelto& ch, const u64 ataque_peoes[2], CorKelto& cor) {
    constexpr int o = c ^ 1;
    cor.B = pos.bb + 6 * c;
    cor.E = pos.bb + 6 * o;
    cor.proprias = pos.ocupacao[c];
    cor.inimigas = pos.ocupacao[o];
    cor.occ = pos.ocupacao[BRANCAS] | pos.ocupacao[PRETAS];
    cor.k = lsb(cor.B[REI]);
    cor.seguras = ~cor.proprias & ~ataque_peoes[o];
    const u64 metade = c == BRANCAS ? METADE_PRETA : METADE_BRANCA;
    cor.espaco_alvo = (metade | CENTRO) & ~cor.occ;
    cor.cravadas = 0;
    cor.evasao = ~u64(0);
    if (ch.cravadas) cravadas_e_evasao<c>(pos, cor);
    cor.Z = zona_rei[lsb(cor.E[REI])];
    cor.atacantes = cor.unidades = 0;
    cor.mapa = 0;
    cor.n_lances = cor.escudo = cor.total_ataque = 0;
    cor.atq_est = cor.def_est = cor.esp_est = 0;
}

// Attack, defence and space counts of the squares A that a piece or pawn attacks.
inline void conta_estilo(CorKelto& cor, u64 A) {
    if (A & cor.inimigas) cor.atq_est += valor_estilo(A, cor.E);
    if (A & cor.proprias) cor.def_est += valor_estilo(A, cor.B);
    cor.esp_est += popcount(A & cor.espaco_alvo);
}

// Structure of the pawn on s: groups "passados", "protegidos", "isolados", "dobrados" and
// "conectados".
template <int c>
void estrutura_peao(ContasKelto& ct, const CorKelto& cor, int s) {
    constexpr int o = c ^ 1;
    const u64 P = cor.B[PEAO];
    const int f = s & 7;
    const int rr = fila_relativa<c>(s);
    if (!(frente_passado[c][s] & cor.E[PEAO])) ct.soma(c, G_PASSADOS, float(PASSADO_MG[rr]), float(PASSADO_EG[rr]));
    if (ataques_peao[o][s] & P) ct.soma(c, G_PROTEGIDOS, 10.0f, 12.0f);
    if (!(colunas_vizinhas[f] & P)) ct.penaliza(c, G_ISOLADOS, 12, 15);
    const u64 col = coluna_bb[f] & P;
    if (col & (col - 1)) ct.penaliza(c, G_DOBRADOS, 6, 12);
    if (EV_CONECT) {
        u64 lado = 0;
        if (f > 0) lado |= bit(s - 1);
        if (f < 7) lado |= bit(s + 1);
        if (lado & P) ct.soma(c, G_CONECTADOS, float(2 * rr + 3), float(3 * rr + 4));
    }
}

// Pawn islands, runs of adjacent files holding own pawns: group "ilhas".
template <int c>
void ilhas_peoes(ContasKelto& ct, const CorKelto& cor) {
    if (!EV_ILHAS || !cor.B[PEAO]) return;
    u64 x = cor.B[PEAO];
    x |= x >> 32;
    x |= x >> 16;
    x |= x >> 8;
    const unsigned m = unsigned(x & 0xFF);
    const int ilhas = popcount(u64(m & ~(m << 1)));
    if (ilhas > 1) ct.penaliza(c, G_ILHAS, 8 * (ilhas - 1), 12 * (ilhas - 1));
}

// Measures of one pawn on s: its attacks, its moves (captures, one and two steps ahead), and
// the style counts. Used for pinned pawns, whose moves keep to their ray.
template <int c>
void medidas_peao(const ChavesKelto& ch, CorKelto& cor, int s) {
    const u64 A = ataques_peao[c][s];
    u64 alvos = A & cor.inimigas;
    const int frente = c == BRANCAS ? s + 8 : s - 8;
    if (frente >= 0 && frente < 64 && !(cor.occ & bit(frente))) {
        alvos |= bit(frente);
        const int segunda = c == BRANCAS ? 1 : 6;
        const int duas = c == BRANCAS ? s + 16 : s - 16;
        if ((s >> 3) == segunda && !(cor.occ & bit(duas))) alvos |= bit(duas);
    }
    cor.n_lances += popcount(alvos & cor.permitidas(s));
    if (ch.estilo) conta_estilo(cor, A);
}

// The same measures of all the pawns at once. Each capture direction is a shift, one to one
// from pawns to squares, so the popcounts of the shifted sets are the sums over the pawns.
template <int c>
void medidas_peoes(const ChavesKelto& ch, CorKelto& cor, u64 ataque) {
    constexpr u64 COL_A = 0x0101010101010101ULL, COL_H = COL_A << 7;
    constexpr u64 FILA_3 = c == BRANCAS ? 0x0000000000FF0000ULL : 0x0000FF0000000000ULL;
    const u64 P = cor.B[PEAO];
    cor.mapa |= ataque;
    for (u64 x = P & cor.cravadas; x;) medidas_peao<c>(ch, cor, pop_lsb(x));
    const u64 livres = P & ~cor.cravadas;
    const u64 esq = c == BRANCAS ? (livres << 7) & ~COL_H : (livres >> 9) & ~COL_H;
    const u64 dir = c == BRANCAS ? (livres << 9) & ~COL_A : (livres >> 7) & ~COL_A;
    const u64 vazias = ~cor.occ;
    const u64 um = (c == BRANCAS ? livres << 8 : livres >> 8) & vazias;
    const u64 dois = (c == BRANCAS ? (um & FILA_3) << 8 : (um & FILA_3) >> 8) & vazias;
    const u64 ok = cor.evasao;
    cor.n_lances += popcount(esq & cor.inimigas & ok) + popcount(dir & cor.inimigas & ok) + popcount(um & ok) +
                    popcount(dois & ok);
    if (ch.estilo) {
        cor.atq_est += valor_estilo(esq, cor.E) + valor_estilo(dir, cor.E);
        cor.def_est += valor_estilo(esq, cor.B) + valor_estilo(dir, cor.B);
        cor.esp_est += popcount(esq & cor.espaco_alvo) + popcount(dir & cor.espaco_alvo);
    }
}

// Pawns: material, tables, structure and islands.
template <int c>
void peoes(ContasKelto& ct, CorKelto& cor) {
    for (u64 x = cor.B[PEAO]; x;) {
        const int s = pop_lsb(x);
        const int t = entrada_tabela(c, s);
        ct.mg[c] += 100;
        ct.eg[c] += 100;
        ct.soma(c, G_TABELAS, float(T_PEAO[t]), float(T_PEAO_FINAL[t]));
        estrutura_peao<c>(ct, cor, s);
    }
    ilhas_peoes<c>(ct, cor);
}

// The groups of the pawn table, in its order.
constexpr int GRUPOS_PEOES[N_GRUPOS_PEOES] = {G_TABELAS, G_PASSADOS, G_PROTEGIDOS, G_ISOLADOS,
                                              G_DOBRADOS, G_ILHAS, G_CONECTADOS};

// Pawns with the pawn table. The pawns book before anything else of their colour, so the sums
// they leave are the whole of their groups (and of the tables group so far): copying them back
// gives the same floats as booking pawn by pawn.
template <int c>
void peoes_com_tabela(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor, const PeoesKelto& pe,
                      const u64 ataque_peoes[2]) {
    if (ch.medindo) medidas_peoes<c>(ch, cor, ataque_peoes[c]);
    if (const EntradaPeoes* e = pe.dado) {
        ct.mg[c] += e->mg[c];
        ct.eg[c] += e->eg[c];
        if (ct.log) {
            for (int i = 0; i < N_GRUPOS_PEOES; i++) {
                ct.gmg[c][GRUPOS_PEOES[i]] = e->gmg[c][i];
                ct.geg[c][GRUPOS_PEOES[i]] = e->geg[c][i];
            }
        }
        return;
    }
    peoes<c>(ct, cor);
    if (EntradaPeoes* e = pe.grava) {
        e->mg[c] = ct.mg[c];
        e->eg[c] = ct.eg[c];
        if (ct.log) {
            for (int i = 0; i < N_GRUPOS_PEOES; i++) {
                e->gmg[c][i] = ct.gmg[c][GRUPOS_PEOES[i]];
                e->geg[c][i] = ct.geg[c][GRUPOS_PEOES[i]];
            }
        }
    }
}

// Safe mobility (group "mobilidade" in log mode): the safe squares a piece on s reaches with
// attack set A.
inline int mobilidade(const CorKelto& cor, int s, u64 A) { return popcount(A & cor.seguras & cor.permitidas(s)); }

// Knights, bishops, rooks and queens: the attack on the enemy king zone (booked by the king
// terms) and the measures.
template <int c>
void ataque_e_medidas(const ChavesKelto& ch, CorKelto& cor, int s, u64 A, int peso_ataque) {
    if (A & cor.Z) {
        cor.atacantes++;
        cor.unidades += peso_ataque * popcount(A & cor.Z);
    }
    if (ch.medindo) {
        cor.mapa |= A;
        cor.n_lances += popcount(A & ~cor.proprias & cor.permitidas(s));
        if (ch.estilo) conta_estilo(cor, A);
    }
}

// Outpost (group "postos avanc."): a knight or bishop on its rank 4 to 6, guarded by a pawn,
// that no enemy pawn can chase away.
template <int c>
bool posto_avancado(const CorKelto& cor, int s) {
    constexpr int o = c ^ 1;
    const int rr = fila_relativa<c>(s);
    return EV_POSTOS && rr >= 3 && rr <= 5 && (ataques_peao[o][s] & cor.B[PEAO]) &&
           !(frente_passado[c][s] & colunas_vizinhas[s & 7] & cor.E[PEAO]);
}

// Knights: tables, safe mobility and outposts.
template <int c>
void cavalos(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor) {
    for (u64 x = cor.B[CAVALO]; x;) {
        const int s = pop_lsb(x);
        const int t = entrada_tabela(c, s);
        const u64 A = ataques_cavalo[s];
        ct.mg[c] += 320;
        ct.eg[c] += 320;
        ct.soma(c, G_TABELAS, float(T_CAVALO[t]), float(T_CAVALO[t]));
        if (ch.segura) {
            const int n = mobilidade(cor, s, A);
            if (ct.log) {
                ct.mg[c] -= ch.c16;
                ct.eg[c] -= ch.c16;
                const float v = float(n) * ch.M4;
                ct.gmg[c][G_MOBILIDADE] += v;
                ct.geg[c][G_MOBILIDADE] += v;
            } else {
                const std::int64_t v = trunca(float(n - 4) * ch.M4);
                ct.mg[c] += v;
                ct.eg[c] += v;
            }
        }
        if (posto_avancado<c>(cor, s)) ct.soma(c, G_POSTOS, 20.0f, 10.0f);
        ataque_e_medidas<c>(ch, cor, s, A, 2);
    }
}

// Bishops: tables, safe mobility, outposts and the pair (group "par bispos").
template <int c>
void bispos(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor) {
    for (u64 x = cor.B[BISPO]; x;) {
        const int s = pop_lsb(x);
        const int t = entrada_tabela(c, s);
        const u64 A = ataques_bispo(s, cor.occ);
        ct.mg[c] += 330;
        ct.eg[c] += 330;
        ct.soma(c, G_TABELAS, float(T_BISPO[t]), float(T_BISPO[t]));
        if (ch.segura) {
            const int n = mobilidade(cor, s, A);
            if (ct.log) {
                ct.mg[c] -= ch.c30;
                ct.eg[c] -= ch.c30;
                const float v = float(n) * ch.M5;
                ct.gmg[c][G_MOBILIDADE] += v;
                ct.geg[c][G_MOBILIDADE] += v;
            } else {
                const std::int64_t v = trunca(float(n - 6) * ch.M5);
                ct.mg[c] += v;
                ct.eg[c] += v;
            }
        }
        if (posto_avancado<c>(cor, s)) ct.soma(c, G_POSTOS, 10.0f, 5.0f);
        ataque_e_medidas<c>(ch, cor, s, A, 2);
    }
    if (popcount(cor.B[BISPO]) >= 2) {
        if (EV_PAR_REGRA && cor.E[BISPO])
            ct.soma(c, G_PAR_BISPOS, 15.0f, 25.0f);
        else
            ct.soma(c, G_PAR_BISPOS, 30.0f, 50.0f);
    }
}

// Doubled rooks (group "torres dobr."): the two rooks on the lowest squares, on one file with
// no own pawn and nothing between them.
template <int c>
void torres_dobradas(ContasKelto& ct, const CorKelto& cor) {
    if (!EV_TORRES_DOBR || popcount(cor.B[TORRE]) < 2) return;
    u64 x = cor.B[TORRE];
    const int r1 = pop_lsb(x);
    const int r2 = lsb(x);
    if ((r1 & 7) == (r2 & 7) && !(coluna_bb[r1 & 7] & cor.B[PEAO]) && !(entre[r1][r2] & cor.occ))
        ct.soma(c, G_TORRES_DOBR, 15.0f, 10.0f);
}

// Rooks: tables, safe mobility, open and half-open files ("torres col."), the seventh rank
// ("torre 7a"), the queen connection ("dama-torre") and doubled rooks.
template <int c>
void torres(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor) {
    const u64* B = cor.B;
    const u64* E = cor.E;
    const int setima = c == BRANCAS ? 6 : 1;
    const u64 fila7 = u64(0xFF) << (8 * setima);
    const u64 fila8 = u64(0xFF) << (c == BRANCAS ? 56 : 0);
    for (u64 x = B[TORRE]; x;) {
        const int s = pop_lsb(x);
        const int t = entrada_tabela(c, s);
        const int f = s & 7;
        const u64 A = ataques_torre(s, cor.occ);
        ct.mg[c] += 500;
        ct.eg[c] += 500;
        ct.soma(c, G_TABELAS, float(T_TORRE[t]), float(T_TORRE[t]));
        if (ch.segura) {
            const int n = mobilidade(cor, s, A);
            if (ct.log) {
                ct.mg[c] -= ch.c14;
                ct.eg[c] -= ch.c28;
                ct.gmg[c][G_MOBILIDADE] += float(2 * n) * ch.M;
                ct.geg[c][G_MOBILIDADE] += float(4 * n) * ch.M;
            } else {
                ct.mg[c] += trunca(float(n - 7) * ch.M * 2.0f);
                ct.eg[c] += trunca(float(n - 7) * ch.M * 4.0f);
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
        ataque_e_medidas<c>(ch, cor, s, A, 3);
    }
    torres_dobradas<c>(ct, cor);
}

// Queens: tables and safe mobility.
template <int c>
void damas(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor) {
    for (u64 x = cor.B[DAMA]; x;) {
        const int s = pop_lsb(x);
        const int t = entrada_tabela(c, s);
        const u64 A = ataques_torre(s, cor.occ) | ataques_bispo(s, cor.occ);
        ct.mg[c] += 900;
        ct.eg[c] += 900;
        ct.soma(c, G_TABELAS, float(T_DAMA[t]), float(T_DAMA[t]));
        if (ch.segura) {
            const int n = mobilidade(cor, s, A);
            if (ct.log) {
                ct.mg[c] -= ch.c14;
                ct.eg[c] -= ch.c28;
                ct.gmg[c][G_MOBILIDADE] += float(n) * ch.M;
                ct.geg[c][G_MOBILIDADE] += float(2 * n) * ch.M;
            } else {
                ct.mg[c] += trunca(float(n - 14) * ch.M);
                ct.eg[c] += trunca(float(n - 14) * ch.M * 2.0f);
            }
        }
        ataque_e_medidas<c>(ch, cor, s, A, 4);
    }
}

// King: its table, the pawn shield ("escudo rei") and the attack that the pieces gathered on
// the enemy king ("ataque rei").
template <int c>
void rei(const ChavesKelto& ch, ContasKelto& ct, CorKelto& cor) {
    const int k = cor.k;
    const int t = entrada_tabela(c, k);
    ct.soma(c, G_TABELAS, float(T_REI[t]), float(T_REI_FINAL[t]));
    const u64 zona = zona_rei[k];
    const u64 avancada = c == BRANCAS ? zona << 8 : zona >> 8;
    cor.escudo = popcount(cor.B[PEAO] & (zona | avancada));
    if (ch.rei_antigo) ct.soma(c, G_ESCUDO, float(6 * cor.escudo), 0.0f);
    if (ch.medindo) cor.mapa |= ataques_rei[k];

    cor.total_ataque = 2 * cor.atacantes + cor.unidades;
    if (cor.atacantes > 1 && ch.rei_antigo)
        ct.soma(c, G_ATAQUE_REI, float(trunca(float(cor.unidades * cor.atacantes) * ch.K)), 0.0f);
}

}  // namespace

template <int c>
void kelto_cor(const Posicao& pos, const ChavesKelto& chaves, const u64 ataque_peoes[2], ContasKelto& ct,
               CorKelto& cor, const PeoesKelto& pe) {
    // A local copy nothing else can reach: its switches stay in registers across the stores.
    ChavesKelto ch = chaves;
    ch.estilo = ch.estilo_cor[c];
    prepara<c>(pos, ch, ataque_peoes, cor);
    peoes_com_tabela<c>(ch, ct, cor, pe, ataque_peoes);
    cavalos<c>(ch, ct, cor);
    bispos<c>(ch, ct, cor);
    torres<c>(ch, ct, cor);
    damas<c>(ch, ct, cor);
    rei<c>(ch, ct, cor);
}

template void kelto_cor<BRANCAS>(const Posicao&, const ChavesKelto&, const u64[2], ContasKelto&, CorKelto&,
                                 const PeoesKelto&);
template void kelto_cor<PRETAS>(const Posicao&, const ChavesKelto&, const u64[2], ContasKelto&, CorKelto&,
                                const PeoesKelto&);
