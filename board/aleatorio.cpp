#include <array>
#include "board/posicao.h"

namespace {

// A linear map of 64-bit words over GF(2), held as the images of the 64 unit words.
using Matriz = std::array<u64, 64>;

u64 aplica(const Matriz& m, u64 x) {
    u64 r = 0;
    while (x) {
        r ^= m[std::countr_zero(x)];
        x &= x - 1;
    }
    return r;
}

// potencias[k] = the state update taken 2^k times.
struct Potencias {
    std::array<Matriz, 64> m;
    Potencias() {
        for (int i = 0; i < 64; i++) {
            u64 x = bit(i);
            xorshift_passo(x);
            m[0][i] = x;
        }
        for (int k = 1; k < 64; k++)
            for (int i = 0; i < 64; i++) m[k][i] = aplica(m[k - 1], m[k - 1][i]);
    }
};

}  // namespace

u64 salta_estado(u64 estado, u64 passos) {
    static const Potencias p;
    for (int k = 0; passos; k++, passos >>= 1)
        if (passos & 1) estado = aplica(p.m[k], estado);
    return estado;
}

SaltoFixo::SaltoFixo(u64 passos) {
    // The map is linear: a byte's image is the XOR of the images of its bits.
    u64 um_bit[64];
    for (int i = 0; i < 64; i++) um_bit[i] = salta_estado(bit(i), passos);
    for (int b = 0; b < 8; b++) {
        imagem[b][0] = 0;
        for (int v = 1; v < 256; v++) imagem[b][v] = imagem[b][v & (v - 1)] ^ um_bit[8 * b + std::countr_zero(unsigned(v))];
    }
}
