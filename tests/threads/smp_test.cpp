#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "board/fen.h"
#include "board/lances.h"
#include "captura.h"
#include "inicio.h"
#include "platform/linhas.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/relogio.h"
#include "search/smp.h"

namespace {

// Standard input of this test program becomes a pipe that the tests write to, so the
// poller of the search reads what a GUI would send (and never meets the end of input).
int tubo_escrita = -1;

void instala_tubo() {
    // A second call returns here, since tubo_escrita is -1 only until the pipe is in place. The
    // write end is kept open from then on, which is why the reader never meets the end of input.
    if (tubo_escrita >= 0) return;
    int t[2];
    if (pipe(t) != 0) std::abort();
    dup2(t[0], 0);
    close(t[0]);
    tubo_escrita = t[1];
}

void envia(const std::string& s) {
    // A short write would leave half a command in the pipe and the search waiting for the rest, so
    // it aborts at once.
    if (write(tubo_escrita, s.data(), s.size()) != ssize_t(s.size())) std::abort();
}

const char* INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class SmpFios : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        garante_inicio();
        instala_tubo();
    }
    void SetUp() override {
        N_THREADS = 1;
        AVAL_MODO = 1;
        MELHOR_POR_PROF = true;
        prof_maxima_pedida = 0;
        modo_infinito = false;
        modo_ponder = false;
        pedido = PedidoBusca{};
        sair_depois = false;
        pendentes.clear();
    }
    void TearDown() override {
        N_THREADS = 1;
        AVAL_MODO = 1;
        prof_maxima_pedida = 0;
        modo_infinito = false;
        modo_ponder = false;
        pendentes.clear();
    }
    static std::int64_t agora() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    static Posicao posicao(const char* fen) {
        Posicao p{};
        EXPECT_TRUE(le_fen(p, fen));
        return p;
    }
    static bool legal(const Posicao& p, Lance l) {
        ListaLances lista;
        lista.n = 0;
        gera_lances(p, lista, false);
        for (int i = 0; i < lista.n; i++) {
            if (lista.lances[i] != l) continue;
            Posicao q;
            executa_lance(p, q, l);
            return lance_legal(q);
        }
        return false;
    }
    // Runs pensa_smp; a guard sends "stop" if the search has not ended after `guarda_ms`
    // and reports it, so a fault shows as a failure instead of a hang.
    Lance pensa(const Posicao& p, std::vector<std::string>* saida = nullptr, int guarda_ms = 20000) {
        std::atomic<bool> fim{false};
        std::atomic<bool> disparou{false};
        std::thread guarda([&] {
            for (int t = 0; t < guarda_ms && !fim; t += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!fim) {
                disparou = true;
                envia("stop\n");
            }
        });
        Lance l = 0;
        pedido.inicio_us = relogio.agora();
        auto linhas = captura_saida([&] { l = pensa_smp(p, pedido); });
        fim = true;
        guarda.join();
        EXPECT_FALSE(disparou) << "the search did not end by itself";
        if (saida) *saida = linhas;
        return l;
    }
    PedidoBusca pedido;
    static void envia_depois(int ms, std::string texto) {
        std::thread([ms, texto] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            envia(texto);
        }).detach();
    }
};

TEST_F(SmpFios, ProfundidadeInicialDeCadaFio) {
    // A worker with offset d does nothing under a depth limit of d and completes d + 1 under
    // d + 1: its first iteration is d + 1. The principal worker always starts at 1.
    const Posicao p = posicao(INICIAL);
    // The workers are driven directly here, without pensa_smp, so they have to be allocated before
    // fios is indexed.
    aloca_fios();
    for (int j = 0; j < MAX_FIOS; j++) {
        Fio* f = fios[j];
        f->principal = j == 0;
        f->desvio = DESVIO[j];
        // With an offset of 1 the first iteration is 2: a limit of 1 must leave depth and nodes at
        // 0, and a limit of 2 must complete depth 2.
        const int primeira = j == 0 ? 1 : DESVIO[j] + 1;
        SCOPED_TRACE(testing::Message() << "fio " << j);
        parar = false;
        prof_maxima_pedida = primeira - 1;
        // When the first iteration is 1 the limit just below it would be 0, which means no depth
        // limit, so that half of the check is skipped.
        if (prof_maxima_pedida > 0) {
            f->pensa(p);
            EXPECT_EQ(f->prof, 0);
            EXPECT_EQ(f->nos.load(), 0u);
        }
        prof_maxima_pedida = primeira;
        captura_saida([&] { f->pensa(p); });
        EXPECT_EQ(f->prof, primeira);
        EXPECT_GT(f->nos.load(), 0u);
    }
    fios[0]->principal = true;
}

