#pragma once
// Squares, pieces, the position record, the move word and the Zobrist keys.
#include <bit>
#include <cstdint>

using u64 = std::uint64_t;

constexpr int VAZIO = 12;               // empty square in `tabuleiro`
extern const char* LETRAS_PECAS;        // "PNBRQKpnbrqk": FEN letter of each piece code

// Piece kinds (code % 6) and colours (code / 6).
enum { PEAO = 0, CAVALO = 1, BISPO = 2, TORRE = 3, DAMA = 4, REI = 5 };
enum { BRANCAS = 0, PRETAS = 1 };

// Move word: from 0-5, to 6-11, kind 12-13, promotion piece 14-15.
using Lance = std::uint32_t;
enum { LANCE_NORMAL = 0, LANCE_PROMOCAO = 1, LANCE_EP = 2, LANCE_ROQUE = 3 };

constexpr int lance_de(unsigned l) { return l & 63; }
constexpr int lance_para(unsigned l) { return (l >> 6) & 63; }
constexpr int lance_tipo(unsigned l) { return (l >> 12) & 3; }
constexpr int lance_promo(unsigned l) { return (l >> 14) & 3; }
constexpr unsigned faz_lance(int de, int para, int tipo = LANCE_NORMAL, int promo = 0) {
    return unsigned(de) | (unsigned(para) << 6) | (unsigned(tipo) << 12) | (unsigned(promo) << 14);
}

struct ListaLances {
    unsigned lances[256];
    int n;
};

inline bool na_lista(const ListaLances& ll, Lance l) {
    for (int i = 0; i < ll.n; i++)
        if (ll.lances[i] == l) return true;
    return false;
}

struct Posicao {
    u64 bb[12];
    u64 ocupacao[2];
    std::int8_t tabuleiro[64];   // int8 keeps the record small: it is copied for every move
    std::int32_t vez;
    std::int32_t ep;
    std::int32_t roque[4];
    std::int32_t regra50;
    std::int32_t num_lance;
    std::int8_t rocou[2];
    u64 chave_pecas;

    u64 chave() const;
    bool em_xeque() const;
};

// Bit helpers; with -mpopcnt / -mbmi these become single instructions.
inline int popcount(u64 b) { return std::popcount(b); }
inline int lsb(u64 b) { return std::countr_zero(b); }
inline int pop_lsb(u64& b) { int s = std::countr_zero(b); b &= b - 1; return s; }
constexpr u64 bit(int s) { return u64(1) << s; }

inline int casa_rei(const Posicao& p, int cor) { return lsb(p.bb[cor * 6 + REI]); }

// Zobrist keys and the shared pseudo-random generator (xorshift64*).
extern u64 zob_peca[12][64];
extern u64 zob_vez;
extern u64 zob_roque[64];
extern u64 zob_ep[8];
// zob_roque shifted by one, with 0 first: a right of -1 (none) adds nothing without a branch.
extern u64 zob_roque_mais1[65];
extern u64 aleatorio_estado;

// Called for every child in the search: no branch on the rights, which vary from node to node.
inline u64 Posicao::chave() const {
    u64 k = chave_pecas ^ (zob_vez & (u64(0) - u64(vez == 1)));
    if (ep >= 0) k ^= zob_ep[ep & 7];
    return k ^ zob_roque_mais1[roque[0] + 1] ^ zob_roque_mais1[roque[1] + 1] ^ zob_roque_mais1[roque[2] + 1] ^
           zob_roque_mais1[roque[3] + 1];
}

// xorshift64*: advances a state and returns the next value.
inline u64 xorshift_passo(u64& x) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x * 0x2545F4914F6CDD1DULL;
}
inline u64 aleatorio64() { return xorshift_passo(aleatorio_estado); }
// The state `passos` steps of xorshift_passo later, without taking them: the state
// update is linear over GF(2), so a jump is a product of precomputed matrices.
u64 salta_estado(u64 estado, u64 passos);
// One jump of a fixed length, built once and applied in eight table lookups.
struct SaltoFixo {
    u64 imagem[8][256];  // where each value of each byte of the state lands
    explicit SaltoFixo(u64 passos);
    u64 aplica(u64 estado) const {
        u64 r = 0;
        for (int b = 0; b < 8; b++) r ^= imagem[b][(estado >> (8 * b)) & 0xFF];
        return r;
    }
};
void inicia_zobrist();
