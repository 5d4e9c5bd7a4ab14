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
#ifdef __AVX2__
#include <immintrin.h>
#endif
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
constexpr u64 BLOCO = 1024;      // candidates in one piece of work
constexpr u64 NENHUM = ~u64(0);
constexpr std::uint32_t VAZIO_BLOCO = ~std::uint32_t(0);  // no working candidate in a block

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

inline bool passa_filtro(u64 mascara, u64 candidato) {
#ifdef __POPCNT__
    return std::popcount((mascara * candidato) >> 56) >= 6;
#else
    return POP8[(mascara * candidato) >> 56] >= 6;
#endif
}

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

#ifdef __AVX2__
constexpr u64 MULT_SAIDA = 0x2545F4914F6CDD1DULL;  // xorshift64*'s output multiplier

// xorshift64*'s state step in each of four lanes.
inline __m256i passo_4(__m256i x) {
    x = _mm256_xor_si256(x, _mm256_srli_epi64(x, 12));
    x = _mm256_xor_si256(x, _mm256_slli_epi64(x, 25));
    return _mm256_xor_si256(x, _mm256_srli_epi64(x, 27));
}

// Each lane times a constant given as its two 32-bit halves, modulo 2^64.
inline __m256i vezes_4(__m256i a, __m256i b_lo, __m256i b_hi) {
    const __m256i baixo = _mm256_mul_epu32(a, b_lo);
    const __m256i cruz = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), b_lo), _mm256_mul_epu32(a, b_hi));
    return _mm256_add_epi64(baixo, _mm256_slli_epi64(cruz, 32));
}
#endif

// Searches one block; VAZIO_BLOCO when it holds no working candidate or when `desiste`
// says the block is no longer needed. The block's eight parts draw side by side, each from
// its own jumped state, so that the eight chains of the generator overlap; the candidates
// that pass the filter are then tried in index order.
template <class Desiste>
std::uint32_t procura_bloco(const Preparo& p, u64 estado, Rascunho& r, Desiste desiste) {
    constexpr int L = 8;
    constexpr int Q = int(BLOCO / L);
    static const SaltoFixo parte(3 * u64(Q));
    alignas(32) u64 e[L];
    e[0] = estado;
    for (int k = 1; k < L; k++) e[k] = parte.aplica(e[k - 1]);
    u64 cand[L][Q];
    std::uint16_t onde[L][Q];
    int n[L] = {};
    const u64 mascara = p.mascara;
#ifdef __AVX2__
    // Parts 0-3 in the lanes of one register, 4-7 in another.
    __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(e));
    __m256i y = _mm256_load_si256(reinterpret_cast<const __m256i*>(e + 4));
    const __m256i k_lo = _mm256_set1_epi64x(std::int64_t(MULT_SAIDA & 0xFFFFFFFF));
    const __m256i k_hi = _mm256_set1_epi64x(std::int64_t(MULT_SAIDA >> 32));
    const __m256i m_lo = _mm256_set1_epi64x(std::int64_t(mascara & 0xFFFFFFFF));
    const __m256i m_hi = _mm256_set1_epi64x(std::int64_t(mascara >> 32));
    const __m256i bits_nibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2,
                                                 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i cinco = _mm256_set1_epi64x(5), quinze = _mm256_set1_epi64x(15);
    auto passa = [&](__m256i c) {
        const __m256i topo = _mm256_srli_epi64(vezes_4(c, m_lo, m_hi), 56);
        const __m256i uns = _mm256_add_epi8(_mm256_shuffle_epi8(bits_nibble, _mm256_and_si256(topo, quinze)),
                                            _mm256_shuffle_epi8(bits_nibble, _mm256_srli_epi64(topo, 4)));
        return _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(uns, cinco)));
    };
    alignas(32) u64 cv[L];
    for (int i = 0; i < Q; i++) {
        x = passo_4(x);
        y = passo_4(y);
        __m256i c = vezes_4(x, k_lo, k_hi), d = vezes_4(y, k_lo, k_hi);
        x = passo_4(x);
        y = passo_4(y);
        c = _mm256_and_si256(c, vezes_4(x, k_lo, k_hi));
        d = _mm256_and_si256(d, vezes_4(y, k_lo, k_hi));
        x = passo_4(x);
        y = passo_4(y);
        c = _mm256_and_si256(c, vezes_4(x, k_lo, k_hi));
        d = _mm256_and_si256(d, vezes_4(y, k_lo, k_hi));
        const int bits = passa(c) | (passa(d) << 4);
        _mm256_store_si256(reinterpret_cast<__m256i*>(cv), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(cv + 4), d);
        for (int k = 0; k < L; k++) {
            cand[k][n[k]] = cv[k];
            onde[k][n[k]] = std::uint16_t(i);
            n[k] += (bits >> k) & 1;
        }
    }
