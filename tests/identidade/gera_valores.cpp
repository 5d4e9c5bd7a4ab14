// Writes the golden file of evaluation values. Run it only on code whose values are the
// reference: the identity test compares every later build with what it wrote.
// Usage: gera_valores <positions file> <golden file>
#include <cstdio>
#include <fstream>
#include "valores.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gera_valores <positions file> <golden file>\n");
        return 2;
    }
    std::vector<CasoValores> casos;
    for (const std::string& fen : posicoes_identidade(argv[1])) casos.push_back({fen, escolhe_lance(fen)});
    const TabelaValores t = calcula_valores(casos);
    std::ofstream out(argv[2]);
    escreve_valores(out, casos, t);
    std::fprintf(stderr, "%zu positions, %zu values each\n", casos.size(), t.colunas.size());
    return out ? 0 : 1;
}
