// The shared hash table and the search itself under several threads at once.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "tests/search/busca.h"

namespace {

using namespace teste_busca;

// Writers store entries whose fields are a function of the key; readers must never accept an entry
// that does not belong to the key they probe, however the two words of concurrent stores mix.
TEST(TabelaTTFios, EntradasMisturadasNuncaAceites) {
    inicia();
    tt_aloca(1);
    const u64 n_chaves = 64;  // few keys over few slots: many collisions
    auto chave = [](u64 i) { return (i * 0x9E3779B97F4A7C15ULL) | 1; };
    auto valor = [](u64 k) { return int(k % 2001) - 1000; };
    auto prof_de = [](u64 k) { return int(k % 50) + 1; };
    std::atomic<long> erros{0}, acertos{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; t++) {
        ts.emplace_back([&, t] {
            SondaTT r;
            u64 x = 0x2545F4914F6CDD1DULL * u64(t + 1);
            for (int it = 0; it < 200000; it++) {
                x ^= x >> 12;
                x ^= x << 25;
                x ^= x >> 27;
                const u64 k = chave(x % n_chaves) ^ (((x >> 8) % 8) << 20);
                if ((x >> 16) & 1) {
                    tt_grava(k, 0, prof_de(k), valor(k), Lance(k & 0x7FFF) | 1, -INFINITO, INFINITO);
                } else if (tt_sonda(k, 0, r)) {
                    acertos++;
                    if (r.valor != valor(k) || r.lance != (Lance(k & 0x7FFF) | 1) || r.tipo != TT_EXATO)
                        erros++;
                }
            }
        });
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(erros.load(), 0);
    EXPECT_GT(acertos.load(), 0);
    tt_aloca(16);
}

// Four workers search one root at once on the shared table; worker 0 reports.
TEST(PesquisaFios, QuatroFiosNaMesmaTabela) {
    inicia();
    const Posicao pos = jogo("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    tt_limpa();
    contexto_raiz(pos);
    shashin_raiz(pos);
    parar.store(false);
    modo_infinito.store(false);
    prof_maxima_pedida = 6;
    relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    const int antes = N_THREADS;
    N_THREADS = 4;
    Lance res[4] = {};
    const auto saida = captura_saida([&] {
        std::vector<std::thread> ts;
        for (int j = 0; j < 4; j++) {
            Fio* f = fios[j];
            f->id = j;
            f->principal = j == 0;
            f->desvio = j / 2;
            ts.emplace_back([&res, f, j, &pos] { res[j] = f->pensa(pos); });
        }
        for (auto& t : ts) t.join();
    });
    N_THREADS = antes;
    const auto info = linhas_info(saida);
    EXPECT_EQ(info.size(), 6u);
    for (int j = 0; j < 4; j++) {
        EXPECT_EQ(fios[j]->prof, 6) << j;
        Posicao filho;
        ListaLances ll;
        ll.n = 0;
        gera_lances(pos, ll, false);
        bool legal = false;
        for (int i = 0; i < ll.n; i++)
            if (ll.lances[i] == res[j]) {
                executa_lance(pos, filho, res[j]);
                legal = lance_legal(filho);
            }
        EXPECT_TRUE(legal) << j;
        EXPECT_EQ(fios[j]->linhas[0].pv[0], res[j]);
    }
}

// A stop from another thread unwinds every worker quickly and leaves a legal move.
TEST(PesquisaFios, PararDeOutroFio) {
    inicia();
    const Posicao pos = jogo("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9");
    contexto_raiz(pos);
    shashin_raiz(pos);
    parar.store(false);
    modo_infinito.store(true);
    prof_maxima_pedida = 0;
    relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    Lance res[2] = {};
    for (int j = 0; j < 2; j++) fios[j]->nos.store(0);
    const auto saida = captura_saida([&] {
        std::vector<std::thread> ts;
        for (int j = 0; j < 2; j++) {
            Fio* f = fios[j];
            f->id = j;
            f->principal = j == 0;
            f->desvio = 0;
            ts.emplace_back([&res, f, j, &pos] { res[j] = f->pensa(pos); });
        }
        while (fios[0]->nos.load(std::memory_order_relaxed) < 300000) dorme_ms(1);
        parar.store(true, std::memory_order_relaxed);
        for (auto& t : ts) t.join();
    });
    modo_infinito.store(false);
    parar.store(false);
    for (int j = 0; j < 2; j++) EXPECT_NE(res[j], 0u);
    EXPECT_FALSE(linhas_info(saida).empty());
}

}  // namespace
