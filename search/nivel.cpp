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

// The two rows a rating lies between and its place from the first (0) to the second (1);
// outside the table both rows are the end it passed.
struct Trecho {
    const PontoNivel* a;
    const PontoNivel* b;
    double f;
};

Trecho trecho(int elo) {
    if (elo <= TABELA_NIVEL[0].elo) return {&TABELA_NIVEL[0], &TABELA_NIVEL[0], 0.0};
    for (int i = 1; i < N_PONTOS; i++) {
        const PontoNivel& a = TABELA_NIVEL[i - 1];
        const PontoNivel& b = TABELA_NIVEL[i];
        if (elo <= b.elo) return {&a, &b, double(elo - a.elo) / double(b.elo - a.elo)};
    }
    return {&TABELA_NIVEL[N_PONTOS - 1], &TABELA_NIVEL[N_PONTOS - 1], 0.0};
}

// Budget between two rows: geometric, as strength grows with the logarithm of the nodes.
std::uint64_t nos_de(int elo) {
    const Trecho t = trecho(elo);
    if (t.a == t.b) return t.a->nos;
    const double la = std::log(double(t.a->nos)), lb = std::log(double(t.b->nos));
    return std::max<std::uint64_t>(1, std::uint64_t(std::llround(std::exp(la + t.f * (lb - la)))));
}

// Share of replies overlooked between two rows: linear.
int descuido_de_elo(int elo) {
    const Trecho t = trecho(elo);
    return int(std::lround(t.a->descuido + t.f * (t.b->descuido - t.a->descuido)));
}

std::mt19937_64& gerador() {
    // Seeded on the first draw; later calls continue the same sequence.
    static std::mt19937_64 g(static_cast<std::uint64_t>(std::time(nullptr)) * 0x9E3779B97F4A7C15ULL ^
                             static_cast<std::uint64_t>(agora_ns()));
    return g;
}

}  // namespace

bool forca_limitada() { return LIMITA_FORCA && ELO_ALVO < ELO_MAXIMO; }

Nivel nivel_de(int elo) {
    elo = std::clamp(elo, ELO_MINIMO, ELO_MAXIMO);
    // 0 at the top of the range, 1 at the reference rating and below: the weaker levels
    // draw as it does and differ by what they overlook.
    const double fraco = double(ELO_MAXIMO - std::max(elo, ELO_REFERENCIA)) / double(ELO_MAXIMO - ELO_REFERENCIA);
    Nivel nv;
    nv.nos = nos_de(elo);
    nv.linhas = elo >= ELO_MAXIMO ? 1 : 2 + int(std::lround(fraco));
    nv.perda = int(std::lround(80 * fraco));
    nv.temperatura = int(std::lround(30 * fraco));
    nv.descuido = elo < ELO_REFERENCIA ? descuido_de_elo(elo) : 0;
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
        // At temperature 30 a move 30 behind weighs about 0.37 against 1. A score above the first
        // one's counts as no loss, so nothing outweighs the best.
        peso[i] = serve ? std::exp(-double(std::max(perda, 0)) / nv.temperatura) : 0.0;
        if (i == 0) peso[i] = 1.0;
        total += peso[i];
    }
    // With weights 1 and 0.37, a draw of 0.8 gives 1.096; taking off 1 leaves 0.096, which selects
    // the second move. Zero weights are never selected.
    double alvo = sorteio * total;
    for (int i = 0; i < m; i++) {
        if (alvo < peso[i]) return c[i].l;
        alvo -= peso[i];
    }
    // Reached only if rounding leaves alvo past the last weight.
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

void semeia_nivel(std::uint64_t semente) { gerador().seed(semente); }

Descuido descuido_do_nivel(const Nivel& nv) {
    return descuido_de(nv.descuido, nv.descuido > 0 ? gerador()() : 0);
}

std::int64_t pausa_do_nivel(bool ponder, bool infinito) {
    // Half the soft limit, up to a second, as a person who has seen the move still looks at it;
    // none on a clock with no time to spare.
    const std::int64_t suave = relogio.pedidos().suave;
    return !ponder && !infinito && suave >= 100 ? std::min<std::int64_t>(suave / 2, 1000) : 0;
}

void pausa_nivel(std::int64_t ms) {
    while (relogio.decorrido_ms(relogio.agora()) < ms && !entrada_disponivel()) dorme_ms(1);
}
