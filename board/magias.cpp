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
#include <vector>
#include <immintrin.h>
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

constexpr size_t MAX_SUBS = size_t(1) << 12;
constexpr std::uint32_t MAX_IDS = 256;  // nearest-blocker combinations: at most 144

// Room for one table's subsets and their ids.
struct Espaco {
    u64 subs[MAX_SUBS];
    std::uint32_t ids[MAX_SUBS];
};

// What a square's search needs: the mask, and each subset with an id of its attack set.
struct Preparo {
    u64 mascara = 0;
    int desloc = 0;
    size_t total = 0;
    u64* subs = nullptr;  // in room that the caller owns
    std::uint32_t* ids = nullptr;
    std::array<u64, MAX_IDS> distintos;  // the attack set of each id
    int n_bits = 0;
    std::array<std::uint8_t, 12> bits{};  // the mask's squares, for the one-blocker subsets
    // Where a one-blocker subset's index comes from in the candidate (all ones past n_bits).
    alignas(32) std::array<u64, 12> janelas{};
};

// The attack set of a subset is fixed by the nearest blocker on each ray, so a subset's id
// is the position of that blocker on each ray (the ray's length when it has none), read as
// one number in mixed radix: equal ids, equal attack sets.
struct Raios {
    int n = 0;
    u64 casas[4]{};          // the ray's relevant squares
    bool sobe[4]{};          // nearest first is the lowest square
    std::uint32_t peso[4]{};
    u64 ataque[4][8]{};      // attacks along the ray up to each blocker; [length]: to the edge
    std::uint8_t posicao[64]{};  // a relevant square's place on its ray, nearest 0
    std::uint32_t n_ids = 1;
};
static_assert(MAX_IDS >= 144);

Raios raios_de(int casa, bool bispo, u64 mascara) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    Raios r;
    for (int d = 0; d < 4; d++) {
        int x = (casa & 7) + dx[d], y = (casa >> 3) + dy[d];
        if (x < 0 || x > 7 || y < 0 || y > 7) continue;
        const int i = r.n++;
        r.sobe[i] = dy[d] > 0 || (dy[d] == 0 && dx[d] > 0);
        int comprimento = 0;
        u64 ate_aqui = 0;
        for (; x >= 0 && x <= 7 && y >= 0 && y <= 7; x += dx[d], y += dy[d]) {
            const int s = x + 8 * y;
            ate_aqui |= bit(s);
            if (mascara & bit(s)) {
                r.casas[i] |= bit(s);
                r.posicao[s] = std::uint8_t(comprimento);
                r.ataque[i][comprimento++] = ate_aqui;
            }
        }
        r.ataque[i][comprimento] = ate_aqui;
        r.peso[i] = r.n_ids;
        r.n_ids *= std::uint32_t(comprimento + 1);
    }
    return r;
}

constexpr int binomial(int n, int k) {
    int c = 1;
    for (int i = 0; i < k; i++) c = c * (n - i) / (i + 1);
    return c;
}

