#pragma once
// Reading the answer to a "go" line with a node or mate limit.
#include <cstdint>
#include <string>
#include <vector>
#include "motor.h"
#include "search/fio.h"

namespace limites_go {

// Above a node limit, what n workers may still count: one step between two looks each, and
// the node each counts on its way out after the stop.
constexpr std::uint64_t folga_nos(int n_fios) { return std::uint64_t(n_fios) * (INTERVALO_NOS + 2); }

struct Resposta {
    bool completa = false;     // a bestmove arrived, with a legal move
    std::vector<std::string> linhas;
    std::uint64_t nos = 0;     // nodes of the last line that reports them
    int prof_max = 0;          // deepest "info depth" line with a score
    std::string ultimo_valor;  // "cp 12" / "mate 2" of the last scored line
};

// Reads up to bestmove (within timeout_ms) and checks its move against the position fen.
Resposta resposta(Motor& m, const std::string& fen, int timeout_ms);

}  // namespace limites_go
