// The Kelto evaluation: the terms of both colours, the taper, the log groups, the measures and
// the global terms (positional relevance, material ratio, mop-up).
#include <algorithm>
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/kelto.h"
#include <cmath>
#include <cstdint>
#include "eval/avaliacao.h"
#include "eval/converte.h"
#include "eval/estilo.h"
#include "eval/kelto_termos.h"
#include "eval/ln_rapido.h"
#include "eval/shashin.h"
#include "eval/tabela_peoes.h"

const char* const NOME_GRUPO[N_GRUPOS] = {
    "tabelas", "passados", "protegidos", "isolados", "dobrados", "mobilidade", "torres col.", "escudo rei",
    "ataque rei", "par bispos", "ilhas", "conectados", "postos avanc.", "torre 7a", "torres dobr.", "dama-torre"};

namespace {

constexpr u64 COLUNA_A = 0x0101010101010101ULL;
constexpr u64 COLUNA_H = COLUNA_A << 7;

ChavesKelto chaves(const MedidasSH* medidas) {
    ChavesKelto ch;
    ch.medindo = MOB_LANCES > 0 || SHASHIN || medidas != nullptr;
    ch.estilo = medidas != nullptr || (SHASHIN && SH_RAZAO > 0);
    // Without measures to fill, only the style term reads the counts, and only the root
    // colour's.
    for (int c = 0; c < 2; c++) ch.estilo_cor[c] = ch.estilo && (medidas != nullptr || c == SH_COR);
    ch.razoes = SHASHIN || medidas != nullptr;
    ch.segura = MOB_SEGURA && (!SHASHIN || SH_SEGURA);
    ch.rei_antigo = !SHASHIN || SH_REI_ANTIGO;
    ch.cravadas = MOB_LEGAL || ch.medindo;
    ch.M = 0.2f * QuarnEval::MOB;
    ch.K = 0.75f * (QuarnEval::agres + QuarnEval::agresprxrei);
    ch.M4 = 4.0f * ch.M;
    ch.M5 = 5.0f * ch.M;
    ch.c16 = trunca(16.0f * ch.M);
    ch.c30 = trunca(30.0f * ch.M);
    ch.c14 = trunca(14.0f * ch.M);
    ch.c28 = trunca(28.0f * ch.M);
    return ch;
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

// Positional relevance: scales the non-material part of the score by the style weight PM.
std::int64_t relevancia_posicional(const Posicao& pos, std::int64_t score) {
    if (QuarnEval::PM == 5.0f) return score;
    const u64* b = pos.bb;
    const int mat = 100 * (popcount(b[PEAO]) - popcount(b[6 + PEAO])) +
                    320 * (popcount(b[CAVALO]) - popcount(b[6 + CAVALO])) +
                    330 * (popcount(b[BISPO]) - popcount(b[6 + BISPO])) +
                    500 * (popcount(b[TORRE]) - popcount(b[6 + TORRE])) +
                    900 * (popcount(b[DAMA]) - popcount(b[6 + DAMA]));
    return mat + trunca((0.08f * QuarnEval::PM + 0.6f) * float(score - mat));
}

// Material ratio, weighted by the style weight MQ.
std::int64_t razao_material(const Posicao& pos) {
    return arredonda(10.0f * QuarnEval::MQ * (ln_inteiro(material_ln(pos.bb)) - ln_inteiro(material_ln(pos.bb + 6))));
}

// Mop-up: drive the bare king to a corner and bring the kings together.
std::int64_t mopup_kelto(const Posicao& pos) {
    const int kb = lsb(pos.bb[REI]), kp = lsb(pos.bb[6 + REI]);
    const int df = (kb & 7) - (kp & 7), dr = (kb >> 3) - (kp >> 3);
    const int d = (df < 0 ? -df : df) + (dr < 0 ? -dr : dr);
    const u64 pecas_b = pos.bb[CAVALO] | pos.bb[BISPO] | pos.bb[TORRE] | pos.bb[DAMA];
    const u64 pecas_p = pos.bb[6 + CAVALO] | pos.bb[6 + BISPO] | pos.bb[6 + TORRE] | pos.bb[6 + DAMA];
    if (pos.ocupacao[PRETAS] == pos.bb[6 + REI] && pecas_b) return 5 * (14 - d) + 10 * distancia_centro(kp);
    if (pos.ocupacao[BRANCAS] == pos.bb[REI] && pecas_p) return -(5 * (14 - d) + 10 * distancia_centro(kb));
    return 0;
}

}  // namespace

int avalia_kelto(const Posicao& pos, MedidasSH* medidas, TabelaPeoes* tabela) {
    const ChavesKelto ch = chaves(medidas);
    const int p = fase(pos);
    const u64 pb = pos.bb[PEAO], pp = pos.bb[6 + PEAO];
    const u64 ataque_peoes[2] = {((pb << 7) & ~COLUNA_H) | ((pb << 9) & ~COLUNA_A),
                                 ((pp >> 9) & ~COLUNA_H) | ((pp >> 7) & ~COLUNA_A)};

    ContasKelto ct;
    ct.log = AVAL_LOG;
    if (ct.log) {
        for (int c = 0; c < 2; c++)
            for (int g = 0; g < N_GRUPOS; g++) ct.gmg[c][g] = ct.geg[c][g] = 0.0f;
    }

    // The pawn sums depend on the pawns and on these options only.
    PeoesKelto pe{nullptr, nullptr};
    const std::uint32_t opcoes = 1u | (ct.log ? 2u : 0u) | (EV_CONECT ? 4u : 0u) | (EV_ILHAS ? 8u : 0u);
    EntradaPeoes* e = tabela ? tabela->entrada(pb, pp) : nullptr;
    if (e && e->opcoes == opcoes && e->peoes[0] == pb && e->peoes[1] == pp)
        pe.dado = e;
    else
        pe.grava = e;

    CorKelto cor[2];
    kelto_cor<BRANCAS>(pos, ch, ataque_peoes, ct, cor[BRANCAS], pe);
    kelto_cor<PRETAS>(pos, ch, ataque_peoes, ct, cor[PRETAS], pe);
    if (pe.grava) {
        e->peoes[0] = pb;
        e->peoes[1] = pp;
        e->opcoes = opcoes;
    }

    // Taper.
    std::int64_t score = (p * (ct.mg[0] - ct.mg[1]) + (24 - p) * (ct.eg[0] - ct.eg[1])) / 24;

    // Log groups.
    if (ct.log) score += arredonda(combina_grupos(p, ct.gmg, ct.geg));

    // Measures and Shashin terms.
    if (ch.medindo) score += kelto_medidas(pos, ch, cor, p, medidas);

    score = relevancia_posicional(pos, score);
    score += razao_material(pos);
    score += mopup_kelto(pos);

    // Absurd (unclamped) option values can push the sum anywhere; a static score must
    // stay clear of the mate range, where the search would read it as a mate.
    const int r = int(std::clamp<std::int64_t>(score, -AVAL_MAXIMA, AVAL_MAXIMA));
    return pos.vez == BRANCAS ? r : -r;
}
