#pragma once
// Table logarithm, the signed ratio difference, the term-group combination and its statistics.
#include <atomic>
#include <cmath>
#include "eval/ajustes.h"

constexpr int N_GRUPOS = 16;
constexpr int LN_TAMANHO = 16386;

extern float LN_T[LN_TAMANHO];
extern const float LOG_DESVIO[N_GRUPOS];
extern const float LOG_TIPICO[N_GRUPOS];

// Statistics of the group values, shared by every evaluating thread (relaxed atomics; only
// touched while gathering is on). Plain reads and assignments work on them as on doubles.
extern bool LOG_ESTAT;
extern std::atomic<double> est_n;
extern std::atomic<double> est_soma[N_GRUPOS];
extern std::atomic<double> est_min[N_GRUPOS];

// ln_r(v + 10.1f) for every whole band material v that three files can hold (24 squares of
// queens at most): the measures' king term reads it instead of interpolating.
constexpr int LN_BANDA_TAMANHO = 24 * 90 + 1;
extern float LN_BANDA[LN_BANDA_TAMANHO];

// Fills LN_T, then LN_BANDA from it.
void inicia_ln();
// "logstats on": clears the sums, count and minima and starts gathering.
void estat_reinicia();

// ln x: table interpolation for 1 <= x < 16384, the library logarithm otherwise.
float ln_tabela(float x);
// a / b - 1 when a >= b, else 1 - b / a.
float razao_dif(float a, float b);

// Combines the per-colour, per-group middlegame and endgame sums at phase p (0..24) into the
// White-view float amount the caller rounds and adds.
float combina_grupos(int p, const float mg[2][N_GRUPOS], const float eg[2][N_GRUPOS]);
