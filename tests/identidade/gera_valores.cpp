// Writes the golden files of evaluation values and of the start-up tables. Run it only on code
// whose values are the reference: the identity tests compare every later build with them.
// Usage: gera_valores <positions file> <values file> <tables file>
#include <cstdio>
#include <fstream>
#include "tabelas.h"
#include "valores.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gera_valores <positions file> <values file> <tables file>\n");
        return 2;
    }
    std::vector<CasoValores> casos;
    for (const std::string& fen : posicoes_identidade(argv[1])) casos.push_back({fen, escolhe_lance(fen)});
    const TabelaValores t = calcula_valores(casos);
    std::ofstream out(argv[2]);
    escreve_valores(out, casos, t);
    std::ofstream tab(argv[3]);
    for (const std::string& l : linhas_tabelas()) tab << l << '\n';
    std::fprintf(stderr, "%zu positions, %zu values each\n", casos.size(), t.colunas.size());
    return out && tab ? 0 : 1;
}
