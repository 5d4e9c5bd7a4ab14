#include "board/see.h"
#include "board/ataques.h"

const int VS[6] = {100, 320, 330, 500, 900, 20000};

namespace {

// The exchange on a move's target square, capture by capture: each side recaptures with its least
// valuable attacker, and the pieces behind the ones that left join in.
struct Troca {
    const Posicao& pos;
    int para, lado;
    u64 occ, bispos, torres, atacantes;
    int no_alvo;  // the kind of piece now on the target
    int ganho0;   // what the move itself takes

    Troca(const Posicao& p, unsigned lance) : pos(p) {
        const int tipo = lance_tipo(lance);
        const int de = lance_de(lance);
        para = lance_para(lance);
        occ = (pos.ocupacao[0] | pos.ocupacao[1]) & ~bit(de);
        if (tipo == LANCE_EP) {
            ganho0 = 100;
            no_alvo = PEAO;
            occ &= ~bit(pos.vez == 0 ? para - 8 : para + 8);
        } else {
            const int capturada = pos.tabuleiro[para];
            ganho0 = capturada == VAZIO ? 0 : VS[capturada % 6];
            no_alvo = pos.tabuleiro[de] % 6;
        }
        if (tipo == LANCE_PROMOCAO) {
            no_alvo = lance_promo(lance) + 1;
            ganho0 += VS[no_alvo] - 100;
        }
        const u64* bb = pos.bb;
        bispos = bb[BISPO] | bb[DAMA] | bb[6 + BISPO] | bb[6 + DAMA];
        torres = bb[TORRE] | bb[DAMA] | bb[6 + TORRE] | bb[6 + DAMA];
        atacantes = (ataques_peao[1][para] & bb[PEAO]) | (ataques_peao[0][para] & bb[6 + PEAO]) |
                    (ataques_cavalo[para] & (bb[CAVALO] | bb[6 + CAVALO])) |
                    (ataques_rei[para] & (bb[REI] | bb[6 + REI])) | (ataques_bispo(para, occ) & bispos) |
                    (ataques_torre(para, occ) & torres);
        atacantes &= occ;
        lado = pos.vez;
    }

    // The next recapture: false when the side to recapture has no attacker left; else the value
    // of the piece it takes (the one standing on the target) goes to *tomada.
    bool proxima(int* tomada) {
        lado = 1 - lado;
        const u64 meus = atacantes & pos.ocupacao[lado];
        if (!meus) return false;
        int casa = -1, kind = 0;
        for (int t = PEAO; t <= REI; t++) {
            const u64 c = meus & pos.bb[lado * 6 + t];
            if (c) {
                casa = lsb(c);
                kind = t;
                break;
            }
        }
        *tomada = VS[no_alvo];
        occ &= ~bit(casa);
        // Only the rays through the square left empty can open: a knight stands on none of the
        // target's rays, a pawn or a bishop on a diagonal, a rook on a line.
        if (kind != CAVALO) {
            if (kind != TORRE) atacantes |= ataques_bispo(para, occ) & bispos;
            if (kind >= TORRE) atacantes |= ataques_torre(para, occ) & torres;
        }
        atacantes &= occ;
        no_alvo = kind;
        return true;
    }
};

}  // namespace

int see(const Posicao& pos, unsigned lance) {
    if (lance_tipo(lance) == LANCE_ROQUE) return 0;
    Troca t(pos, lance);
    int ganho[33];
    ganho[0] = t.ganho0;
    int i = 0, tomada;
    while (i < 32 && t.proxima(&tomada)) {
        ganho[i + 1] = tomada - ganho[i];
        i++;
    }
    for (int k = i; k >= 1; k--)
        if (ganho[k] >= -ganho[k - 1]) ganho[k - 1] = -ganho[k];
    return ganho[0];
}

bool see_perde(const Posicao& pos, unsigned lance) {
    if (lance_tipo(lance) == LANCE_ROQUE) return false;
    // With g[k] the gain of the k-th capture if nothing followed, see < 0 holds exactly when
    // g[0] < 0, or g[1] > 0 and (g[2] < 0, or g[3] > 0 and (...)), a level without a capture
    // counting as false at even depth and true at odd depth: the first level that settles it
    // ends the exchange. g[0], what the move itself takes, is never below 0.
    Troca t(pos, lance);
    int g = t.ganho0;
    int d = 0, tomada;
    while (d < 32 && t.proxima(&tomada)) {
        g = tomada - g;
        d++;
        if (d % 2 == 0 ? g < 0 : g <= 0) return d % 2 == 0;
    }
    return d % 2 == 1;
}

bool material_insuficiente(const Posicao& pos) {
    const u64* b = pos.bb;
    if (b[PEAO] | b[6 + PEAO] | b[TORRE] | b[6 + TORRE] | b[DAMA] | b[6 + DAMA]) return false;
    return popcount(b[CAVALO] | b[6 + CAVALO] | b[BISPO] | b[6 + BISPO]) <= 1;
}
