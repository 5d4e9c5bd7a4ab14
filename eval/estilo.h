#pragma once
// Personalities and the custom style: how the style options become the style weights (both are
// declared with the layer's settings in eval/ajustes.h).
#include "eval/ajustes.h"

namespace QuarnEval {
// Loads the six weights of personality 'h', 'r', 'd' or 'p'; any other letter changes nothing.
void aplica_personalidade(char letra);
}

// Turns the option globals into the weights; called after any style option is stored.
void aplica_estilo();
