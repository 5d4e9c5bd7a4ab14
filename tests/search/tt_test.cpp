#include <gtest/gtest.h>
#include "sanitizador.h"
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include "search/tt.h"
#include "tests/search/busca.h"

namespace {

// Restores the default small table the other search tests use.
struct TabelaTT : ::testing::Test {
    void SetUp() override { teste_busca::inicia(); }
    void TearDown() override { tt_aloca(16); }
};

TEST_F(TabelaTT, TamanhoEmPotenciaDeDois) {
    struct {
        int mb;
        std::size_t entradas;
    } casos[] = {{1, 65536}, {0, 65536}, {-5, 65536}, {2, 131072}, {3, 131072}, {64, 4194304},
                 {100, 4194304}, {128, 8388608}, {64, 4194304}};
    for (const auto& c : casos) {
        EXPECT_EQ(tt_aloca(c.mb), c.entradas) << c.mb;
        EXPECT_EQ(tt_entradas(), c.entradas);
        EXPECT_EQ(tt_mascara, c.entradas - 1);
    }
}

TEST_F(TabelaTT, ConversaoDeMate) {
    struct {
        int valor, ply, guardado;
    } casos[] = {
        {30992, 5, 30997}, {-30992, 5, -30997}, {30872, 5, 30872}, {-30872, 5, -30872},
        {30873, 3, 30876}, {120, 7, 120},       {-5, 9, -5},
    };
    for (const auto& c : casos) EXPECT_EQ(tt_valor_para_tabela(c.valor, c.ply), c.guardado) << c.valor;
    EXPECT_EQ(tt_valor_da_tabela(30997, 2), 30995);
    EXPECT_EQ(tt_valor_da_tabela(-30997, 2), -30995);
    EXPECT_EQ(tt_valor_da_tabela(30872, 2), 30872);

    // A mate-free score lies strictly inside the mate threshold, on both sides.
    const std::pair<int, bool> livres[] = {{0, true},      {30871, true},   {-30871, true},   {30872, false},
                                           {-30872, false}, {30999, false}, {-INFINITO, false}, {INFINITO, false}};
    for (auto [v, livre] : livres) EXPECT_EQ(livre_mate(v), livre) << v;

    // Through the table: a mate in 3 plies found at ply 5 reads back at ply 2 as mate in 3 from there.
    const u64 k = 0x123456789ABCDEFULL;
    tt_grava(k, 5, 4, 30992, faz_lance(12, 28), -INFINITO, INFINITO);
    SondaTT r;
    ASSERT_TRUE(tt_sonda(k, 2, r));
    EXPECT_EQ(r.valor, 30995);
    EXPECT_EQ(tt_valor_de(tabela_tt[k & tt_mascara].dados), 30997);
}

TEST_F(TabelaTT, CamposETipos) {
    const u64 k = 0xFEDCBA9876543210ULL;
    const Lance m = faz_lance(52, 60, LANCE_PROMOCAO, 3);
    struct {
        int valor, alfa, beta, tipo;
    } casos[] = {{50, 10, 40, TT_MINIMO}, {40, 10, 40, TT_MINIMO}, {10, 10, 40, TT_MAXIMO},
                 {-300, 10, 40, TT_MAXIMO}, {25, 10, 40, TT_EXATO}};
    for (const auto& c : casos) {
        tt_limpa();
        tt_grava(k, 3, 7, c.valor, m, c.alfa, c.beta);
        SondaTT r;
        ASSERT_TRUE(tt_sonda(k, 3, r));
        EXPECT_EQ(r.tipo, c.tipo) << c.valor;
        EXPECT_EQ(r.valor, c.valor);
        EXPECT_EQ(r.prof, 7);
        EXPECT_EQ(r.lance, m);
        const EntradaTT& e = tabela_tt[k & tt_mascara];
        EXPECT_EQ(e.verif ^ e.dados, k);
        EXPECT_EQ(e.dados >> 48, 0u);
    }
    tt_grava(k, 3, 200, 5, m, 0, 10);
    SondaTT r;
    ASSERT_TRUE(tt_sonda(k, 3, r));
    EXPECT_EQ(r.prof, 120);
}

TEST_F(TabelaTT, OutraChaveFalha) {
    const u64 k = 0x1111222233334444ULL;
    tt_grava(k, 1, 5, 77, faz_lance(1, 18), -INFINITO, INFINITO);
    SondaTT r;
    EXPECT_FALSE(tt_sonda(k + ((tt_mascara + 1) << 1), 1, r));  // same slot, other position
    EXPECT_TRUE(tt_sonda(k, 1, r));
    // A slot whose words match but whose bound kind is empty is empty.
    EntradaTT& e = tabela_tt[k & tt_mascara];
    e.dados &= ~(u64(0xFF) << 40);
    e.verif = k ^ e.dados;
    EXPECT_FALSE(tt_sonda(k, 1, r));
    // An entry torn between two stores does not verify.
    tt_grava(k, 1, 5, 77, faz_lance(1, 18), -INFINITO, INFINITO);
    e.dados ^= u64(1) << 16;
    EXPECT_FALSE(tt_sonda(k, 1, r));
}

TEST_F(TabelaTT, RegraDeSubstituicao) {
    const u64 k = 0x0F0F0F0F0F0F0F0FULL;
    const Lance velho = faz_lance(6, 21), novo = faz_lance(1, 16);
    struct {
        const char* nome;
        int prof, valor, alfa, beta;
        Lance lance;
        bool escreve;
        Lance lance_final;
    } casos[] = {
        {"limite superior 3 sobre 6: fica", 3, -50, 0, 10, novo, false, velho},
        {"limite inferior 3 sobre 6: fica", 3, 60, 0, 10, novo, false, velho},
        {"limite superior 4 sobre 6: escreve", 4, -50, 0, 10, novo, true, novo},
        {"exato 1 sobre 6: escreve", 1, 5, 0, 10, novo, true, novo},
        {"sem lance guarda o lance antigo", 7, -50, 0, 10, 0, true, velho},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        tt_limpa();
        tt_grava(k, 0, 6, 3, velho, 0, 10);
        tt_grava(k, 0, c.prof, c.valor, c.lance, c.alfa, c.beta);
        SondaTT r;
        ASSERT_TRUE(tt_sonda(k, 0, r));
        EXPECT_EQ(r.prof, c.escreve ? c.prof : 6);
        EXPECT_EQ(r.lance, c.lance_final);
    }
    // Another position on the slot is always replaced, and its move is not inherited.
    tt_limpa();
    tt_grava(k, 0, 20, 3, velho, 0, 10);
    const u64 outra = k ^ ((tt_mascara + 1) << 3);
    tt_grava(outra, 0, 1, -50, 0, 0, 10);
    SondaTT r;
    EXPECT_FALSE(tt_sonda(k, 0, r));
    ASSERT_TRUE(tt_sonda(outra, 0, r));
    EXPECT_EQ(r.lance, 0u);
    EXPECT_EQ(r.prof, 1);
}

TEST_F(TabelaTT, LimpaApagaTudo) {
    for (u64 k = 1; k < 1000; k++) tt_grava(k * 0x9E3779B97F4A7C15ULL, 0, 3, int(k), 0, -INFINITO, INFINITO);
    tt_limpa();
    SondaTT r;
    for (u64 k = 1; k < 1000; k++) EXPECT_FALSE(tt_sonda(k * 0x9E3779B97F4A7C15ULL, 0, r));
}

// A machine too small for the requested size still ends up with a working table.
TEST_F(TabelaTT, AlocacaoQueFalhaMantemTabela) {
    SALTA_SOB_SANITIZADOR();
    tt_aloca(1);
    rlimit antes;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &antes), 0);
    rlimit apertado = antes;
    // Room for the process as it is plus a few hundred megabytes, far from 4096 MB.
    long paginas = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
        std::fclose(f);
    }
    ASSERT_GT(paginas, 0);
    apertado.rlim_cur = rlim_t(paginas) * 4096 + (rlim_t(300) << 20);
    if (antes.rlim_max != RLIM_INFINITY && apertado.rlim_cur > antes.rlim_max) GTEST_SKIP();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &apertado), 0);
    const std::size_t n = tt_aloca(4096);
    setrlimit(RLIMIT_AS, &antes);
    EXPECT_GE(n, std::size_t(65536));
    EXPECT_LT(n, std::size_t(4096) << 16);
    EXPECT_EQ(n & (n - 1), 0u);
    EXPECT_EQ(tt_mascara, n - 1);
    const u64 k = 0xABCDEF0123456789ULL;
    tt_grava(k, 0, 4, 12, faz_lance(8, 16), -INFINITO, INFINITO);
    SondaTT r;
    ASSERT_TRUE(tt_sonda(k, 0, r));
    EXPECT_EQ(r.valor, 12);
}

}  // namespace