TEST_F(SmpFios, FiosDaPesquisa) {
    // Workers whose first iteration lies beyond the depth limit return at once; the others
    // search until the principal worker has finished (and may be stopped then).
    struct Caso {
        int fios, prof;
    } casos[] = {{8, 1}, {8, 2}, {4, 1}, {4, 2}, {2, 3}};
    const Posicao p = posicao(INICIAL);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fios << " fios, profundidade " << c.prof);
        N_THREADS = c.fios;
        pedido.prof = c.prof;
        const Lance l = pensa(p);
        EXPECT_TRUE(legal(p, l));
        EXPECT_EQ(fios[0]->prof, c.prof);
        for (int j = 0; j < MAX_FIOS; j++) {
            SCOPED_TRACE(testing::Message() << "fio " << j);
            EXPECT_TRUE(fios[j]->terminado.load());
            if (j >= c.fios) {
                EXPECT_EQ(fios[j]->nos.load(), 0u);
                EXPECT_EQ(fios[j]->prof, 0);
                continue;
            }
            EXPECT_EQ(fios[j]->desvio, DESVIO[j]);
            EXPECT_EQ(fios[j]->principal, j == 0);
            EXPECT_NE(fios[j]->melhor, 0u);
            EXPECT_LE(fios[j]->prof, c.prof);
            if (j > 0 && DESVIO[j] + 1 > c.prof) {
                EXPECT_EQ(fios[j]->nos.load(), 0u);
                EXPECT_EQ(fios[j]->prof, 0);
            }
        }
    }
}

