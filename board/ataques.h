#pragma once
// Leaper tables, magic bitboards for the sliders and the squares between two squares.
#include <vector>
#include "board/posicao.h"

struct Magia {
    u64 mascara;
    u64 magico;
    std::int32_t desloc;
    u64* ataques;
};

extern u64 ataques_peao[2][64];
extern u64 ataques_cavalo[64];
extern u64 ataques_rei[64];
extern Magia magia_bispo[64];
extern Magia magia_torre[64];
extern std::vector<u64> tabela_bispo;
extern std::vector<u64> tabela_torre;
extern u64 entre[64][64];
// Attacks on the empty board: no slider outside these rays can attack the square.
extern u64 raios_bispo[64];
extern u64 raios_torre[64];

extern const int DX_TORRE[4], DY_TORRE[4], DX_BISPO[4], DY_BISPO[4];

// threads: how many may search the magic numbers (0: one per core, at most 8). Every count
// finds the same numbers and leaves aleatorio_estado where a search on one thread would.
void inicia_tabelas(int threads = 0);
u64 ataques_deslizantes(int casa, u64 ocupacao, const int* dx, const int* dy);
u64 mascara_relevante(int casa, bool bispo);
// One square's magic search on the calling thread, continuing aleatorio_estado.
void prepara_magia(int casa, bool bispo, Magia& m, std::vector<u64>& tabela, u64& usados);
// All 128 magic searches, bishop then rook for squares 0..63, into the two tables.
void procura_magias(int threads);
// Whether the magic search may draw with 512-bit vectors on processors that have them (on by
// default; tests turn it off to check the other code against them).
extern bool MAGIAS_512;

inline u64 ataques_bispo(int casa, u64 occ) {
    const Magia& m = magia_bispo[casa];
    return m.ataques[((occ & m.mascara) * m.magico) >> m.desloc];
}
inline u64 ataques_torre(int casa, u64 occ) {
    const Magia& m = magia_torre[casa];
    return m.ataques[((occ & m.mascara) * m.magico) >> m.desloc];
}
inline u64 ataques_dama(int casa, u64 occ) { return ataques_bispo(casa, occ) | ataques_torre(casa, occ); }

// True when colour `por` attacks square `casa` with occupancy `occ`.
inline bool casa_atacada(const Posicao& p, int casa, int por, u64 occ) {
    const int b = por * 6;
    if ((ataques_peao[1 - por][casa] & p.bb[b + PEAO]) | (ataques_cavalo[casa] & p.bb[b + CAVALO]) |
        (ataques_rei[casa] & p.bb[b + REI]))
        return true;
    // The magic lookups are the dear part; most squares have no slider on their rays.
    const u64 diagonais = p.bb[b + BISPO] | p.bb[b + DAMA];
    if ((raios_bispo[casa] & diagonais) && (ataques_bispo(casa, occ) & diagonais)) return true;
    const u64 retas = p.bb[b + TORRE] | p.bb[b + DAMA];
    return (raios_torre[casa] & retas) && (ataques_torre(casa, occ) & retas);
}
