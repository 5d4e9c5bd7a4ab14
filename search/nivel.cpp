#include "search/nivel.h"
#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/entrada.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/raiz.h"
#include "search/relogio.h"
#include "search/smp.h"
#include "search/tt.h"

namespace {

constexpr int N_PONTOS = int(sizeof(TABELA_NIVEL) / sizeof(TABELA_NIVEL[0]));
static_assert(TABELA_NIVEL[0].elo <= ELO_MINIMO, "the table starts at the lowest rating");

// Budget between two rows: geometric, as strength grows with the logarithm of the nodes.
std::uint64_t nos_de(int elo) {
    if (elo <= TABELA_NIVEL[0].elo) return TABELA_NIVEL[0].nos;
    for (int i = 1; i < N_PONTOS; i++) {
        const PontoNivel& a = TABELA_NIVEL[i - 1];
        const PontoNivel& b = TABELA_NIVEL[i];
        if (elo > b.elo) continue;
        const double f = double(elo - a.elo) / double(b.elo - a.elo);
        const double ln = std::log(double(a.nos)) + f * (std::log(double(b.nos)) - std::log(double(a.nos)));
        return std::max<std::uint64_t>(1, std::uint64_t(std::llround(std::exp(ln))));
    }
    return TABELA_NIVEL[N_PONTOS - 1].nos;
}

std::mt19937_64& gerador() {
    static std::mt19937_64 g(static_cast<std::uint64_t>(std::time(nullptr)) * 0x9E3779B97F4A7C15ULL ^
                             static_cast<std::uint64_t>(agora_ns()));
    return g;
}

}  // namespace

bool forca_limitada() { return LIMITA_FORCA && ELO_ALVO < ELO_MAXIMO; }

Nivel nivel_de(int elo) {
    elo = std::clamp(elo, ELO_MINIMO, ELO_MAXIMO);
    // 0 at the top of the range, 1 at the bottom.
    const double fraco = double(ELO_MAXIMO - elo) / double(ELO_MAXIMO - ELO_MINIMO);
    Nivel nv;
    nv.nos = nos_de(elo);
    nv.linhas = elo >= ELO_MAXIMO ? 1 : 2 + int(std::lround(fraco));
    nv.perda = int(std::lround(80 * fraco));
    nv.temperatura = int(std::lround(30 * fraco));
    return nv;
}

Lance escolhe_candidato(const Candidato* c, int n, const Nivel& nv, double sorteio) {
    const int melhor = c[0].valor;
    // A mate that was seen is played: a longer one drawn each move might never arrive.
    if (n <= 1 || nv.linhas <= 1 || nv.temperatura <= 0 || melhor > LIMIAR_MATE) return c[0].l;
    double peso[256];
    double total = 0;
    const int m = std::min({n, nv.linhas, 256});
    for (int i = 0; i < m; i++) {
        const int v = c[i].valor;
        const int perda = melhor - v;
        bool serve = perda <= nv.perda;
        // A mate the best move avoids is not walked into.
        if (v < -LIMIAR_MATE && melhor >= -LIMIAR_MATE) serve = false;
        peso[i] = serve ? std::exp(-double(std::max(perda, 0)) / nv.temperatura) : 0.0;
        if (i == 0) peso[i] = 1.0;
        total += peso[i];
    }
    double alvo = sorteio * total;
    for (int i = 0; i < m; i++) {
        if (alvo < peso[i]) return c[i].l;
        alvo -= peso[i];
    }
    return c[0].l;
}

Lance lance_do_nivel(int b, Lance melhor, Lance& ponder) {
    if (fios[b]->melhor == 0) b = 0;
    const LinhaRaiz* ls = nullptr;
    const int n = linhas_raiz(*fios[b], ls);
    if (n < 1 || ls[0].pv_n < 1 || ls[0].pv[0] != melhor) return melhor;
    Candidato c[MAX_MULTIPV];
    const LinhaRaiz* de[MAX_MULTIPV];
    int m = 0;
    for (int j = 0; j < n; j++) {
        // The best line leads whatever its kind; a bound below it is no score to compare.
        if (ls[j].pv_n < 1 || (j > 0 && ls[j].tipo != TT_EXATO)) continue;
        de[m] = &ls[j];
        c[m++] = Candidato{ls[j].pv[0], ls[j].valor};
    }
    const Lance l = escolhe_candidato(c, m, nivel_de(ELO_ALVO), sorteio_nivel());
    for (int j = 0; j < m && l != melhor; j++)
        if (c[j].l == l) ponder = de[j]->pv_n > 1 ? de[j]->pv[1] : 0;
    return l;
}

double sorteio_nivel() { return std::uniform_real_distribution<double>(0.0, 1.0)(gerador()); }

std::int64_t pausa_do_nivel(bool ponder, bool infinito) {
    // Half the soft limit, up to a second, as a person who has seen the move still looks at it;
    // none on a clock with no time to spare.
    const std::int64_t suave = relogio.pedidos().suave;
    return !ponder && !infinito && suave >= 100 ? std::min<std::int64_t>(suave / 2, 1000) : 0;
}

void pausa_nivel(std::int64_t ms) {
    while (relogio.decorrido_ms(relogio.agora()) < ms && !entrada_disponivel()) dorme_ms(1);
}
