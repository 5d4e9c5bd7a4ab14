#pragma once
// The shared transposition table: one 16-byte slot per index, verified by XOR, no locks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "board/posicao.h"
#include "search/ajustes.h"

constexpr int VALOR_MATE = 31000;   // mate at ply p scores 31000 - p
constexpr int LIMIAR_MATE = 30872;  // beyond +/- this a score is a mate score
constexpr int INFINITO = 32000;     // window bound
// A score that is no mate score.
constexpr bool livre_mate(int v) { return v > -LIMIAR_MATE && v < LIMIAR_MATE; }

enum { TT_VAZIO = 0, TT_EXATO = 1, TT_MINIMO = 2, TT_MAXIMO = 3 };

// verif = key ^ dados. dados: move 0-15, score 16-31, depth 32-39, bound kind 40-47.
// Both words are read and written only through relaxed 64-bit atomic accesses.
struct EntradaTT {
    u64 verif;
    u64 dados;
};
static_assert(sizeof(EntradaTT) == 16);

extern EntradaTT* tabela_tt;
extern u64 tt_mascara;

// What a probe hands back; the score is already converted to the probing ply.
struct SondaTT {
    Lance lance;
    int valor;
    int prof;
    int tipo;
};

// (Re)allocates the table at the largest power of two of entries fitting in `megabytes`
// (<= 0 counts as 1) and zeroes it. When the memory cannot be had, the size is halved
// until an allocation succeeds, so a usable table always exists. Returns the entry count.
// Main thread only, never during a search.
std::size_t tt_aloca(int megabytes);
void tt_limpa();
std::size_t tt_entradas();
// Per mille of a fixed sample of entries (the first thousand, or all of a smaller table) in use.
int tt_hashfull();

inline bool tt_sonda(u64 chave, int ply, SondaTT& r);  // below
// Starts loading the slot of a key that is about to be probed.
inline void tt_antecipa(u64 chave) { __builtin_prefetch(&tabela_tt[chave & tt_mascara]); }
void tt_grava(u64 chave, int ply, int prof, int valor, Lance lance, int alfa, int beta);

// Mate scores are stored relative to the node, not to the root.
constexpr int tt_valor_para_tabela(int v, int ply) {
    return v > LIMIAR_MATE ? v + ply : v < -LIMIAR_MATE ? v - ply : v;
}
constexpr int tt_valor_da_tabela(int v, int ply) {
    return v > LIMIAR_MATE ? v - ply : v < -LIMIAR_MATE ? v + ply : v;
}

// Field packing, exposed for tests.
constexpr u64 tt_empacota(Lance lance, int valor, int prof, int tipo) {
    return u64(lance & 0xFFFF) | (u64(std::uint16_t(std::int16_t(valor))) << 16) |
           (u64(std::uint8_t(std::int8_t(prof))) << 32) | (u64(std::uint8_t(tipo)) << 40);
}
constexpr Lance tt_lance_de(u64 d) { return Lance(d & 0xFFFF); }
constexpr int tt_valor_de(u64 d) { return std::int16_t(std::uint16_t(d >> 16)); }
constexpr int tt_prof_de(u64 d) { return std::int8_t(std::uint8_t(d >> 32)); }
constexpr int tt_tipo_de(u64 d) { return int((d >> 40) & 0xFF); }

// Inline: one probe per interior node.
inline bool tt_sonda(u64 chave, int ply, SondaTT& r) {
    const EntradaTT& e = tabela_tt[chave & tt_mascara];
    const u64 d = std::atomic_ref<u64>(const_cast<u64&>(e.dados)).load(std::memory_order_relaxed);
    const u64 v = std::atomic_ref<u64>(const_cast<u64&>(e.verif)).load(std::memory_order_relaxed);
    if ((v ^ d) != chave || tt_tipo_de(d) == TT_VAZIO) return false;
    r.lance = tt_lance_de(d);
    r.valor = tt_valor_da_tabela(tt_valor_de(d), ply);
    r.prof = tt_prof_de(d);
    r.tipo = tt_tipo_de(d);
    return true;
}
