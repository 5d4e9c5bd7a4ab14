#pragma once
// Blind spots of a weak level: some of the opponent's replies its search does not see. At the
// nodes where the opponent is to move, and not in check, a capture made by a piece far from the
// last move or a quiet check may be left out of the move list, each with the level's
// probability. Which ones is fixed for a whole search by its seed, as a person who has not
// seen that a bishop guards f7 does not see it in any line.
#include <cstdint>
#include "board/posicao.h"

struct Descuido {
    bool ativo;            // false: the list is left alone (every level from the reference up)
    std::uint32_t longe;   // chance of missing a capture from afar, out of 2^32
    std::uint32_t xeque;   // chance of missing a quiet check
    std::uint32_t perto;   // chance of missing any other capture
    std::uint64_t semente; // which replies; drawn anew for every search
};

// The blind spots of a level overlooking `permil` of a thousand, seeded by `semente`.
Descuido descuido_de(int permil, std::uint64_t semente);

// Whether the reply `l` (a move of pos's side to move, after the opponent's `ultimo`) is missed.
bool descuidado(const Descuido& d, const Posicao& pos, Lance ultimo, Lance l);

// Removes from the list the replies missed (the order of the rest is kept); leaves it whole
// when `ultimo` is 0 (after a null move there is no last move to look near). A list of all
// moves is also left whole when every move would go, which would read as mate or stalemate;
// a list of `capturas` only may lose them all (the side then stands pat).
void descuida(const Descuido& d, const Posicao& pos, Lance ultimo, ListaLances& lista, bool capturas);

// The blind spots the next search's workers take (set before it starts, main thread).
extern Descuido descuido_pedido;
// Sets them; a table filled by a search with blind spots is cleared before the first search
// without them, whose scores it would otherwise mislead.
void instala_descuido(const Descuido& d);