void prepara(int casa, bool bispo, Preparo& p, u64* subs, std::uint32_t* ids) {
    p.mascara = mascara_relevante(casa, bispo);
    const int n = popcount(p.mascara);
    p.desloc = 64 - n;
    p.n_bits = 0;
    for (u64 m = p.mascara; m; m &= m - 1) p.bits[p.n_bits++] = std::uint8_t(std::countr_zero(m));
    p.janelas.fill(~u64(0));
    for (int k = 0; k < p.n_bits; k++) p.janelas[k] = (~u64(0) << p.desloc) >> p.bits[k];

    // Every id below n_ids belongs to some subset, so each entry of distintos is written.
    const Raios r = raios_de(casa, bispo, p.mascara);
    p.total = size_t(1) << n;
    p.subs = subs;
    p.ids = ids;
    // Whether a candidate works does not depend on the order in which the subsets are
    // tried, so the few-blocker subsets come first (most bad candidates fail among them),
    // each count in the order of the enumeration.
    size_t inicio[13];
    for (int k = 0, soma = 0; k <= n; k++) {
        inicio[k] = size_t(soma);
        soma += binomial(n, k);
    }
    u64 sub = 0;
    do {
        std::uint32_t id = 0;
        u64 a = 0;
        for (int i = 0; i < r.n; i++) {
            const u64 b = sub & r.casas[i];
            const int k = b == 0 ? popcount(r.casas[i]) : r.posicao[r.sobe[i] ? std::countr_zero(b) : 63 - std::countl_zero(b)];
            id += std::uint32_t(k) * r.peso[i];
            a |= r.ataque[i][k];
        }
        p.distintos[id] = a;
        const size_t j = inicio[popcount(sub)]++;
        p.subs[j] = sub;
        p.ids[j] = id;
        sub = p.mascara & (sub - p.mascara);
    } while (sub != 0);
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
    std::array<u64, MAX_SUBS> slot{};
    u64 tentativa = 0;
    std::array<std::uint8_t, size_t(1) << 12> dono{};
};

// The empty board and the one-blocker boards all have attack sets of their own, so a working
// candidate gives them distinct indices; nine candidates in ten fail there. A one-blocker
// subset's index is a window of the candidate's bits (a shift, not a product), and most
// candidates fail because one of those windows is empty, which gives the empty board's index 0.
inline bool janela_vazia(const Preparo& p, u64 candidato) {
#ifdef __AVX2__
    const __m256i c = _mm256_set1_epi64x(std::int64_t(candidato));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i* w = reinterpret_cast<const __m256i*>(p.janelas.data());
    __m256i v = _mm256_cmpeq_epi64(_mm256_and_si256(c, _mm256_load_si256(w)), zero);
    v = _mm256_or_si256(v, _mm256_cmpeq_epi64(_mm256_and_si256(c, _mm256_load_si256(w + 1)), zero));
    v = _mm256_or_si256(v, _mm256_cmpeq_epi64(_mm256_and_si256(c, _mm256_load_si256(w + 2)), zero));
    return !_mm256_testz_si256(v, v);
#else
    bool vazia = false;
    for (int k = 0; k < 12; k++) vazia |= (candidato & p.janelas[k]) == 0;
    return vazia;
#endif
}

// The windows all filled, two may still be equal: each one-blocker board claims its index,
// then checks that it still holds it, with no branch until the end.
bool janelas_distintas(const Preparo& p, u64 candidato, Rascunho& r) {
    // Locals, as the byte stores below could otherwise alias the preparation.
    std::uint8_t* dono = r.dono.data();
    const int n = p.n_bits, desloc = p.desloc;
    const std::array<std::uint8_t, 12> bits = p.bits;
    size_t idx[12];
    for (int k = 0; k < n; k++) {
        idx[k] = size_t((candidato << bits[k]) >> desloc);
        dono[idx[k]] = std::uint8_t(k);
    }
    unsigned outro = 0;
    for (int k = 0; k < n; k++) outro |= dono[idx[k]] ^ unsigned(k);
    return outro == 0;
}

