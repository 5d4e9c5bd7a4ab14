#include "board/antevisao.h"

namespace {

// Own pieces that stand alone between square `k` and a long-range piece of `longe`; each one's
// line (the squares between, and the far piece's square when `com_ponta`) goes into `linha`.
u64 sozinhas_na_linha(int k, const u64* longe, u64 occ, u64 proprias, bool com_ponta, u64* linha) {
    u64 achadas = 0;
    u64 pontas = (raios_torre[k] & (longe[TORRE] | longe[DAMA])) | (raios_bispo[k] & (longe[BISPO] | longe[DAMA]));
    while (pontas) {
        const int sq = pop_lsb(pontas);
        const u64 meio = entre[k][sq] & occ;
        if (meio && !(meio & (meio - 1)) && (meio & proprias)) {
            achadas |= meio;
            linha[lsb(meio)] = entre[k][sq] | (com_ponta ? bit(sq) : 0);
        }
    }
    return achadas;
}

}  // namespace

void prepara_antevisao(const Posicao& pos, bool xeque, Antevisao& v) {
    const int lado = pos.vez, outro = 1 - lado;
    const u64* B = pos.bb + 6 * lado;
    const u64* E = pos.bb + 6 * outro;
    v.occ = pos.ocupacao[0] | pos.ocupacao[1];
    v.rei = lsb(B[REI]);
    v.outro = outro;
    const int k = v.rei, ek = lsb(E[REI]);
    // One check is answered by taking the checker or standing between; two only by the king.
    v.evasao = ~u64(0);
    if (xeque) {
        const u64 xeques = (ataques_torre(k, v.occ) & (E[TORRE] | E[DAMA])) |
                           (ataques_bispo(k, v.occ) & (E[BISPO] | E[DAMA])) | (ataques_cavalo[k] & E[CAVALO]) |
                           (ataques_peao[lado][k] & E[PEAO]);
        v.evasao = (xeques & (xeques - 1)) ? 0 : xeques | entre[k][lsb(xeques)];
    }
    // A pinned piece may keep to its line up to the pinner; a blocker of a check must stay
    // strictly between.
    v.cravadas = sozinhas_na_linha(k, E, v.occ, pos.ocupacao[lado], true, v.linha_cravada);
    v.descobertas = sozinhas_na_linha(ek, B, v.occ, pos.ocupacao[lado], false, v.linha_descoberta);
    v.xeque_de[PEAO] = ataques_peao[outro][ek];
    v.xeque_de[CAVALO] = ataques_cavalo[ek];
    v.xeque_de[BISPO] = ataques_bispo(ek, v.occ);
    v.xeque_de[TORRE] = ataques_torre(ek, v.occ);
    v.xeque_de[DAMA] = v.xeque_de[BISPO] | v.xeque_de[TORRE];
    v.xeque_de[REI] = 0;
}
