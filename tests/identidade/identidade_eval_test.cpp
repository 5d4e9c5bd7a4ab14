// Every evaluation value of the golden file, recomputed by this build, must be the same to the
// last bit. The file was written by gera_valores from the code whose values are the reference.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "tabelas.h"
#include "valores.h"

namespace {

const std::string DADOS = KELTO_DADOS;

TEST(IdentidadeEval, ValoresDoFicheiro) {
    std::ifstream in(DADOS + "/valores_eval.txt");
    ASSERT_TRUE(in) << "missing " << DADOS << "/valores_eval.txt";
    std::vector<CasoValores> casos;
    TabelaValores esperado;
    ASSERT_TRUE(le_valores(in, casos, esperado));

    // The golden file covers exactly the committed positions, in order.
    const std::vector<std::string> fens = posicoes_identidade(DADOS + "/posicoes_jogos.txt");
    ASSERT_EQ(casos.size(), fens.size());
    for (std::size_t i = 0; i < fens.size(); i++) ASSERT_EQ(casos[i].fen, fens[i]) << "line " << i + 2;

    const TabelaValores t = calcula_valores(casos);
    ASSERT_EQ(t.colunas, esperado.colunas);
    int diferentes = 0;
    std::ostringstream primeiros;
    for (std::size_t i = 0; i < casos.size(); i++) {
        ASSERT_EQ(esperado.linhas[i].size(), t.colunas.size()) << "line " << i + 2;
        for (std::size_t k = 0; k < t.colunas.size(); k++) {
            if (t.linhas[i][k] == esperado.linhas[i][k]) continue;
            if (++diferentes <= 10)
                primeiros << "\n  " << casos[i].fen << " (child " << casos[i].lance << ") " << t.colunas[k]
                          << ": expected " << esperado.linhas[i][k] << ", got " << t.linhas[i][k];
        }
    }
    EXPECT_EQ(diferentes, 0) << "first differences:" << primeiros.str();
}

TEST(IdentidadeTabelas, MagicosEChavesDoInicio) {
    prepara_valores();
    std::ifstream in(DADOS + "/tabelas_inicio.txt");
    ASSERT_TRUE(in) << "missing " << DADOS << "/tabelas_inicio.txt";
    std::vector<std::string> esperado;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) esperado.push_back(l);
    const std::vector<std::string> agora = linhas_tabelas();
    ASSERT_EQ(agora.size(), esperado.size());
    for (std::size_t i = 0; i < agora.size(); i++) ASSERT_EQ(agora[i], esperado[i]) << "line " << i + 1;
}

}  // namespace