// The whole test, once the windows are known to be filled.
bool sem_colisao(const Preparo& p, u64 candidato, Rascunho& r) {
    if (!janelas_distintas(p, candidato, r)) return false;
    const u64 marca = ++r.tentativa << 32;
    const u64* subs = p.subs;
    const std::uint32_t* ids = p.ids;
    u64* slot = r.slot.data();
    const size_t total = p.total;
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

constexpr u64 MULT_SAIDA = 0x2545F4914F6CDD1DULL;  // xorshift64*'s output multiplier

#ifdef __AVX2__

// xorshift64*'s state step in each of four lanes.
inline __m256i passo_4(__m256i x) {
    x = _mm256_xor_si256(x, _mm256_srli_epi64(x, 12));
    x = _mm256_xor_si256(x, _mm256_slli_epi64(x, 25));
    return _mm256_xor_si256(x, _mm256_srli_epi64(x, 27));
}

// A 64-bit factor for vezes_4: itself, and with its two 32-bit halves swapped.
struct Fator {
    __m256i b, trocado;
    explicit Fator(u64 v)
        : b(_mm256_set1_epi64x(std::int64_t(v))), trocado(_mm256_set1_epi64x(std::int64_t((v << 32) | (v >> 32)))) {}
};

// Each lane times the factor, modulo 2^64. The two cross products of the halves come from one
// 32-bit multiply, summed into the high half by a shuffle: the vector shifts are the scarce
// units of this loop, and this takes none.
inline __m256i vezes_4(__m256i a, const Fator& f) {
    const __m256i baixo = _mm256_mul_epu32(a, f.b);
    const __m256i t = _mm256_mullo_epi32(a, f.trocado);
    const __m256i cruz = _mm256_add_epi32(t, _mm256_shuffle_epi32(t, _MM_SHUFFLE(2, 2, 0, 0)));
    return _mm256_add_epi64(baixo, _mm256_and_si256(cruz, _mm256_set1_epi64x(std::int64_t(0xFFFFFFFF00000000ULL))));
}
#endif

}  // namespace

bool MAGIAS_512 = true;

namespace {

constexpr int L = 8;                // parts of a block, drawn side by side
constexpr int Q = int(BLOCO / L);   // candidates in a part
static_assert(Q % 64 == 0);

// The block's candidates from the parts' states e, part k's i-th in cand[i][k], and bit k of
// passou[i] set when it passes the filter.
void sorteia_bloco(const u64* e, u64 mascara, u64 (*cand)[L], std::uint8_t* passou) {
    alignas(32) u64 estado[L];
    std::copy(e, e + L, estado);
#ifdef __AVX2__
    // Parts 0-3 in the lanes of one register, 4-7 in another.
    __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(estado));
    __m256i y = _mm256_load_si256(reinterpret_cast<const __m256i*>(estado + 4));
    const Fator k(MULT_SAIDA), m(mascara);
    const __m256i bits_nibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2,
                                                 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i cinco = _mm256_set1_epi8(5), quinze = _mm256_set1_epi8(15);
    // Bits set in every byte of the product; the sign bit of each lane's top byte after the
    // compare is the filter's answer.
    auto passa = [&](__m256i c) {
        const __m256i pr = vezes_4(c, m);
        const __m256i uns =
            _mm256_add_epi8(_mm256_shuffle_epi8(bits_nibble, _mm256_and_si256(pr, quinze)),
                            _mm256_shuffle_epi8(bits_nibble, _mm256_and_si256(_mm256_srli_epi16(pr, 4), quinze)));
        return _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi8(uns, cinco)));
    };
    for (int i = 0; i < Q; i++) {
        x = passo_4(x);
        y = passo_4(y);
        __m256i c = vezes_4(x, k), d = vezes_4(y, k);
        x = passo_4(x);
        y = passo_4(y);
        c = _mm256_and_si256(c, vezes_4(x, k));
        d = _mm256_and_si256(d, vezes_4(y, k));
        x = passo_4(x);
        y = passo_4(y);
        c = _mm256_and_si256(c, vezes_4(x, k));
        d = _mm256_and_si256(d, vezes_4(y, k));
        _mm256_store_si256(reinterpret_cast<__m256i*>(cand[i]), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(cand[i] + 4), d);
        passou[i] = std::uint8_t(passa(c) | (passa(d) << 4));
    }
