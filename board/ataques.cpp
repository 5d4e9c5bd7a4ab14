#include "board/ataques.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
using std::size_t;

u64 ataques_peao[2][64];
u64 ataques_cavalo[64];
u64 ataques_rei[64];
Magia magia_bispo[64];
Magia magia_torre[64];
std::vector<u64> tabela_bispo;
std::vector<u64> tabela_torre;
u64 entre[64][64];

const int DX_TORRE[4] = {1, -1, 0, 0};
const int DY_TORRE[4] = {0, 0, 1, -1};
const int DX_BISPO[4] = {1, 1, -1, -1};
const int DY_BISPO[4] = {1, -1, 1, -1};

namespace {

// Bits set in a byte: the candidate filter looks at the top byte of a product,
// and the generic build has no population-count instruction.
constexpr auto POP8 = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; i++) t[i] = std::uint8_t(std::popcount(unsigned(i)));
    return t;
}();

u64 saltos(int casa, const int (*passos)[2], int n) {
    u64 r = 0;
    int x = casa & 7, y = casa >> 3;
    for (int i = 0; i < n; i++) {
        int nx = x + passos[i][0], ny = y + passos[i][1];
        if (nx >= 0 && nx < 8 && ny >= 0 && ny < 8) r |= bit(nx + 8 * ny);
    }
    return r;
}

u64 mascara_relevante(int casa, bool bispo) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    int x0 = casa & 7, y0 = casa >> 3;
    u64 m = 0;
    for (int d = 0; d < 4; d++) {
        int x = x0 + dx[d], y = y0 + dy[d];
        while (x >= 0 && x < 8 && y >= 0 && y < 8) {
            m |= bit(x + 8 * y);
            x += dx[d];
            y += dy[d];
        }
    }
    // Edges that a ray runs into never block anything beyond them.
    const u64 col_a = 0x0101010101010101ULL, col_h = col_a << 7;
    const u64 fila_1 = 0xFFULL, fila_8 = fila_1 << 56;
    if (x0 != 0) m &= ~col_a;
    if (x0 != 7) m &= ~col_h;
    if (y0 != 0) m &= ~fila_1;
    if (y0 != 7) m &= ~fila_8;
    return m;
}

}  // namespace

u64 ataques_deslizantes(int casa, u64 ocupacao, const int* dx, const int* dy) {
    u64 r = 0;
    int x0 = casa & 7, y0 = casa >> 3;
    for (int d = 0; d < 4; d++) {
        int x = x0 + dx[d], y = y0 + dy[d];
        while (x >= 0 && x < 8 && y >= 0 && y < 8) {
            int s = x + 8 * y;
            r |= bit(s);
            if (ocupacao & bit(s)) break;
            x += dx[d];
            y += dy[d];
        }
    }
    return r;
}

void prepara_magia(int casa, bool bispo, Magia& m, std::vector<u64>& tabela, u64& usados) {
    const int* dx = bispo ? DX_BISPO : DX_TORRE;
    const int* dy = bispo ? DY_BISPO : DY_TORRE;
    m.mascara = mascara_relevante(casa, bispo);
    const int n = popcount(m.mascara);
    m.desloc = 64 - n;
    const size_t tamanho = size_t(1) << n;

    // Each subset's attack set gets a small id, so that a slot holds the attempt
    // number and the id in one word: one load and one store per subset tried.
    std::vector<u64> subconjuntos, distintos;
    std::vector<std::uint32_t> ids;
    subconjuntos.reserve(tamanho);
    ids.reserve(tamanho);
    u64 sub = 0;
    do {
        const u64 a = ataques_deslizantes(casa, sub, dx, dy);
        std::uint32_t id = 0;
        while (id < distintos.size() && distintos[id] != a) id++;
        if (id == distintos.size()) distintos.push_back(a);
        subconjuntos.push_back(sub);
        ids.push_back(id);
        sub = m.mascara & (sub - m.mascara);
    } while (sub != 0);

    // Whether a candidate works does not depend on the order in which the subsets are
    // tried, so try the few-blocker subsets first: most bad candidates fail among them.
    {
        std::vector<std::uint32_t> ordem(subconjuntos.size());
        for (std::uint32_t i = 0; i < ordem.size(); i++) ordem[i] = i;
        std::stable_sort(ordem.begin(), ordem.end(), [&](std::uint32_t a, std::uint32_t b) {
            return popcount(subconjuntos[a]) < popcount(subconjuntos[b]);
        });
        std::vector<u64> s2(ordem.size());
        std::vector<std::uint32_t> i2(ordem.size());
        for (size_t i = 0; i < ordem.size(); i++) {
            s2[i] = subconjuntos[ordem[i]];
            i2[i] = ids[ordem[i]];
        }
        subconjuntos.swap(s2);
        ids.swap(i2);
    }
    m.ataques = tabela.data() + usados;
    std::vector<u64> slot(tamanho, 0);  // (attempt << 32) | id
    u64 tentativa = 0;
    const u64* subs = subconjuntos.data();
    const std::uint32_t* id_de = ids.data();
    const size_t total = subconjuntos.size();
    const int desloc = m.desloc;
    u64 estado = aleatorio_estado;  // a local copy stays in a register
    for (;;) {
        u64 candidato;
        do {
            const u64 a = xorshift_passo(estado);
            const u64 b = xorshift_passo(estado);
            candidato = a & b & xorshift_passo(estado);
        } while (POP8[(m.mascara * candidato) >> 56] < 6);
        tentativa++;
        const u64 marca = tentativa << 32;
        size_t i = 0;
        for (; i < total; i++) {
            const size_t idx = size_t((subs[i] * candidato) >> desloc);
            const u64 e = slot[idx];
            if (e < marca)
                slot[idx] = marca | id_de[i];
            else if (std::uint32_t(e) != id_de[i])
                break;
        }
        if (i == total) {
            m.magico = candidato;
            break;
        }
    }
    aleatorio_estado = estado;
    for (size_t i = 0; i < total; i++) m.ataques[(subs[i] * m.magico) >> desloc] = distintos[id_de[i]];
    usados += tamanho;
}

void inicia_tabelas() {
    static const int REI_P[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static const int CAV_P[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static const int PB_P[2][2] = {{-1, 1}, {1, 1}};
    static const int PP_P[2][2] = {{-1, -1}, {1, -1}};
    for (int s = 0; s < 64; s++) {
        ataques_rei[s] = saltos(s, REI_P, 8);
        ataques_cavalo[s] = saltos(s, CAV_P, 8);
        ataques_peao[0][s] = saltos(s, PB_P, 2);
        ataques_peao[1][s] = saltos(s, PP_P, 2);
    }
    tabela_bispo.assign(5248, 0);
    tabela_torre.assign(102400, 0);
    u64 usados_b = 0, usados_t = 0;
    for (int s = 0; s < 64; s++) {
        prepara_magia(s, true, magia_bispo[s], tabela_bispo, usados_b);
        prepara_magia(s, false, magia_torre[s], tabela_torre, usados_t);
    }
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            entre[a][b] = 0;
            if (a == b) continue;
            if (ataques_bispo(a, 0) & bit(b))
                entre[a][b] = ataques_bispo(b, bit(a)) & ataques_bispo(a, bit(b));
            else if (ataques_torre(a, 0) & bit(b))
                entre[a][b] = ataques_torre(b, bit(a)) & ataques_torre(a, bit(b));
        }
}
