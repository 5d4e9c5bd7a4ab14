#pragma once
// The Kelto evaluation: term groups and measures for the Shashin analysis (options: eval/ajustes.h).
#include "board/posicao.h"
#include "eval/ajustes.h"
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

class TabelaPeoes;

// Score in centipawns for the side to move; fills *medidas when given. With a pawn table the
// pawn-structure sums are read from it when it holds them, and stored in it when not.
int avalia_kelto(const Posicao& pos, MedidasSH* medidas = nullptr, TabelaPeoes* peoes = nullptr);
