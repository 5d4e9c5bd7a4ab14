#pragma once
// The Kelto evaluation: term groups, measures for the Shashin analysis, options.
#include "board/posicao.h"
#include "eval/logaritmo.h"

// Measures of both colours (index 0 White, 1 Black).
struct MedidasSH {
    float mobilidade[2];
    float seguranca_rei[2];
    float material_banda[2];
    float ataque[2];
    float defesa[2];
    float espaco[2];
};

extern const char* const NOME_GRUPO[N_GRUPOS];

// Options.
extern bool MOB_SEGURA;      // "Safe mobility"
extern bool MOB_LEGAL;       // "Safe mobility pins and checks"
extern bool EV_CONECT;       // "Connected pawns"
extern bool EV_POSTOS;       // "Outposts"
extern bool EV_TORRE7;       // "Rook on seventh"
extern bool EV_DAMA_TORRE;   // "Queen rook connection"
extern bool EV_PAR_REGRA;    // "Bishop pair rule"
extern bool EV_ILHAS;        // "Pawn islands"
extern bool EV_TORRES_DOBR;  // "Doubled rooks"
extern bool SHASHIN;         // "Shashin"
extern bool SH_SEGURA;       // "Shashin safe mobility"
extern bool SH_REI_ANTIGO;   // "Shashin old king safety"
extern int MOB_LANCES;       // "Moves mobility"
extern int SH_WMOB;          // "Shashin mobility weight"
extern int SH_WREI;          // "Shashin king safety weight"
extern int SH_RAZAO;         // "Shashin style ratio"

class TabelaPeoes;

// Score in centipawns for the side to move; fills *medidas when given. With a pawn table the
// pawn-structure sums are read from it when it holds them, and stored in it when not.
int avalia_kelto(const Posicao& pos, MedidasSH* medidas = nullptr, TabelaPeoes* peoes = nullptr);