#else
    for (int i = 0; i < Q; i++) {
        unsigned bits = 0;
        for (int k = 0; k < L; k++) {
            const u64 c = sorteia(estado[k]);
            cand[i][k] = c;
            bits |= unsigned(passa_filtro(mascara, c)) << k;
        }
        passou[i] = std::uint8_t(bits);
    }
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KELTO_SORTEIO_512 1
// The same with 512-bit vectors, on processors that have them (whatever the build): a 64-bit
// product, a population count and a three-way AND are one instruction each there, where the
// 256-bit code spends six, nine and two. The eight parts fill one register; the two halves of
// each part are drawn side by side, the second from its state jumped half a part ahead.
#define ALVO_512 __attribute__((target("avx512f,avx512dq,avx512vpopcntdq")))
#pragma GCC diagnostic push
#ifndef __clang__
// GCC's own 512-bit shift intrinsics start from an undefined vector, and at some optimisation
// levels it warns of that inside its header.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
ALVO_512 inline __m512i passo_8(__m512i v) {
    v = _mm512_xor_si512(v, _mm512_srli_epi64(v, 12));
    v = _mm512_xor_si512(v, _mm512_slli_epi64(v, 25));
    return _mm512_xor_si512(v, _mm512_srli_epi64(v, 27));
}

ALVO_512 inline std::uint8_t passa_8(__m512i c, __m512i m) {
    const __m512i topo = _mm512_srli_epi64(_mm512_mullo_epi64(c, m), 56);
    return std::uint8_t(_mm512_cmpge_epu64_mask(_mm512_popcnt_epi64(topo), _mm512_set1_epi64(6)));
}

ALVO_512 void sorteia_bloco_512(const u64* e, u64 mascara, u64 (*cand)[L], std::uint8_t* passou) {
    static const SaltoFixo meia_parte(3 * u64(Q / 2));
    alignas(64) u64 meio[L];
    for (int k = 0; k < L; k++) meio[k] = meia_parte.aplica(e[k]);
    __m512i x = _mm512_loadu_si512(e), y = _mm512_load_si512(meio);
    const __m512i k = _mm512_set1_epi64(std::int64_t(MULT_SAIDA)), m = _mm512_set1_epi64(std::int64_t(mascara));
    for (int i = 0; i < Q / 2; i++) {
        x = passo_8(x);
        y = passo_8(y);
        const __m512i a = _mm512_mullo_epi64(x, k), b = _mm512_mullo_epi64(y, k);
        x = passo_8(x);
        y = passo_8(y);
        const __m512i a2 = _mm512_mullo_epi64(x, k), b2 = _mm512_mullo_epi64(y, k);
        x = passo_8(x);
        y = passo_8(y);
        // 0x80: the AND of all three operands.
        const __m512i c = _mm512_ternarylogic_epi64(a, a2, _mm512_mullo_epi64(x, k), 0x80);
        const __m512i d = _mm512_ternarylogic_epi64(b, b2, _mm512_mullo_epi64(y, k), 0x80);
        _mm512_store_si512(cand[i], c);
        _mm512_store_si512(cand[i + Q / 2], d);
        passou[i] = passa_8(c, m);
        passou[i + Q / 2] = passa_8(d, m);
    }
}

#pragma GCC diagnostic pop

// Whether this processor (and its operating system) runs the 512-bit draw; tests may turn it off.
bool sorteio_512_disponivel() {
    static const bool sim = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512vpopcntdq");
    return sim;
}
#endif

