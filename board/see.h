#pragma once
// Static exchange evaluation and insufficient material.
#include "board/posicao.h"

extern const int VS[6];

int see(const Posicao& pos, unsigned lance);
// see(pos, lance) < 0, found without playing out the exchanges that cannot change the answer.
bool see_perde(const Posicao& pos, unsigned lance);
bool material_insuficiente(const Posicao& pos);
