#include "search/descuido.h"
#include <algorithm>
#include <cstdlib>
#include "board/lances.h"
#include "search/tt.h"

Descuido descuido_pedido{};

void instala_descuido(const Descuido& d) {
    if (descuido_pedido.ativo && !d.ativo) tt_limpa();
    descuido_pedido = d;
}

namespace {

// Kinds of miss, each with its own draw for the same move.
enum { LONGE = 1, XEQUE = 2, PERTO = 3 };

u64 mistura(u64 x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The draw of one move and kind: the same all through a search.
bool sorteado(const Descuido& d, Lance l, int tipo, std::uint32_t chance) {
    if (chance == 0) return false;
    const u64 h = mistura(d.semente ^ (u64(l & 0xFFFF) << 8 | u64(tipo)) * 0x9E3779B97F4A7C15ULL);
    return std::uint32_t(h >> 32) < chance;
}

// King steps between two squares.
int distancia(int a, int b) { return std::max(std::abs((a & 7) - (b & 7)), std::abs((a >> 3) - (b >> 3))); }

std::uint32_t chance_de(double p) {
    p = std::clamp(p, 0.0, 1.0);
    return std::uint32_t(std::min(p * 4294967296.0, 4294967295.0));
}

}  // namespace

Descuido descuido_de(int permil, std::uint64_t semente) {
    Descuido d{};
    if (permil <= 0) return d;
    const double p = std::min(permil, 1000) / 1000.0;
    d.ativo = true;
    // Far captures go first, then checks; a capture next to the last move only at the bottom.
    d.longe = chance_de(p);
    d.xeque = chance_de(0.8 * p);
    d.perto = chance_de((p - 0.4) * 0.6);
    d.semente = semente;
    return d;
}

bool descuidado(const Descuido& d, const Posicao& pos, Lance ultimo, Lance l) {
    const int de = lance_de(l), para = lance_para(l);
    const bool captura = lance_tipo(l) == LANCE_EP || (lance_tipo(l) != LANCE_ROQUE && pos.tabuleiro[para] != VAZIO);
    if (captura) {
        if (distancia(de, lance_para(ultimo)) > 2) return sorteado(d, l, LONGE, d.longe);
        return sorteado(d, l, PERTO, d.perto);
    }
    if (!sorteado(d, l, XEQUE, d.xeque)) return false;
    Posicao filho;
    executa_lance(pos, filho, l);
    return filho.em_xeque();
}

void descuida(const Descuido& d, const Posicao& pos, Lance ultimo, ListaLances& lista, bool capturas) {
    if (ultimo == 0) return;
    int n = 0;
    unsigned fica[256];
    for (int i = 0; i < lista.n; i++)
        if (!descuidado(d, pos, ultimo, lista.lances[i])) fica[n++] = lista.lances[i];
    if ((n == 0 && !capturas) || n == lista.n) return;
    std::copy(fica, fica + n, lista.lances);
    lista.n = n;
}