#else
    for (int i = 0; i < Q; i++) {
        for (int k = 0; k < L; k++) {
            const u64 c = sorteia(e[k]);
            cand[k][n[k]] = c;
            onde[k][n[k]] = std::uint16_t(i);
            n[k] += passa_filtro(mascara, c);
        }
    }
#endif
    for (int k = 0; k < L; k++)
        for (int j = 0; j < n[k]; j++) {
            if ((j & 15) == 0 && desiste()) return VAZIO_BLOCO;
            if (sem_colisao(p, cand[k][j], r)) return std::uint32_t(k * Q + onde[k][j]);
        }
    return VAZIO_BLOCO;
}

// The first working candidate from `estado`, which is left after its draws.
u64 procura_sequencial(const Preparo& p, u64& estado, Rascunho& r) {
    static const SaltoFixo bloco_inteiro(3 * BLOCO);
    for (;;) {
        const std::uint32_t i = procura_bloco(p, estado, r, [] { return false; });
        if (i != VAZIO_BLOCO) {
            estado = salta_estado(estado, 3 * u64(i));
            return sorteia(estado);
        }
        estado = bloco_inteiro.aplica(estado);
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

// Worker threads search blocks of the current table ahead of the calling thread and publish what
// each block holds; the calling thread walks the blocks in order, takes a published result
// or searches the block itself, and never waits long for a worker: a worker that the
// system has put aside only costs the block done twice, and every result stays the same.
constexpr int ANEL = 4096;              // published blocks, by block number modulo this
constexpr std::int64_t ESPERA_NS = 20000;  // how long to wait for a block a worker took

// A published block: table + 1 in bits 56-63, block number in 32-55, result in 0-31
// (the index of the working candidate in the block, or VAZIO_BLOCO).
constexpr u64 etiqueta(int tabela, u64 bloco) { return (u64(tabela + 1) << 56) | ((bloco & 0xFFFFFF) << 32); }

struct Partilha {
    std::array<Preparo, N_TABELAS> preparos;
    std::array<std::atomic<int>, N_TABELAS> preparo{};  // 0 free, 1 being built, 2 ready
    std::array<u64, N_TABELAS> bases{};                 // generator state at each table's start
    std::array<std::atomic<u64>, N_TABELAS> achado{};   // lowest block known to hold a working candidate
    std::array<std::atomic<u64>, ANEL> blocos{};
    alignas(64) std::atomic<int> proxima_prep{0};
    alignas(64) std::atomic<u64> vez{0};  // (table << 32) | next block to hand out
    alignas(64) std::atomic<bool> fim{false};
    Partilha() {
        for (auto& a : achado) a.store(NENHUM, std::memory_order_relaxed);
    }
};

// Workers with nothing to do give their processor away after a short spin.
void pausa(int& voltas) {
    if (++voltas > 32) std::this_thread::yield();
}

inline void respira() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Searches block `bloco` of table t, taken from the shared counter, and publishes what it
// holds, unless a lower block turned out to hold a working candidate meanwhile.
void procura_e_publica(Partilha& ps, int t, u64 bloco, const Preparo& p, Rascunho& r) {
    const std::uint32_t res = procura_bloco(p, salta_estado(ps.bases[t], 3 * BLOCO * bloco), r, [&] {
        return bloco > ps.achado[t].load(std::memory_order_relaxed);
    });
    if (res != VAZIO_BLOCO) {
        u64 visto = ps.achado[t].load(std::memory_order_relaxed);
        while (bloco < visto && !ps.achado[t].compare_exchange_weak(visto, bloco, std::memory_order_relaxed)) {
        }
    } else if (bloco > ps.achado[t].load(std::memory_order_relaxed)) {
        return;  // given up: publish nothing
    }
    ps.blocos[bloco % ANEL].store(etiqueta(t, bloco) | res, std::memory_order_release);
}

void corre_trabalhador(void* arg) {
    Partilha& ps = *static_cast<Partilha*>(arg);
    Rascunho r;
    Preparo meu;
    int meu_de = -1;
    for (int t; (t = ps.proxima_prep.fetch_add(1, std::memory_order_relaxed)) < N_TABELAS;) {
        int livre = 0;
        if (ps.preparo[t].compare_exchange_strong(livre, 1, std::memory_order_relaxed)) {
            prepara(t / 2, t % 2 == 0, ps.preparos[t]);
            ps.preparo[t].store(2, std::memory_order_release);
        }
    }
    int voltas = 0;
    while (!ps.fim.load(std::memory_order_relaxed)) {
        const u64 v = ps.vez.fetch_add(1, std::memory_order_acq_rel);
        const int t = int(v >> 32);
        const u64 bloco = v & 0xFFFFFFFF;
        if (t >= N_TABELAS || bloco >= ANEL || bloco > ps.achado[t].load(std::memory_order_relaxed)) {
            // Nothing useful in this table any more: wait for the next one.
            while (!ps.fim.load(std::memory_order_relaxed) && int(ps.vez.load(std::memory_order_acquire) >> 32) == t)
                pausa(voltas);
            continue;
        }
        voltas = 0;
        const Preparo* p = &ps.preparos[t];
        if (ps.preparo[t].load(std::memory_order_acquire) != 2) {
            if (meu_de != t) {
                meu = Preparo{};
                prepara(t / 2, t % 2 == 0, meu);
                meu_de = t;
            }
            p = &meu;
        }
        procura_e_publica(ps, t, bloco, *p, r);
    }
}

// The calling thread's walk through table t's blocks; returns the working candidate's index.
// A block that a worker has taken and not yet published is waited for by searching the next
// free block meanwhile; if it stays missing for long, its worker has been put aside and the
// block is searched here.
u64 percorre(Partilha& ps, int t, const Preparo& p, Rascunho& r) {
    const u64 base = ps.bases[t];
    auto aqui = [&](u64 bloco) { return procura_bloco(p, salta_estado(base, 3 * BLOCO * bloco), r, [] { return false; }); };
    for (u64 bloco = 0;; bloco++) {
        const u64 quero = etiqueta(t, bloco);
        std::int64_t desde = 0;
        u64 e;
        for (;;) {
            e = ps.blocos[bloco % ANEL].load(std::memory_order_acquire);
            if ((e & ~u64(0xFFFFFFFF)) == quero) break;
            u64 v = ps.vez.load(std::memory_order_relaxed);
            if ((v & 0xFFFFFFFF) <= bloco) {
                // Nobody has it: take it.
                if (ps.vez.compare_exchange_weak(v, (u64(t) << 32) | (bloco + 1), std::memory_order_relaxed)) {
                    e = quero | aqui(bloco);
                    break;
                }
                continue;
            }
            const std::int64_t agora = agora_ns();
            if (desde == 0) desde = agora;
            if (bloco >= ANEL || agora - desde > ESPERA_NS) {
                e = quero | aqui(bloco);
                break;
            }
            const u64 livre = ps.vez.fetch_add(1, std::memory_order_relaxed) & 0xFFFFFFFF;
            if (livre < ANEL && livre <= ps.achado[t].load(std::memory_order_relaxed))
                procura_e_publica(ps, t, livre, p, r);
            else
                respira();
        }
        const std::uint32_t res = std::uint32_t(e);
        if (res != VAZIO_BLOCO) return bloco * BLOCO + res;
    }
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
    ps->bases[0] = aleatorio_estado;
    ps->vez.store(1, std::memory_order_release);  // table 0; block 0 is the calling thread's
    std::array<std::uint64_t, MAX_THREADS> ids{};
    int criados = 0;
    while (criados < threads - 1 && cria_thread_unida(corre_trabalhador, ps.get(), ids[criados])) criados++;
    if (criados == 0) {
        procura_num_thread();
        return;
    }
    const auto f = fatias();
    Rascunho r;
    Preparo local;
    u64 estado = aleatorio_estado;
    for (int t = 0; t < N_TABELAS; t++) {
        // The table's preparation: shared if ready or free to build, else one of our own.
        const Preparo* p = &ps->preparos[t];
        int livre = 0;
        if (ps->preparo[t].compare_exchange_strong(livre, 1, std::memory_order_acquire)) {
            prepara(t / 2, t % 2 == 0, ps->preparos[t]);
            ps->preparo[t].store(2, std::memory_order_release);
        } else if (ps->preparo[t].load(std::memory_order_acquire) != 2) {
            local = Preparo{};
            prepara(t / 2, t % 2 == 0, local);
            p = &local;
        }
        const u64 indice = percorre(*ps, t, *p, r);
        estado = salta_estado(ps->bases[t], 3 * indice);
        const u64 magico = sorteia(estado);
        preenche(*p, magico, magia_de(t), f[t]);
        if (t + 1 < N_TABELAS) ps->bases[t + 1] = estado;
        ps->vez.store((u64(t + 1) << 32) | 1, std::memory_order_release);
    }
    aleatorio_estado = estado;
    ps->fim.store(true, std::memory_order_relaxed);
    for (int i = 0; i < criados; i++) espera_thread(ids[i]);
}
