#include "board/lances.h"
#include "board/ataques.h"

namespace {

// The list consumer of the generator.
struct SaidaLista {
    ListaLances& l;
    template <int PECA>
    void lance(int de, int para, int tipo, int promo) {
        l.lances[l.n++] = faz_lance(de, para, tipo, promo);
    }
    void promocoes(int de, int para) { gera_promocoes(l, de, para); }
};

}  // namespace

void gera_promocoes(ListaLances& lista, int de, int para) {
    unsigned* d = lista.lances + lista.n;
    d[0] = faz_lance(de, para, LANCE_PROMOCAO, 3);
    d[1] = faz_lance(de, para, LANCE_PROMOCAO, 2);
    d[2] = faz_lance(de, para, LANCE_PROMOCAO, 1);
    d[3] = faz_lance(de, para, LANCE_PROMOCAO, 0);
    lista.n += 4;
}

void gera_lances(const Posicao& p, ListaLances& l, bool so_capturas) {
    SaidaLista s{l};
    if (p.vez == 0) {
        if (so_capturas) gera_para<0, true>(p, s);
        else gera_para<0, false>(p, s);
    } else {
        if (so_capturas) gera_para<1, true>(p, s);
        else gera_para<1, false>(p, s);
    }
}
