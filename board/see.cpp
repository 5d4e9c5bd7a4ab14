#include "board/see.h"
#include "board/ataques.h"

const int VS[6] = {100, 320, 330, 500, 900, 20000};

int see(const Posicao& pos, unsigned lance) {
    const int tipo = lance_tipo(lance);
    if (tipo == LANCE_ROQUE) return 0;
    const int de = lance_de(lance), para = lance_para(lance);
    u64 occ = (pos.ocupacao[0] | pos.ocupacao[1]) & ~bit(de);
    int ganho[33];
    int no_alvo;
    if (tipo == LANCE_EP) {
        ganho[0] = 100;
        no_alvo = PEAO;
        occ &= ~bit(pos.vez == 0 ? para - 8 : para + 8);
    } else {
        const int capturada = pos.tabuleiro[para];
        ganho[0] = capturada == VAZIO ? 0 : VS[capturada % 6];
        no_alvo = pos.tabuleiro[de] % 6;
    }
    if (tipo == LANCE_PROMOCAO) {
        no_alvo = lance_promo(lance) + 1;
        ganho[0] += VS[no_alvo] - 100;
    }
    const u64* bb = pos.bb;
    const u64 bispos = bb[BISPO] | bb[DAMA] | bb[6 + BISPO] | bb[6 + DAMA];
    const u64 torres = bb[TORRE] | bb[DAMA] | bb[6 + TORRE] | bb[6 + DAMA];
    u64 atacantes = (ataques_peao[1][para] & bb[PEAO]) | (ataques_peao[0][para] & bb[6 + PEAO]) |
                    (ataques_cavalo[para] & (bb[CAVALO] | bb[6 + CAVALO])) |
                    (ataques_rei[para] & (bb[REI] | bb[6 + REI])) |
                    (ataques_bispo(para, occ) & bispos) | (ataques_torre(para, occ) & torres);
    atacantes &= occ;

    int lado = pos.vez, i = 0;
    while (i < 32) {
        lado = 1 - lado;
        const u64 meus = atacantes & pos.ocupacao[lado];
        if (!meus) break;
        int casa = -1, kind = 0;
        for (int t = PEAO; t <= REI; t++) {
            const u64 c = meus & bb[lado * 6 + t];
            if (c) {
                casa = lsb(c);
                kind = t;
                break;
            }
        }
        ganho[i + 1] = VS[no_alvo] - ganho[i];
        i++;
        occ &= ~bit(casa);
        // Only the rays through the square left empty can open: a knight stands on none of the
        // target's rays, a pawn or a bishop on a diagonal, a rook on a line.
        if (kind != CAVALO) {
            if (kind != TORRE) atacantes |= ataques_bispo(para, occ) & bispos;
            if (kind >= TORRE) atacantes |= ataques_torre(para, occ) & torres;
        }
        atacantes &= occ;
        no_alvo = kind;
    }
    for (int k = i; k >= 1; k--)
        if (ganho[k] >= -ganho[k - 1]) ganho[k - 1] = -ganho[k];
    return ganho[0];
}

bool material_insuficiente(const Posicao& pos) {
    const u64* b = pos.bb;
    if (b[PEAO] | b[6 + PEAO] | b[TORRE] | b[6 + TORRE] | b[DAMA] | b[6 + DAMA]) return false;
    return popcount(b[CAVALO] | b[6 + CAVALO] | b[BISPO] | b[6 + BISPO]) <= 1;
}
