#pragma once
// Whether this processor runs a build: what the compiler's flags for each level need, asked of
// the compiler's own view of the processor (not the launcher's code).
#include <string>

inline bool processador_corre(const std::string& nivel) {
    __builtin_cpu_init();
    const bool popcnt = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("sse4.2");
    if (nivel == "popcnt") return popcnt;
    if (nivel == "avx2")
        return popcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
    return true;
}
