#pragma once
// Written by scripts/wdl/ajusta_wdl.py; do not edit by hand.
constexpr int WDL_MATERIAL_MIN = 8;
constexpr int WDL_MATERIAL_MAX = 78;
constexpr int WDL_MATERIAL_ESCALA = 78;
constexpr double WDL_A[4] = {150.0, 0.0, 0.0, 0.0};
constexpr double WDL_B[4] = {100.0, 0.0, 0.0, 0.0};
