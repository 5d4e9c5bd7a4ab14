#pragma once
// Float-to-integer conversions of the evaluation. They truncate or round as usual, but a NaN
// gives 0 and a value beyond the 32-bit range saturates, so that absurd option values cannot
// make the conversion undefined.
#include <cmath>
#include <cstdint>

constexpr float CONV_LIMITE = 2147483520.0f;  // largest float below 2^31

inline std::int64_t trunca(float x) {
    if (!(x > -CONV_LIMITE)) return x != x ? 0 : -std::int64_t(CONV_LIMITE);
    if (!(x < CONV_LIMITE)) return std::int64_t(CONV_LIMITE);
    return std::int64_t(x);
}

// Nearest integer, halves away from zero. The float is exact in double, and so is adding 0.5
// to it within the saturation range, so truncating the sum rounds exactly as roundf does.
inline std::int64_t arredonda(float x) {
    if (!(x > -CONV_LIMITE)) return x != x ? 0 : -std::int64_t(CONV_LIMITE);
    if (!(x < CONV_LIMITE)) return std::int64_t(CONV_LIMITE);
    const double d = x;
    return std::int64_t(d >= 0.0 ? d + 0.5 : d - 0.5);
}

// Largest static score: below the mate range of the search.
constexpr int AVAL_MAXIMA = 30000;

// Symmetric, so that the caller may negate the result for Black.
inline int satura32(std::int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < -INT32_MAX) return -INT32_MAX;
    return int(v);
}