TEST_F(TabelaTT, HashfullContaAAmostra) {
    tt_aloca(1);
    EXPECT_EQ(tt_hashfull(), 0);
    // Keys whose slot is the index itself: the first thousand slots are the sample.
    const u64 alto = u64(0xABCD) << 40;
    struct {
        u64 de, ate;
        int esperado;
    } passos[] = {{0, 250, 250}, {250, 250, 250}, {1000, 5000, 250}, {250, 999, 999}, {999, 1000, 1000}};
    for (const auto& p : passos) {
        for (u64 i = p.de; i < p.ate; i++) tt_grava(alto | i, 0, 2, 7, 0, -INFINITO, INFINITO);
        EXPECT_EQ(tt_hashfull(), p.esperado) << p.de << ".." << p.ate;
    }
    tt_limpa();
    EXPECT_EQ(tt_hashfull(), 0);
}

namespace {

// Pages of [p, p + bytes) that are resident.
std::size_t residentes(const void* p, std::size_t bytes) {
    const std::size_t pagina = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> v((bytes + pagina - 1) / pagina);
    if (mincore(const_cast<void*>(p), bytes, v.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char c : v) n += c & 1;
    return n;
}

#ifdef MADV_POPULATE_WRITE
// Whether this kernel knows MADV_POPULATE_WRITE.
bool kernel_povoa() {
    void* q = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (q == MAP_FAILED) return false;
    const bool tem = madvise(q, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(q, 4096);
    return tem;
}
#endif

}  // namespace

// A fresh table becomes resident without a search touching it, and what is written into it
// meanwhile stays.
TEST_F(TabelaTT, TabelaNovaFicaResidente) {
#ifndef MADV_POPULATE_WRITE
    GTEST_SKIP() << "no MADV_POPULATE_WRITE";
#else
    if (!kernel_povoa()) GTEST_SKIP() << "the kernel cannot populate";
    tt_aloca(32);
    tt_aloca(24);  // a new 16 MB table, none of its pages touched yet
    const std::size_t bytes = tt_entradas() * sizeof(EntradaTT);
    const u64 chaves[] = {0x1234567890ABCDEFULL, 0x0FEDCBA987654321ULL ^ (u64(1) << 63), u64(tt_entradas() - 1)};
    for (u64 k : chaves) tt_grava(k, 0, 3, 77, faz_lance(12, 28), -INFINITO, INFINITO);
    const std::size_t paginas = bytes / std::size_t(sysconf(_SC_PAGESIZE));
    std::size_t r = 0;
    for (int i = 0; i < 500 && (r = residentes(tabela_tt, bytes)) < paginas; i++) usleep(10000);
    EXPECT_EQ(r, paginas);
    for (u64 k : chaves) {
        SondaTT s;
        ASSERT_TRUE(tt_sonda(k, 0, s)) << k;
        EXPECT_EQ(s.valor, 77);
        EXPECT_EQ(s.lance, faz_lance(12, 28));
    }
#endif
}

// A table larger than the default is wholly resident when its allocation returns: a background
// helper would still be zeroing its pages through the first search.
TEST_F(TabelaTT, TabelaGrandeResidenteAoVoltar) {
#ifndef MADV_POPULATE_WRITE
    GTEST_SKIP() << "no MADV_POPULATE_WRITE";
#else
    if (!kernel_povoa()) GTEST_SKIP() << "the kernel cannot populate";
    for (int mb : {128, 256}) {
        tt_aloca(1);
        tt_aloca(mb);
        const std::size_t bytes = tt_entradas() * sizeof(EntradaTT);
        EXPECT_EQ(residentes(tabela_tt, bytes), bytes / std::size_t(sysconf(_SC_PAGESIZE))) << mb << " MB";
    }
    tt_aloca(1);
#endif
}