TEST_F(SmpFios, QuatroFiosInfinitoIsreadyStop) {
    const Posicao p = posicao("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    N_THREADS = 4;
    pedido.infinito = true;
    envia_depois(300, "isready\n");
    envia_depois(600, "stop\n");
    std::vector<std::string> saida;
    const Lance l = pensa(p, &saida);
    EXPECT_TRUE(legal(p, l));
    int readyok = 0;
    for (const auto& s : saida) readyok += s == "readyok";
    EXPECT_EQ(readyok, 1);
    EXPECT_FALSE(modo_infinito.load());
    EXPECT_FALSE(sair_depois);
    for (int j = 0; j < 4; j++) {
        EXPECT_TRUE(fios[j]->terminado.load());
        EXPECT_GT(fios[j]->nos.load(), 0u) << "fio " << j;
    }
    if (lance_ponder != 0) {
        Posicao q;
        executa_lance(p, q, l);
        EXPECT_TRUE(legal(q, lance_ponder));
    }
}

TEST_F(SmpFios, LimiteDuroParaTodos) {
    const Posicao p = posicao(INICIAL);
    N_THREADS = 3;
    pedido.movetime = 200;
    EXPECT_TRUE(legal(p, pensa(p)));
    for (int j = 0; j < 3; j++) EXPECT_TRUE(fios[j]->terminado.load());
}

TEST_F(SmpFios, PonderhitInstalaOsLimites) {
    const Posicao p = posicao(INICIAL);
    N_THREADS = 2;
    pedido.ponder = true;
    pedido.tempo = pedido.tempo_adv = 2000;
    envia_depois(200, "ponderhit\n");
    EXPECT_TRUE(legal(p, pensa(p)));
    EXPECT_FALSE(modo_ponder.load());
    EXPECT_FALSE(modo_infinito.load());
    EXPECT_TRUE(relogio.ponderhit_recebido());
    EXPECT_GT(relogio.pedidos().duro, 0);
    EXPECT_EQ(relogio.limites().suave, relogio.pedidos().suave);
    EXPECT_EQ(relogio.limites().duro, relogio.pedidos().duro);
}

TEST_F(SmpFios, PonderhitTerminaAIteracaoEmCurso) {
    // After the ponderhit the search ends by itself: at once when the soft limit is 0 (a clock
    // of 52 ms), or, on a clock whose hard limit is hours away, when a single legal move is pending.
    struct { const char* fen; std::int64_t tempo; std::int64_t suave; } casos[] = {
        {INICIAL, 52, 0},
        {"r1bQkb1r/ppp2ppp/2p5/4Pn2/8/5N2/PPP2PPP/RNB2RK1 b kq - 0 8", 1000000000, -2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fen);
        const Posicao p = posicao(c.fen);
        N_THREADS = 2;
        pedido.ponder = true;
        pedido.tempo = pedido.tempo_adv = c.tempo;
        envia_depois(300, "ponderhit\n");
        EXPECT_TRUE(legal(p, pensa(p)));
        EXPECT_FALSE(modo_ponder.load());
        if (c.suave >= 0) {
            EXPECT_EQ(relogio.limites().suave, c.suave);
        } else {
            EXPECT_GT(relogio.limites().duro, 3600 * 1000);
        }
    }
}

TEST_F(SmpFios, LinhasNaoReconhecidasFicamEmEspera) {
    const Posicao p = posicao(INICIAL);
    pedido.infinito = true;
    envia_depois(100, "position startpos moves e2e4\n\nsetoption name Hash value 1\r\n  stop \r\n");
    EXPECT_TRUE(legal(p, pensa(p)));
    EXPECT_EQ(pendentes, (std::vector<std::string>{"position startpos moves e2e4", "setoption name Hash value 1"}));
}

TEST_F(SmpFios, QuitParaEPedeSaida) {
    const Posicao p = posicao(INICIAL);
    N_THREADS = 2;
    pedido.infinito = true;
    envia_depois(100, "quit\n");
    EXPECT_TRUE(legal(p, pensa(p)));
    EXPECT_TRUE(sair_depois);
    EXPECT_FALSE(modo_infinito.load());
}

TEST_F(SmpFios, QuarnUsaUmSoFio) {
    const Posicao p = posicao(INICIAL);
    N_THREADS = 4;
    AVAL_MODO = 2;
    pedido.prof = 3;
    EXPECT_TRUE(legal(p, pensa(p)));
    EXPECT_EQ(fios[0]->prof, 3);
    // The other workers are not even allocated, unless an earlier search used them.
    for (int j = 1; j < 4; j++) {
        if (!fios[j]) continue;
        EXPECT_EQ(fios[j]->nos.load(), 0u) << "fio " << j;
        EXPECT_EQ(fios[j]->prof, 0) << "fio " << j;
    }
}

TEST_F(SmpFios, SemLancesLegais) {
    const Posicao p = posicao("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    N_THREADS = 4;
    pedido.prof = 5;
    EXPECT_EQ(pensa(p), 0u);
    EXPECT_EQ(lance_ponder, 0u);
}

}  // namespace

namespace {

void atrasa_fio_0(int id) {
    if (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST_F(SmpFios, PonderhitAntesDoFio0NaoVeAParagemDaPesquisaAnterior) {
    // The last search ended on a mate, so it published "a normal search would stop here". The
    // next one is a ponder search whose ponderhit is read before worker 0 has started: it must
    // still search (an iteration with its info line) instead of stopping on the old value.
    const Posicao mate = posicao("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    pedido.tempo = pedido.tempo_adv = 10000;
    std::vector<std::string> saida;
    EXPECT_TRUE(legal(mate, pensa(mate, &saida)));
    ASSERT_GT(fios[0]->valor, LIMIAR_MATE);

    const Posicao p = posicao("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
    for (int n : {1, 3}) {
        SCOPED_TRACE(testing::Message() << n << " fios");
        N_THREADS = n;
        pedido.ponder = true;
        envia("ponderhit\n");
        gancho_inicio_fio = atrasa_fio_0;
        const Lance l = pensa(p, &saida);
        gancho_inicio_fio = nullptr;
        EXPECT_TRUE(legal(p, l));
        EXPECT_TRUE(relogio.ponderhit_recebido());
        EXPECT_GE(fios[0]->prof, 1);
        bool com_pv = false;
        for (const auto& s : saida) com_pv |= s.rfind("info depth ", 0) == 0 && s.find(" pv ") != std::string::npos;
        EXPECT_TRUE(com_pv);
    }
}

}  // namespace
