#pragma once
// Inline forms of ln_tabela and razao_dif for the evaluation's own sources. Every file that
// includes this one turns off multiply-add contraction first, so that the three processor
// builds compute the same floats.
#include <cmath>
#include "eval/logaritmo.h"

inline float ln_r(float x) {
    if (x >= 1.0f && x < 16384.0f) {
        int i = int(x);
        return LN_T[i] + (x - float(i)) * (LN_T[i + 1] - LN_T[i]);
    }
    return std::log(x);
}

// ln_r of a whole number: its interpolation adds exactly zero, so the table entry is the value.
inline float ln_inteiro(int i) {
    if (i >= 1 && i < 16384) return LN_T[i];
    return std::log(float(i));
}

inline float razao_r(float a, float b) {
    if (a >= b) return a / b - 1.0f;
    return 1.0f - b / a;
}
