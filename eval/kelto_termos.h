#pragma once
// The records the Kelto evaluation's term functions share within one call: the booking of
// amounts, the switches fixed at the start of the call and the per-colour context that the
// piece terms fill and the measures read. Everything lives on the caller's stack.
#include <cstdint>
#include "board/posicao.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"
#include "eval/tabela_peoes.h"

// Middlegame and endgame sums per colour: integers, and with the log evaluation on also one
// float pair per term group.
struct ContasKelto {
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

// What runs in this call, and the style factors, read once from the options.
struct ChavesKelto {
    bool medindo;     // attack maps and move counts for the measures
    bool estilo;      // attack, defence and space counts, of the colour being visited
    bool estilo_cor[2];  // the same for each colour
    bool razoes;      // king-safety and band ratios
    bool segura;      // safe-mobility terms
    bool rei_antigo;  // king-shield and king-attack terms
    bool cravadas;    // pins and check evasion restrict the mobility
    float M, K;       // mobility and king-attack factors
    float M4, M5;
    // Constant parts of the safe mobility, booked in the integer sums in log mode.
    std::int64_t c16, c30, c14, c28;
};

// One colour's view of the position while its pieces are visited, and what it leaves for the
// measures. B and E are the own and the enemy piece bitboards.
struct CorKelto {
    const u64* B;
    const u64* E;
    u64 proprias, inimigas, occ;
    int k;             // own king square
    u64 seguras;       // neither own-occupied nor attacked by an enemy pawn
    u64 espaco_alvo;   // empty squares of the enemy half and the centre block
    u64 cravadas;      // pinned own pieces
    u64 evasao;        // squares that answer a check; all squares when not in check
    u64 Z;             // enemy king zone
    int atacantes, unidades;  // attack on the enemy king zone

    // Kept for the measures.
    u64 mapa;          // squares the colour attacks
    int n_lances;      // moves of pawns and pieces after pins and evasion
    int escudo;        // king-shield pawns
    int total_ataque;  // 2 x attackers + units
    int atq_est, def_est, esp_est;

    u64 raio[64];      // allowed ray of each pinned piece; read only for squares in cravadas

    // Squares a piece on s may use: evasion mask, narrowed to the pin ray when pinned.
    u64 permitidas(int s) const { return (cravadas & bit(s)) ? evasao & raio[s] : evasao; }
};

// The pawn-structure sums of one call: read from `dado` when the table held them, else
// written to `grava` (when given) as the pawn terms are booked.
struct PeoesKelto {
    const EntradaPeoes* dado;
    EntradaPeoes* grava;
};

// All the terms of colour c's pieces and pawns, booked in ct; fills cor.
template <int c>
void kelto_cor(const Posicao& pos, const ChavesKelto& ch, const u64 ataque_peoes[2], ContasKelto& ct,
               CorKelto& cor, const PeoesKelto& pe);

// The measures of both colours and the Shashin or moves-mobility terms (White's view); fills
// *medidas when given.
std::int64_t kelto_medidas(const Posicao& pos, const ChavesKelto& ch, const CorKelto cor[2], int p,
                           MedidasSH* medidas);
