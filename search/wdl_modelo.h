#pragma once
// Win/draw/loss model of Kelto's scores (search/wdl.h). Written by
// scripts/wdl/ajusta_wdl.py from 597 games, 30954 positions fitted; do not edit by hand.
// x = material clamped to [MIN, MAX] / ESCALA; a(x), b(x) = c0 + c1 x + c2 x^2 + c3 x^3.
constexpr int WDL_MATERIAL_MIN = 8;
constexpr int WDL_MATERIAL_MAX = 78;
constexpr int WDL_MATERIAL_ESCALA = 78;
constexpr double WDL_A[4] = {291.7819, -745.9731, 803.5378, -317.9501};
constexpr double WDL_B[4] = {89.7162, 60.0620, -72.6186, -0.1872};
