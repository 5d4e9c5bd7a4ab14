#pragma once
// Win/draw/loss model of Kelto's scores (search/wdl.h). Written by
// scripts/wdl/ajusta_wdl.py from 2392 games, 117141 positions fitted; do not edit by hand.
// x = material clamped to [MIN, MAX] / ESCALA; a(x), b(x) = c0 + c1 x + c2 x^2 + c3 x^3.
constexpr int WDL_MATERIAL_MIN = 8;
constexpr int WDL_MATERIAL_MAX = 78;
constexpr int WDL_MATERIAL_ESCALA = 78;
constexpr double WDL_A[4] = {363.2129, -1208.8440, 1591.8012, -714.4752};
constexpr double WDL_B[4] = {147.0955, -257.1916, 472.8233, -273.2334};
