/*
 * Renders the start-up tables as text in a fixed order, bishop and rook magics first, then the
 * piece, turn, castling and en passant keys, each line ending in sixteen hex digits.
 */
#include "tabelas.h"
#include <cstdio>
#include "board/ataques.h"
#include "board/posicao.h"

namespace {

// A negative b marks a table with one index and drops the second number, so zob_vez gives "vez 0"
// followed by its key.
std::string linha(const char* nome, int a, int b, u64 valor) {
    char t[96];
    if (b < 0)
        std::snprintf(t, sizeof t, "%s %d %016llx", nome, a, (unsigned long long)valor);
    else
        std::snprintf(t, sizeof t, "%s %d %d %016llx", nome, a, b, (unsigned long long)valor);
    return t;
}

}  // namespace

std::vector<std::string> linhas_tabelas() {
    std::vector<std::string> r;
    for (int s = 0; s < 64; s++) r.push_back(linha("bispo", s, magia_bispo[s].desloc, magia_bispo[s].magico));
    for (int s = 0; s < 64; s++) r.push_back(linha("torre", s, magia_torre[s].desloc, magia_torre[s].magico));
    for (int p = 0; p < 12; p++)
        for (int s = 0; s < 64; s++) r.push_back(linha("peca", p, s, zob_peca[p][s]));
    r.push_back(linha("vez", 0, -1, zob_vez));
    for (int s = 0; s < 64; s++) r.push_back(linha("roque", s, -1, zob_roque[s]));
    for (int f = 0; f < 8; f++) r.push_back(linha("ep", f, -1, zob_ep[f]));
    return r;
}
