/*
 * Checks the start-up tables against a plain sequential search run from the same seed, for several
 * thread counts and with MAGIAS_512 on and off, then checks that jumping the xorshift state equals
 * single steps. The reference is built once, and its final state yields the expected Zobrist keys,
 * so the order and number of draws matter as much as the magics themselves.
 */
#include <gtest/gtest.h>
#include <vector>
#include "board/ataques.h"

namespace {

constexpr u64 SEMENTE = 0x9E3779B97F4A7C15ULL;

// The magic search done the plain way, one table after the other on one stream:
// natural subset order, an epoch per slot, attack sets compared directly.
struct Referencia {
    u64 bispo[64], torre[64];
    std::vector<u64> tabela_bispo = std::vector<u64>(5248, 0), tabela_torre = std::vector<u64>(102400, 0);
    u64 estado = SEMENTE;
};

u64 procura_simples(int casa, bool bispo, u64& estado, u64* fatia, size_t& tamanho) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    const u64 mascara = mascara_relevante(casa, bispo);
    const int desloc = 64 - popcount(mascara);
    tamanho = size_t(1) << popcount(mascara);
    std::vector<u64> subs, ataques;
    u64 sub = 0;
    do {
        subs.push_back(sub);
        ataques.push_back(ataques_deslizantes(casa, sub, dx, dy));
        // Subtracting the mask steps to its next subset, and 0 comes back after the full one. Mask
        // 101 in binary gives 000, 001, 100, 101.
        sub = mascara & (sub - mascara);
    } while (sub != 0);
    std::vector<int> epoca(tamanho, 0);
    int tentativa = 0;
    for (;;) {
        u64 c;
        do {
            const u64 a = xorshift_passo(estado), b = xorshift_passo(estado);
            // ANDing three draws leaves few bits set. A candidate rejected here has still used up
            // its three draws, which the final state reflects.
            c = a & b & xorshift_passo(estado);
        } while (popcount((mascara * c) >> 56) < 6);
        tentativa++;
        bool serve = true;
        for (size_t i = 0; i < subs.size() && serve; i++) {
            const size_t idx = (subs[i] * c) >> desloc;
            // An older stamp means the slot is free for this attempt, so nothing is cleared
            // between attempts. What failed attempts wrote stays in slots the final magic does not
            // reach, and the full table comparison covers those too.
            if (epoca[idx] < tentativa) {
                epoca[idx] = tentativa;
                fatia[idx] = ataques[i];
            } else if (fatia[idx] != ataques[i]) {
                // Two subsets may share a slot when their attack sets are equal; only differing
                // sets reject the candidate.
                serve = false;
            }
        }
        if (serve) return c;
    }
}

const Referencia& referencia() {
    static const Referencia r = [] {
        Referencia r;
        size_t usados_b = 0, usados_t = 0, n;
        // Bishop and rook alternate on one stream, square by square; doing all the bishops first
        // would give other numbers.
        for (int s = 0; s < 64; s++) {
            r.bispo[s] = procura_simples(s, true, r.estado, r.tabela_bispo.data() + usados_b, n);
            usados_b += n;
            r.torre[s] = procura_simples(s, false, r.estado, r.tabela_torre.data() + usados_t, n);
            usados_t += n;
        }
        return r;
    }();
    return r;
}

// Also built into each processor level's identity tests: the builds draw candidates differently.
TEST(Magias, QualquerNumeroDeThreadsDaOsNumerosSequenciais) {
    const Referencia& ref = referencia();
    u64 chaves[768 + 1 + 64 + 8];
    // The keys continue on a copy of the state: 768 for piece and square, 1 for the side, 64 for
    // castling, 8 for en passant.
    u64 e = ref.estado;
    for (u64& k : chaves) k = xorshift_passo(e);
    // Start-up elsewhere in this program may still be to come: leave the generator as found.
    const u64 antes = aleatorio_estado;
    // The 512-bit draw, where this processor has it, and the build's own.
    for (int threads : {1, 2, 8, 0, -1, -2}) {
        SCOPED_TRACE(threads);
        MAGIAS_512 = threads >= 0;
        // Each pass restarts from the seed, because the previous one left the generator past the
        // Zobrist keys.
        aleatorio_estado = SEMENTE;
        inicia_tabelas(threads < 0 ? -threads : threads);
        for (int s = 0; s < 64; s++) {
            ASSERT_EQ(magia_bispo[s].magico, ref.bispo[s]) << s;
            ASSERT_EQ(magia_torre[s].magico, ref.torre[s]) << s;
        }
        EXPECT_EQ(tabela_bispo, ref.tabela_bispo);
        EXPECT_EQ(tabela_torre, ref.tabela_torre);
        // Checked before the keys are drawn, since they start from this state.
        ASSERT_EQ(aleatorio_estado, ref.estado);
        inicia_zobrist();
        EXPECT_EQ(std::vector<u64>(&zob_peca[0][0], &zob_peca[0][0] + 768), std::vector<u64>(chaves, chaves + 768));
        EXPECT_EQ(zob_vez, chaves[768]);
        EXPECT_EQ(std::vector<u64>(zob_roque, zob_roque + 64), std::vector<u64>(chaves + 769, chaves + 833));
        EXPECT_EQ(std::vector<u64>(zob_ep, zob_ep + 8), std::vector<u64>(chaves + 833, chaves + 841));
    }
    MAGIAS_512 = true;
    aleatorio_estado = antes;
}

TEST(Magias, SaltoIgualAPassos) {
    for (u64 inicio : {SEMENTE, u64(1), ~u64(0)}) {
        u64 x = inicio;
        u64 dados = 0;
        // The targets must ascend: x is carried from one to the next and only steps forward.
        for (u64 alvo : {0, 1, 2, 3, 64, 1000, 1536, 4097, 100000}) {
            while (dados < alvo) {
                xorshift_passo(x);
                dados++;
            }
            EXPECT_EQ(salta_estado(inicio, alvo), x) << alvo;
            EXPECT_EQ(SaltoFixo(alvo).aplica(inicio), x) << alvo;
        }
    }
}

}  // namespace
