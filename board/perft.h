/*
 * Counts the leaves of the legal move tree, returned whole or printed per root move.
 */
#pragma once
#include <cstdint>
#include "board/posicao.h"

std::uint64_t perft(const Posicao& pos, int profundidade);
void divide(const Posicao& pos, int profundidade);
