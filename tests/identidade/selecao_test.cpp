// The move selection, built at this processor level (it may compare several scores at once):
// it must pick what a plain scan picks, the first of the best scores left, and must never take
// a score stored past the list's end.
#include <gtest/gtest.h>
#include <climits>
#include <random>
#include <utility>
#include "search/ordem.h"

namespace {

TEST(Selecao, ComoVarrimentoSimplesENadaAlemDoFim) {
    std::mt19937 rng(11);
    // Short and long lists; few distinct scores (many ties) and many.
    const int comprimentos[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 40, 64, 100, 218, 256};
    for (int n : comprimentos)
        for (int faixa : {1, 3, 50, 100000}) {
            for (int caso = 0; caso < 20; caso++) {
                ListaLances a;
                int pa[256 + 8], pb[256];
                unsigned lb[256];
                a.n = n;
                for (int i = 0; i < n; i++) {
                    a.lances[i] = lb[i] = unsigned(i + 1);
                    pa[i] = pb[i] = int(rng() % unsigned(faixa)) * 7 - 3 * faixa;
                }
                // Past the end: higher than any score in the list.
                const int poe = caso % 2 ? INT_MAX : 4 * faixa;
                for (int i = n; i < 256 + 8; i++) pa[i] = poe;
                for (int i = 0; i < n; i++) {
                    seleciona(a, pa, i);
                    int m = i;
                    for (int j = i + 1; j < n; j++)
                        if (pb[j] > pb[m]) m = j;
                    std::swap(lb[i], lb[m]);
                    std::swap(pb[i], pb[m]);
                    ASSERT_EQ(a.lances[i], lb[i]) << "length " << n << ", range " << faixa << ", place " << i;
                    ASSERT_EQ(pa[i], pb[i]);
                }
                for (int i = n; i < 256 + 8; i++) ASSERT_EQ(pa[i], poe) << "written past the end";
            }
        }
}

}  // namespace
