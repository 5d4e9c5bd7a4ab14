#include "board/lances.h"
#include "board/ataques.h"
#include "board/geracao.h"

namespace {

// The list consumer of the generator. It writes through a pointer of its own and sets the
// count once at the end: through the list's own count, every move stored would read and write
// the count again (a move word may alias it).
struct SaidaLista {
    unsigned* d;
    template <int PECA>
    void lance(int de, int para, int tipo, int promo) {
        *d++ = faz_lance(de, para, tipo, promo);
    }
};

}  // namespace

void gera_lances(const Posicao& p, ListaLances& l, bool so_capturas) {
    SaidaLista s{l.lances + l.n};
    if (p.vez == 0) {
        if (so_capturas) gera_para<0, true>(p, s);
        else gera_para<0, false>(p, s);
    } else {
        if (so_capturas) gera_para<1, true>(p, s);
        else gera_para<1, false>(p, s);
    }
    l.n = int(s.d - l.lances);
}
