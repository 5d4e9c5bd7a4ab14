#pragma once
// Reading the answer to a "go" line with a node or mate limit.
#include <cstdint>
#include <string>
#include <vector>
#include "motor.h"

namespace limites_go {

// Above a node limit, what the workers may still count between their last look and the stop.
constexpr std::uint64_t FOLGA_NOS = 64;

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
