// The magic-number search. Each table takes the first candidate of the shared stream,
// counted from where the previous table stopped, that maps its subsets without a
// harmful collision. Several threads may share a table's candidates: the stream is
// jumped ahead to each block of candidates, and the lowest working index wins, so the
// numbers and the final generator state are those of a search on one thread.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include "board/ataques.h"
#include "platform/plataforma.h"
using std::size_t;

namespace {

// Bits set in a byte: the candidate filter looks at the top byte of a product,
// and the generic build has no population-count instruction.
constexpr auto POP8 = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; i++) t[i] = std::uint8_t(std::popcount(unsigned(i)));
    return t;
}();

constexpr int N_TABELAS = 128;   // bishop then rook for each square
constexpr int MAX_THREADS = 8;
constexpr u64 BLOCO = 512;       // candidates in one piece of shared work
constexpr u64 NENHUM = ~u64(0);

// What a square's search needs: the mask, and each subset with an id of its attack set.
struct Preparo {
    u64 mascara = 0;
    int desloc = 0;
    std::vector<u64> subs;
    std::vector<std::uint32_t> ids;
    std::vector<u64> distintos;
};

void prepara(int casa, bool bispo, Preparo& p) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    p.mascara = mascara_relevante(casa, bispo);
    const int n = popcount(p.mascara);
    p.desloc = 64 - n;
    const size_t tamanho = size_t(1) << n;
    std::vector<u64> subs;
    std::vector<std::uint32_t> ids;
    subs.reserve(tamanho);
    ids.reserve(tamanho);
    u64 sub = 0;
    do {
        const u64 a = ataques_deslizantes(casa, sub, dx, dy);
        std::uint32_t id = 0;
        while (id < p.distintos.size() && p.distintos[id] != a) id++;
        if (id == p.distintos.size()) p.distintos.push_back(a);
        subs.push_back(sub);
        ids.push_back(id);
        sub = p.mascara & (sub - p.mascara);
    } while (sub != 0);

    // Whether a candidate works does not depend on the order in which the subsets are
    // tried, so try the few-blocker subsets first: most bad candidates fail among them.
    std::vector<std::uint32_t> ordem(subs.size());
    for (std::uint32_t i = 0; i < ordem.size(); i++) ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return popcount(subs[a]) < popcount(subs[b]); });
    p.subs.resize(ordem.size());
    p.ids.resize(ordem.size());
    for (size_t i = 0; i < ordem.size(); i++) {
        p.subs[i] = subs[ordem[i]];
        p.ids[i] = ids[ordem[i]];
    }
}

// One candidate: three draws ANDed, a sparse number.
inline u64 sorteia(u64& estado) {
    const u64 a = xorshift_passo(estado);
    const u64 b = xorshift_passo(estado);
    return a & b & xorshift_passo(estado);
}

inline bool passa_filtro(u64 mascara, u64 candidato) { return POP8[(mascara * candidato) >> 56] >= 6; }

// Slots of one thread: (attempt << 32) | id, so that a slot left by an earlier attempt,
// of this table or another, counts as free.
struct Rascunho {
    std::vector<u64> slot = std::vector<u64>(size_t(1) << 12, 0);
    u64 tentativa = 0;
};

bool sem_colisao(const Preparo& p, u64 candidato, Rascunho& r) {
    const u64 marca = ++r.tentativa << 32;
    const u64* subs = p.subs.data();
    const std::uint32_t* ids = p.ids.data();
    u64* slot = r.slot.data();
    const size_t total = p.subs.size();
    const int desloc = p.desloc;
    for (size_t i = 0; i < total; i++) {
        const size_t idx = size_t((subs[i] * candidato) >> desloc);
        const u64 e = slot[idx];
        if (e < marca)
            slot[idx] = marca | ids[i];
        else if (std::uint32_t(e) != ids[i])
            return false;
    }
    return true;
}

// The first working candidate from `estado`, which is left after its draws.
u64 procura_sequencial(const Preparo& p, u64& estado, Rascunho& r) {
    for (;;) {
        const u64 c = sorteia(estado);
        if (passa_filtro(p.mascara, c) && sem_colisao(p, c, r)) return c;
    }
}

void preenche(const Preparo& p, u64 magico, Magia& m, u64* fatia) {
    m.mascara = p.mascara;
    m.magico = magico;
    m.desloc = p.desloc;
    m.ataques = fatia;
    for (size_t i = 0; i < p.subs.size(); i++) fatia[(p.subs[i] * magico) >> p.desloc] = p.distintos[p.ids[i]];
}

Magia& magia_de(int t) { return t % 2 == 0 ? magia_bispo[t / 2] : magia_torre[t / 2]; }

// Start of each table's slice: slices lie in square order within each of the two tables.
std::array<u64*, N_TABELAS> fatias() {
    std::array<u64*, N_TABELAS> f{};
    size_t b = 0, t = 0;
    for (int s = 0; s < 64; s++) {
        f[2 * s] = tabela_bispo.data() + b;
        b += size_t(1) << popcount(mascara_relevante(s, true));
        f[2 * s + 1] = tabela_torre.data() + t;
        t += size_t(1) << popcount(mascara_relevante(s, false));
    }
    return f;
}

void procura_num_thread() {
    const auto f = fatias();
    Preparo p;
    Rascunho r;
    for (int t = 0; t < N_TABELAS; t++) {
        p = Preparo{};
        prepara(t / 2, t % 2 == 0, p);
        const u64 magico = procura_sequencial(p, aleatorio_estado, r);
        preenche(p, magico, magia_de(t), f[t]);
    }
}

