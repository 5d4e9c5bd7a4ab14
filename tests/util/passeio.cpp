/*
 * Finds legal moves by trial: each generated move is played into a separate position, and
 * lance_legal judges the result. The random games walk these children, and a restart at inicio
 * adds nothing to the list by itself.
 */
#include "passeio.h"
#include <random>
#include "board/lances.h"

std::vector<Posicao> filhos_legais(const Posicao& pos) {
    ListaLances ll;
    ll.n = 0;
    gera_lances(pos, ll, false);
    std::vector<Posicao> r;
    for (int i = 0; i < ll.n; i++) {
        Posicao f;
        executa_lance(pos, f, ll.lances[i]);
        if (lance_legal(f)) r.push_back(f);
    }
    return r;
}

std::vector<unsigned> lances_legais(const Posicao& pos) {
    ListaLances ll;
    ll.n = 0;
    gera_lances(pos, ll, false);
    std::vector<unsigned> r;
    for (int i = 0; i < ll.n; i++) {
        Posicao f;
        executa_lance(pos, f, ll.lances[i]);
        if (lance_legal(f)) r.push_back(ll.lances[i]);
    }
    return r;
}

// inicio needs a legal move and regra50 below 100; otherwise each restart would land in the same
// branch again.
std::vector<Posicao> posicoes_de_jogos(const Posicao& inicio, int n, unsigned semente) {
    std::mt19937 rng(semente);
    Posicao pos = inicio;
    std::vector<Posicao> r;
    while (int(r.size()) < n) {
        const std::vector<Posicao> filhos = filhos_legais(pos);
        if (filhos.empty() || pos.regra50 >= 100) {
            pos = inicio;
            continue;
        }
        pos = filhos[rng() % filhos.size()];
        r.push_back(pos);
    }
    return r;
}
