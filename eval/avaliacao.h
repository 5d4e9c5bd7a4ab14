#pragma once
// Simple evaluation: material and piece-square tables tapered by phase; the shared tables and masks.
#include <cstdint>
#include "board/posicao.h"
#include "eval/logaritmo.h"

extern const std::int32_t VALOR[8];

// Entry = row * 8 + file, row 0 being the evaluated side's far rank.
extern const std::int32_t T_PEAO[64];
extern const std::int32_t T_PEAO_FINAL[64];
extern const std::int32_t T_CAVALO[64];
extern const std::int32_t T_BISPO[64];
extern const std::int32_t T_TORRE[64];
extern const std::int32_t T_DAMA[64];
extern const std::int32_t T_REI[64];
extern const std::int32_t T_REI_FINAL[64];

// Indexed by relative rank (0 = own home rank).
extern const std::int32_t PASSADO_MG[8];
extern const std::int32_t PASSADO_EG[8];

// 1 for the term groups whose amount is a penalty.
extern const std::uint8_t PENALIZA[N_GRUPOS];

extern u64 coluna_bb[8];
extern u64 colunas_vizinhas[8];
extern u64 frente_passado[2][64];
extern u64 zona_rei[64];

// Table entry of square s for a piece of colour cor.
constexpr int entrada_tabela(int cor, int s) { return cor == BRANCAS ? ((7 - (s >> 3)) << 3) | (s & 7) : s; }

// Phase 0..24: minor pieces 1, rooks 2, queens 4, capped.
int fase(const Posicao& pos);

int avalia(const Posicao& pos);
// After inicia_tabelas: fills LN_T, then the file, passed-pawn and king-zone masks.
void inicia_avaliacao();
