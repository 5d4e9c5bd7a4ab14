#pragma once
// The magic numbers and Zobrist keys that start-up draws from its fixed seed, one per line as
// text ("bispo <square> <magic> <shift>", "peca <piece> <square> <key>", ...), to compare with
// the recorded ones: the keys also fix the table indices and thus every node count.
#include <string>
#include <vector>

std::vector<std::string> linhas_tabelas();
