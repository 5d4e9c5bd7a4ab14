// Evaluations per second of the simple and Kelto evaluations over a fixed set of positions.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "bench/comum/posicoes_eval.h"
#include "board/ataques.h"
#include "board/fen.h"
#include "eval/avaliacao.h"
#include "eval/kelto.h"
#include "eval/shashin.h"

namespace {

const char* const* const FENS = bancada::FENS_EVAL;
constexpr int N_FENS = bancada::N_FENS_EVAL;

volatile long long sumidouro;

// Best of several short trials: the machine may be shared, and the fastest trial is the one
// least disturbed by other work.
template <class F>
double mede(const std::vector<Posicao>& ps, F&& f) {
    using relogio = std::chrono::steady_clock;
    double melhor = 0;
    long long soma = 0;
    for (int tentativa = 0; tentativa < 7; tentativa++) {
        long long n = 0;
        const auto t0 = relogio::now();
        double dt = 0;
        do {
            for (int rep = 0; rep < 100; rep++)
                for (const Posicao& p : ps) soma += f(p);
            n += 100LL * (long long)ps.size();
            dt = std::chrono::duration<double>(relogio::now() - t0).count();
        } while (dt < 0.25);
        if (double(n) / dt > melhor) melhor = double(n) / dt;
    }
    sumidouro = soma;
    return melhor;
}

}  // namespace

int main(int argc, char** argv) {
    // An optional argument picks one measurement: simples, kelto, medidas or inteiro.
    const std::string so = argc > 1 ? argv[1] : "";
    inicia_tabelas();
    inicia_zobrist();
    inicia_avaliacao();
    std::vector<Posicao> ps;
    for (int i = 0; i < N_FENS; i++) {
        Posicao p{};
        if (le_fen(p, FENS[i])) ps.push_back(p);
    }
    std::printf("positions: %zu (best of 7 trials, single thread)\n", ps.size());
    // The root analysis of a middlegame sets the style coordinate, as before a search.
    shashin_raiz(ps[16]);

    if (so.empty() || so == "simples")
        std::printf("avalia:                          %10.0f evaluations/s\n",
                    mede(ps, [](const Posicao& p) { return avalia(p); }));
    if (so.empty() || so == "kelto")
        std::printf("avalia_kelto (default options):  %10.0f evaluations/s\n",
                    mede(ps, [](const Posicao& p) { return avalia_kelto(p); }));
    MedidasSH m;
    if (so.empty() || so == "medidas")
        std::printf("avalia_kelto with measures:      %10.0f evaluations/s\n",
                    mede(ps, [&m](const Posicao& p) { return avalia_kelto(p, &m); }));
    SHASHIN = false;
    AVAL_LOG = false;
    if (so.empty() || so == "inteiro")
        std::printf("avalia_kelto (Shashin, log off): %10.0f evaluations/s\n",
                    mede(ps, [](const Posicao& p) { return avalia_kelto(p); }));
    return 0;
}