// Work shared by the calling thread (index 0) and its helpers. Job 1 prepares every
// table; job 2 + t searches table t; `fim` with a new job number sends the helpers home.
struct alignas(64) Achado {
    u64 indice;  // candidate index from the table's start, NENHUM when none
    u64 estado;  // generator state after that candidate's draws
    u64 magico;
};

struct Partilha {
    std::array<Preparo, N_TABELAS> preparos;
    std::atomic<u64> trabalho{0};
    std::atomic<bool> fim{false};
    std::atomic<int> ativos{0};
    alignas(64) std::atomic<int> proxima_tabela{0};
    alignas(64) std::atomic<u64> proximo_bloco{0};
    alignas(64) std::atomic<u64> melhor{NENHUM};
    u64 base = 0;  // generator state where the current table starts
    std::array<Achado, MAX_THREADS> achados{};
};

struct Ajudante {
    Partilha* partilha;
    int indice;
};

void espera_curta(int& voltas) {
    if (++voltas > 64) std::this_thread::yield();
}

void procura_blocos(Partilha& ps, int tabela, int eu, Rascunho& r) {
    const Preparo& p = ps.preparos[tabela];
    Achado& meu = ps.achados[eu];
    meu.indice = NENHUM;
    for (;;) {
        const u64 inicio = ps.proximo_bloco.fetch_add(1, std::memory_order_relaxed) * BLOCO;
        if (inicio >= ps.melhor.load(std::memory_order_relaxed)) return;
        u64 estado = salta_estado(ps.base, 3 * inicio);
        for (u64 i = inicio; i < inicio + BLOCO; i++) {
            // A lower index found elsewhere makes the rest of this block useless.
            if ((i & 31) == 0 && i >= ps.melhor.load(std::memory_order_relaxed)) return;
            const u64 c = sorteia(estado);
            if (!passa_filtro(p.mascara, c) || !sem_colisao(p, c, r)) continue;
            meu.indice = i;
            meu.estado = estado;
            meu.magico = c;
            u64 visto = ps.melhor.load(std::memory_order_relaxed);
            while (i < visto && !ps.melhor.compare_exchange_weak(visto, i, std::memory_order_relaxed)) {
            }
            return;
        }
    }
}

void faz_trabalho(Partilha& ps, u64 trabalho, int eu, Rascunho& r) {
    if (trabalho == 1) {
        for (int t; (t = ps.proxima_tabela.fetch_add(1, std::memory_order_relaxed)) < N_TABELAS;)
            prepara(t / 2, t % 2 == 0, ps.preparos[t]);
    } else {
        procura_blocos(ps, int(trabalho - 2), eu, r);
    }
    ps.ativos.fetch_sub(1, std::memory_order_release);
}

void corre_ajudante(void* arg) {
    const Ajudante a = *static_cast<Ajudante*>(arg);
    Partilha& ps = *a.partilha;
    Rascunho r;
    u64 visto = 0;
    for (;;) {
        u64 t;
        int voltas = 0;
        while ((t = ps.trabalho.load(std::memory_order_acquire)) == visto) espera_curta(voltas);
        visto = t;
        if (ps.fim.load(std::memory_order_relaxed)) return;
        faz_trabalho(ps, t, a.indice, r);
    }
}

// Hands a job to everyone, does its own part and waits for the others'.
void reparte(Partilha& ps, int participantes, u64 trabalho, Rascunho& r) {
    ps.ativos.store(participantes, std::memory_order_relaxed);
    ps.trabalho.store(trabalho, std::memory_order_release);
    faz_trabalho(ps, trabalho, 0, r);
    int voltas = 0;
    while (ps.ativos.load(std::memory_order_acquire) != 0) espera_curta(voltas);
}

}  // namespace

void prepara_magia(int casa, bool bispo, Magia& m, std::vector<u64>& tabela, u64& usados) {
    Preparo p;
    prepara(casa, bispo, p);
    Rascunho r;
    const u64 magico = procura_sequencial(p, aleatorio_estado, r);
    preenche(p, magico, m, tabela.data() + usados);
    usados += p.subs.size();
}

void procura_magias(int threads) {
    if (threads <= 0) threads = int(std::min(std::thread::hardware_concurrency(), unsigned(MAX_THREADS)));
    threads = std::clamp(threads, 1, MAX_THREADS);
    if (threads == 1) {
        procura_num_thread();
        return;
    }
    auto ps = std::make_unique<Partilha>();
    std::array<Ajudante, MAX_THREADS> ajudantes{};
    std::array<std::uint64_t, MAX_THREADS> ids{};
    int criados = 0;
    for (int i = 1; i < threads; i++) {
        ajudantes[criados] = Ajudante{ps.get(), criados + 1};
        if (!cria_thread_unida(corre_ajudante, &ajudantes[criados], ids[criados])) break;
        criados++;
    }
    if (criados == 0) {
        procura_num_thread();
        return;
    }
    const int participantes = criados + 1;
    Rascunho r;
    reparte(*ps, participantes, 1, r);
    const auto f = fatias();
    ps->base = aleatorio_estado;
    for (int t = 0; t < N_TABELAS; t++) {
        ps->proximo_bloco.store(0, std::memory_order_relaxed);
        ps->melhor.store(NENHUM, std::memory_order_relaxed);
        reparte(*ps, participantes, 2 + u64(t), r);
        const u64 melhor = ps->melhor.load(std::memory_order_relaxed);
        int quem = 0;
        while (ps->achados[quem].indice != melhor) quem++;
        ps->base = ps->achados[quem].estado;
        preenche(ps->preparos[t], ps->achados[quem].magico, magia_de(t), f[t]);
    }
    aleatorio_estado = ps->base;
    ps->fim.store(true, std::memory_order_relaxed);
    ps->trabalho.store(2 + N_TABELAS, std::memory_order_release);
    for (int i = 0; i < criados; i++) espera_thread(ids[i]);
}
