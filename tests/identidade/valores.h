#pragma once
// The evaluation values that must never change: every evaluation of a list of positions, in
// option settings that reach each group of terms, computed now and compared with a golden file.
#include <iosfwd>
#include <string>
#include <vector>

// A position, and the move that leads to its child (evaluated with the position as the search
// root, so the engine's colour differs from the side to move). "-" when it has no legal move.
struct CasoValores {
    std::string fen;
    std::string lance;
};

struct TabelaValores {
    std::vector<std::string> colunas;                    // value names, in column order
    std::vector<std::vector<std::string>> linhas;        // one row per case: ints, floats as bit hex
};

// Builds the engine's tables once, as start-up does.
void prepara_valores();

// The evaluation benchmark's positions followed by those of the file (one FEN a line; blank
// lines and lines starting with '#' skipped).
std::vector<std::string> posicoes_identidade(const std::string& ficheiro);

// The child move of a position: one legal move, varied from position to position.
std::string escolhe_lance(const std::string& fen);

TabelaValores calcula_valores(const std::vector<CasoValores>& casos);

// Golden file: a "colunas|..." line, then "fen|move|values separated by spaces" per case.
void escreve_valores(std::ostream& out, const std::vector<CasoValores>& casos, const TabelaValores& t);
bool le_valores(std::istream& in, std::vector<CasoValores>& casos, TabelaValores& t);
