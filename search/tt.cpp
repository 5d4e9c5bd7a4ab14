#include "search/tt.h"
#include <sys/mman.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

EntradaTT* tabela_tt = nullptr;
u64 tt_mascara = 0;

namespace {
std::size_t tt_n = 0;

// The table is probed at random all over: on 2 MB pages the processor finds each slot's page
// without a walk of the page tables. Anonymous memory comes zeroed.
constexpr std::size_t PAGINA_GRANDE = std::size_t(2) << 20;

void* reserva(std::size_t bytes) {
    const std::size_t total = bytes >= PAGINA_GRANDE ? bytes + PAGINA_GRANDE : bytes;
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (total == bytes) return p;
    // Keep the 2 MB aligned part, give the rest back.
    const std::uintptr_t ini = std::uintptr_t(p);
    const std::uintptr_t a = (ini + PAGINA_GRANDE - 1) & ~std::uintptr_t(PAGINA_GRANDE - 1);
    if (a > ini) munmap(p, a - ini);
    const std::size_t cauda = ini + total - (a + bytes);
    if (cauda) munmap(reinterpret_cast<void*>(a + bytes), cauda);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(a), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(a);
}

// Left alone, the first search takes the table's page faults, and the zeroing of each page
// behind them, on its own clock: 16 to 100 ms for 64 MB here, a second for 4 GB. A table up to
// the default size is made resident by a helper thread in the background, done within a few
// milliseconds, before a search usually starts, and start-up does not wait for it. A larger one
// is made resident before tt_aloca returns, by several threads at once: in the background a
// helper was still zeroing pages through the first search, which then waited for pages of its
// own (with 256 MB the first depth came after 26-29 ms instead of 2-4, with 4 GB depth 8 after
// 200-240 ms instead of 25-30). Neither changes what the pages hold, so a search, a clearing
// or even the unmapping of the table may run while the helper works.
constexpr std::size_t POVOA_FUNDO_MAX = std::size_t(64) << 20;
constexpr int POVOA_THREADS = 8;

#ifdef MADV_POPULATE_WRITE
std::atomic<bool> povoa_fim{false};
// Made at the first table, so it is destroyed before the tables built earlier are freed.
struct AvisaFim {
    ~AvisaFim() { povoa_fim.store(true, std::memory_order_relaxed); }
};

// A page at a time, stopping when the process ends: its end then waits for one call under
// way, not for the whole table.
void povoa_parte(char* c, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes && !povoa_fim.load(std::memory_order_relaxed); i += PAGINA_GRANDE) {
        const std::size_t n = bytes - i < PAGINA_GRANDE ? bytes - i : PAGINA_GRANDE;
        if (madvise(c + i, n, MADV_POPULATE_WRITE) != 0) return;
    }
}

void povoa(void* p, std::size_t bytes) {
    static AvisaFim aviso;
    char* c = static_cast<char*>(p);
    if (bytes <= POVOA_FUNDO_MAX) {
        try {
            std::thread([c, bytes] { povoa_parte(c, bytes); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the pages come as the searches touch them.
        }
        return;
    }
    // Whole 2 MB pages to each thread; the calling thread takes the last part, and any part
    // that no thread could be had for.
    const unsigned hw = std::thread::hardware_concurrency();
    const std::size_t n = hw == 0 ? 1 : hw < unsigned(POVOA_THREADS) ? hw : POVOA_THREADS;
    const std::size_t parte = (bytes / n + PAGINA_GRANDE - 1) & ~(PAGINA_GRANDE - 1);
    std::thread ajudantes[POVOA_THREADS];
    std::size_t feito = 0;
    for (std::size_t k = 0; k + 1 < n && feito + parte < bytes; k++, feito += parte) {
        try {
            ajudantes[k] = std::thread(povoa_parte, c + feito, parte);
        } catch (const std::system_error&) {
            break;
        }
    }
    povoa_parte(c + feito, bytes - feito);
    for (auto& t : ajudantes)
        if (t.joinable()) t.join();
}
#else
void povoa(void*, std::size_t) {}
#endif

void liberta(void* p, std::size_t bytes) {
    if (p) munmap(p, bytes);
}

inline u64 le(const u64& w) { return std::atomic_ref<u64>(const_cast<u64&>(w)).load(std::memory_order_relaxed); }
inline void escreve(u64& w, u64 v) { std::atomic_ref<u64>(w).store(v, std::memory_order_relaxed); }
}  // namespace

std::size_t tt_aloca(int megabytes) {
    if (megabytes <= 0) megabytes = 1;
    std::size_t bytes = std::size_t(megabytes) << 20;
    std::size_t n = 1;
    while (n * 2 * sizeof(EntradaTT) <= bytes) n *= 2;
    while (true) {
        if (n == tt_n && tabela_tt) {
            tt_limpa();
            return tt_n;
        }
        void* p = reserva(n * sizeof(EntradaTT));
        if (p) {
            povoa(p, n * sizeof(EntradaTT));
            liberta(tabela_tt, tt_n * sizeof(EntradaTT));
            tabela_tt = static_cast<EntradaTT*>(p);
            tt_n = n;
            tt_mascara = n - 1;
            return tt_n;
        }
        if (n == 1) break;
        n /= 2;
    }
    // Not even one entry could be had: keep whatever table there was.
    if (tabela_tt) tt_limpa();
    return tt_n;
}

void tt_limpa() {
    if (tabela_tt) std::memset(static_cast<void*>(tabela_tt), 0, tt_n * sizeof(EntradaTT));
}

std::size_t tt_entradas() { return tt_n; }

int tt_hashfull() {
    const std::size_t n = tt_n < 1000 ? tt_n : 1000;
    if (n == 0) return 0;
    std::size_t usadas = 0;
    for (std::size_t i = 0; i < n; i++) usadas += tt_tipo_de(le(tabela_tt[i].dados)) != TT_VAZIO;
    return int(usadas * 1000 / n);
}

void tt_grava(u64 chave, int ply, int prof, int valor, Lance lance, int alfa, int beta) {
    EntradaTT& e = tabela_tt[chave & tt_mascara];
    int tipo = valor >= beta ? TT_MINIMO : valor <= alfa ? TT_MAXIMO : TT_EXATO;
    u64 d = le(e.dados);
    u64 v = le(e.verif);
    bool mesma = (v ^ d) == chave && tt_tipo_de(d) != TT_VAZIO;
    if (mesma) {
        if (tipo != TT_EXATO && prof < tt_prof_de(d) - 2) return;
        if ((lance & 0xFFFF) == 0) lance = tt_lance_de(d);
    }
    int guardado = tt_valor_para_tabela(valor, ply);
    // Keep out-of-range values from wrapping into the opposite sign.
    if (guardado > 32767) guardado = 32767;
    if (guardado < -32767) guardado = -32767;
    u64 nd = tt_empacota(lance, guardado, prof > 120 ? 120 : prof, tipo);
    escreve(e.dados, nd);
    escreve(e.verif, chave ^ nd);
}