// Searches one block; VAZIO_BLOCO when it holds no working candidate or when `desiste`
// says the block is no longer needed. The block's eight parts draw side by side, each from
// its own jumped state, so that the eight chains of the generator overlap. Each step keeps
// its eight candidates and one byte of which passed the filter; the bytes are then read
// part by part, so the candidates that passed are tried in index order.
template <class Desiste>
std::uint32_t procura_bloco(const Preparo& p, u64 estado, Rascunho& r, Desiste desiste) {
    static const SaltoFixo parte(3 * u64(Q));
    alignas(64) u64 e[L];
    e[0] = estado;
    for (int k = 1; k < L; k++) e[k] = parte.aplica(e[k - 1]);
    alignas(64) u64 cand[Q][L];
    alignas(16) std::uint8_t passou[Q];
#ifdef KELTO_SORTEIO_512
    if (MAGIAS_512 && sorteio_512_disponivel())
        sorteia_bloco_512(e, p.mascara, cand, passou);
    else
#endif
        sorteia_bloco(e, p.mascara, cand, passou);
    for (int k = 0; k < L; k++) {
        // Bit k of each step's byte, 64 steps at a time: each byte shifted so that bit k is
        // its sign bit. The candidates with a filled window are gathered without a branch
        // on each (which one fails is a coin toss to the processor), then tried in order.
        std::uint16_t vivos[Q];
        int n = 0;
        for (int g = 0; g < Q; g += 64) {
            u64 quais = 0;
            for (int h = 0; h < 64; h += 16) {
                const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(passou + g + h));
                quais |= u64(unsigned(_mm_movemask_epi8(_mm_slli_epi64(b, 7 - k)))) << h;
            }
            for (; quais; quais &= quais - 1) {
                const int i = g + std::countr_zero(quais);
                vivos[n] = std::uint16_t(i);
                n += !janela_vazia(p, cand[i][k]);
            }
        }
        for (int j = 0; j < n; j++) {
            if (desiste()) return VAZIO_BLOCO;
            if (sem_colisao(p, cand[vivos[j]][k], r)) return std::uint32_t(k * Q + vivos[j]);
        }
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
    for (size_t i = 0; i < p.total; i++) fatia[(p.subs[i] * magico) >> p.desloc] = p.distintos[p.ids[i]];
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
    auto e = std::make_unique<Espaco>();
    Preparo p;
    Rascunho r;
    for (int t = 0; t < N_TABELAS; t++) {
        prepara(t / 2, t % 2 == 0, p, e->subs, e->ids);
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

// Every table's subsets and ids, one table after another: slices like those of the attack tables.
constexpr size_t TOTAL_SUBS = 5248 + 102400;

struct Partilha;

// One worker: its number.
struct Vaga {
    Partilha* ps = nullptr;
    int i = 0;
};

// Shared by the calling thread and the workers, and freed by the last of them to let go: the
// calling thread does not wait for workers to end, as a worker on a busy processor may see
// the end only milliseconds later.
struct Partilha {
    std::atomic<int> donos{1};
    // Workers wanted, and the processor each is started on (-1: anywhere).
    int trabalhadores = 0;
    std::array<int, MAX_THREADS> cpu{};
    std::array<Vaga, MAX_THREADS> vagas{};
    std::array<Preparo, N_TABELAS> preparos;
    // Allocated here, by the calling thread: a worker that allocates gets an arena of its own
    // from the system, and the mappings behind it held up the threads being started.
    std::unique_ptr<u64[]> subs{new u64[TOTAL_SUBS]};
    std::unique_ptr<std::uint32_t[]> ids{new std::uint32_t[TOTAL_SUBS]};
    std::array<size_t, N_TABELAS> inicio{};
    std::array<std::atomic<int>, N_TABELAS> preparo{};  // 0 free, 1 being built, 2 ready
    std::array<u64, N_TABELAS> bases{};                 // generator state at each table's start
    std::array<std::atomic<u64>, N_TABELAS> achado{};   // lowest block known to hold a working candidate
    std::array<std::atomic<u64>, ANEL> blocos{};
    alignas(64) std::atomic<int> proxima_prep{0};
    alignas(64) std::atomic<u64> vez{0};  // (table << 32) | next block to hand out
    alignas(64) std::atomic<bool> fim{false};
    Partilha() {
        for (auto& a : achado) a.store(NENHUM, std::memory_order_relaxed);
        size_t b = 0, t = 5248;
        for (int s = 0; s < 64; s++) {
            inicio[2 * s] = b;
            b += size_t(1) << popcount(mascara_relevante(s, true));
            inicio[2 * s + 1] = t;
            t += size_t(1) << popcount(mascara_relevante(s, false));
        }
    }
    // Builds table t's shared preparation.
    void prepara_partilhado(int t) { prepara(t / 2, t % 2 == 0, preparos[t], subs.get() + inicio[t], ids.get() + inicio[t]); }
};

void solta(Partilha* ps) {
    if (ps->donos.fetch_sub(1, std::memory_order_acq_rel) == 1) delete ps;
}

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

void corre_trabalhador(void* arg);

// Starts worker i; false when no thread could be had.
bool lanca_trabalhador(Partilha& ps, int i) {
    Vaga& v = ps.vagas[size_t(i)];
    v.ps = &ps;
    v.i = i;
    ps.donos.fetch_add(1, std::memory_order_relaxed);
    // A worker's stack holds its scratch (under 100 KB): a small one is mapped and unmapped sooner.
    if (cria_thread(corre_trabalhador, &v, ps.cpu[size_t(i)], 1)) return true;
    ps.donos.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

void corre_trabalhador(void* arg) {
    Vaga& vaga = *static_cast<Vaga*>(arg);
    Partilha& ps = *vaga.ps;
    // The first worker starts the others: each start takes a tenth of a millisecond here, and the
    // calling thread searches from the moment the first is started.
    if (vaga.i == 0)
        for (int i = 1; i < ps.trabalhadores && lanca_trabalhador(ps, i); i++) {
        }
    Rascunho r;
    Espaco espaco;  // on this thread's stack: see Partilha
    Preparo meu;
    int meu_de = -1;
    for (int t; (t = ps.proxima_prep.fetch_add(1, std::memory_order_relaxed)) < N_TABELAS;) {
        int livre = 0;
        if (ps.preparo[t].compare_exchange_strong(livre, 1, std::memory_order_relaxed)) {
            ps.prepara_partilhado(t);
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
                prepara(t / 2, t % 2 == 0, meu, espaco.subs, espaco.ids);
                meu_de = t;
            }
            p = &meu;
        }
        procura_e_publica(ps, t, bloco, *p, r);
    }
    solta(&ps);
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
        u64 e = 0;
        // Block 0 is ours from the start (the table was handed out from block 1).
        if (bloco == 0) e = quero | aqui(0);
        while (bloco != 0) {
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
    auto e = std::make_unique<Espaco>();
    Preparo p;
    prepara(casa, bispo, p, e->subs, e->ids);
    Rascunho r;
    const u64 magico = procura_sequencial(p, aleatorio_estado, r);
    preenche(p, magico, m, tabela.data() + usados);
    usados += p.total;
}

void procura_magias(int threads) {
    const std::vector<int> cpus = processadores();
    if (threads <= 0) {
        const unsigned n = cpus.empty() ? std::thread::hardware_concurrency() : unsigned(cpus.size());
        threads = int(std::min(n, unsigned(MAX_THREADS)));
    }
    threads = std::clamp(threads, 1, MAX_THREADS);
    if (threads == 1) {
        procura_num_thread();
        return;
    }
    Partilha* ps = new Partilha();
    ps->bases[0] = aleatorio_estado;
    ps->vez.store(1, std::memory_order_release);  // table 0; block 0 is the calling thread's
    // Each worker on a processor of its own, away from the calling thread's.
    const std::vector<int> outros = outros_processadores();
    ps->trabalhadores = threads - 1;
    for (int i = 0; i < ps->trabalhadores; i++) ps->cpu[size_t(i)] = outros.empty() ? -1 : outros[size_t(i) % outros.size()];
    if (!lanca_trabalhador(*ps, 0)) {
        solta(ps);
        procura_num_thread();
        return;
    }
    const auto f = fatias();
    Rascunho r;
    auto espaco = std::make_unique<Espaco>();
    Preparo local;
    u64 estado = aleatorio_estado;
    for (int t = 0; t < N_TABELAS; t++) {
        // The table's preparation: shared if ready or free to build, else one of our own.
        const Preparo* p = &ps->preparos[t];
        int livre = 0;
        if (ps->preparo[t].compare_exchange_strong(livre, 1, std::memory_order_acquire)) {
            ps->prepara_partilhado(t);
            ps->preparo[t].store(2, std::memory_order_release);
        } else if (ps->preparo[t].load(std::memory_order_acquire) != 2) {
            prepara(t / 2, t % 2 == 0, local, espaco->subs, espaco->ids);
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
    solta(ps);
}
