// The search benchmark's node counts at depth 7, with every technique on and with each one
// switched off, must stay those recorded in tests/data/assinaturas_busca.txt.
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "bench/comum/busca_bancada.h"
#include "valores.h"

namespace {

struct Assinatura {
    std::uint64_t total = 0;
    std::vector<std::uint64_t> nos;  // per position, in the benchmark's order
};

// The recorded line for this depth and list of switched-off techniques.
bool assinatura(int prof, const std::string& desligadas, Assinatura& a) {
    std::ifstream in(std::string(KELTO_DADOS) + "/assinaturas_busca.txt");
    std::string linha;
    while (std::getline(in, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::istringstream ss(linha);
        int p;
        std::string lista;
        ss >> p >> lista >> a.total;
        if (p != prof || lista != desligadas) continue;
        a.nos.clear();
        std::uint64_t n;
        while (ss >> n) a.nos.push_back(n);
        return true;
    }
    return false;
}

// Standard output goes nowhere while the searches print their info lines.
struct SemSaida {
    int guardada;
    SemSaida() : guardada(dup(1)) {
        std::fflush(stdout);
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, 1);
        close(nulo);
    }
    ~SemSaida() {
        std::fflush(stdout);
        dup2(guardada, 1);
        close(guardada);
    }
};

class Assinaturas : public testing::TestWithParam<const char*> {};

TEST_P(Assinaturas, Profundidade7) {
    const std::string desligadas = GetParam();
#ifdef KELTO_SANITIZADO
    // Tens of millions of nodes: too slow under a sanitizer; the release build checks them.
    if (desligadas == "pvs" || desligadas == "all") GTEST_SKIP() << "checked in the release build";
#endif
    Assinatura esperada;
    ASSERT_TRUE(assinatura(7, desligadas, esperada)) << "no recorded signature for " << desligadas;
    ASSERT_EQ(esperada.nos.size(), std::size_t(bancada::N_FENS_BUSCA));

    // Start-up once per program: the evaluation identity tests in this program share it, and a
    // second start-up would continue the random stream and draw other keys.
    prepara_valores();
    static const bool feito = [] {
        bancada::prepara_busca();
        return true;
    }();
    (void)feito;
    bancada::ajusta_tecnicas(desligadas == "none" ? "" : desligadas);
    std::vector<std::uint64_t> nos;
    std::uint64_t total = 0;
    {
        SemSaida s;
        for (int i = 0; i < bancada::N_FENS_BUSCA; i++) {
            nos.push_back(bancada::busca_bancada(bancada::FENS_BUSCA[i], 7).nos);
            total += nos.back();
        }
    }
    bancada::ajusta_tecnicas("");
    for (int i = 0; i < bancada::N_FENS_BUSCA; i++)
        EXPECT_EQ(nos[i], esperada.nos[i]) << "position " << i + 1 << ": " << bancada::FENS_BUSCA[i];
    EXPECT_EQ(total, esperada.total);
}

INSTANTIATE_TEST_SUITE_P(Desligadas, Assinaturas,
                         testing::Values("none", "rfp", "fut", "lmp", "vert", "emr", "lmr", "se", "null", "pvs",
                                         "all"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
