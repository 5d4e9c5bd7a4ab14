/*
 * Scores how active or defensive a position is for the side to move and uses that to grade the
 * positions reached from it. shashin_raiz builds both colours' attack maps, has sh_dados turn them
 * into measures, and folds the log ratios of the two sides into one coordinate from -1 to 1. The
 * result stays in globals. sh_nivel1 reads the colour and the coordinate from there, so
 * shashin_raiz has to run on the root first.
 */
#ifndef __clang__  // clang takes -ffp-contract=off from the command line alone
#pragma GCC optimize("fp-contract=off")
#endif
#include "eval/shashin.h"
#include <cmath>
#include "board/ataques.h"
#include "eval/avaliacao.h"
#include "eval/converte.h"
#include "eval/ln_rapido.h"

int SH_COR = 0;
float SH_F[5] = {0, 0, 0, 0, 0};
float SH_LNS = 0.0f;
float SH_S = 0.0f;


// Own-occupied squares stay in the map, so defended pieces count as attacked squares; pins are
// ignored.
u64 sh_ataques(const Posicao& pos, int cor) {
    const u64* B = pos.bb + 6 * cor;
    const u64 occ = pos.ocupacao[BRANCAS] | pos.ocupacao[PRETAS];
    u64 a = 0;
    for (u64 x = B[PEAO]; x;) a |= ataques_peao[cor][pop_lsb(x)];
    for (u64 x = B[CAVALO]; x;) a |= ataques_cavalo[pop_lsb(x)];
    for (u64 x = B[BISPO] | B[DAMA]; x;) a |= ataques_bispo(pop_lsb(x), occ);
    for (u64 x = B[TORRE] | B[DAMA]; x;) a |= ataques_torre(pop_lsb(x), occ);
    for (u64 x = B[REI]; x;) a |= ataques_rei[pop_lsb(x)];
    return a;
}

// Counts moves without playing them: king steps are tested square by square, the other pieces are
// masked by check evasion and pin rays. A promotion counts once; castling and en passant are not
// counted. The colour must have a king.
int sh_lances(const Posicao& pos, int cor) {
    const int o = cor ^ 1;
    const u64* B = pos.bb + 6 * cor;
    const u64* E = pos.bb + 6 * o;
    const u64 proprias = pos.ocupacao[cor], inimigas = pos.ocupacao[o];
    const u64 occ = proprias | inimigas;
    const int k = lsb(B[REI]);
    const u64 diag = E[BISPO] | E[DAMA], linhas = E[TORRE] | E[DAMA];

    int n = 0;
    // The king is lifted off the board, or he would shield the square behind him from the slider
    // checking him.
    const u64 sem_rei = occ & ~bit(k);
    for (u64 x = ataques_rei[k] & ~proprias; x;) {
        const int s = pop_lsb(x);
        // Attacks are looked up backwards: a pawn of this colour on s would hit exactly the
        // squares from which enemy pawns hit s.
        if (ataques_peao[cor][s] & E[PEAO]) continue;
        if (ataques_cavalo[s] & E[CAVALO]) continue;
        if (ataques_rei[s] & E[REI]) continue;
        if (ataques_bispo(s, sem_rei) & diag) continue;
        if (ataques_torre(s, sem_rei) & linhas) continue;
        n++;
    }

    const u64 xeques = (ataques_peao[cor][k] & E[PEAO]) | (ataques_cavalo[k] & E[CAVALO]) |
                       (ataques_bispo(k, occ) & diag) | (ataques_torre(k, occ) & linhas);
    // More than one bit left means a double check, which only king moves answer.
    if (xeques & (xeques - 1)) return n;
    const u64 evasao = xeques ? xeques | entre[k][lsb(xeques)] : ~u64(0);

    u64 cravadas = 0;
    u64 raio[64];
    // Empty-board rays from the king find aligned sliders; a piece is pinned when it is the only
    // one between and is its own side's.
    for (u64 x = (ataques_torre(k, 0) & linhas) | (ataques_bispo(k, 0) & diag); x;) {
        const int sq = pop_lsb(x);
        const u64 meio = entre[k][sq] & occ;
        if (meio && !(meio & (meio - 1)) && (meio & proprias)) {
            cravadas |= meio;
            // The pinner's square belongs to the ray, so capturing it stays allowed. Other entries
            // stay unset, which is why permitidas tests cravadas first.
            raio[lsb(meio)] = entre[k][sq] | bit(sq);
        }
    }
    auto permitidas = [&](int s) { return (cravadas & bit(s)) ? evasao & raio[s] : evasao; };

    for (u64 x = B[PEAO]; x;) {
        const int s = pop_lsb(x);
        u64 alvos = ataques_peao[cor][s] & inimigas;
        const int frente = cor == BRANCAS ? s + 8 : s - 8;
        if (frente >= 0 && frente < 64 && !(occ & bit(frente))) {
            alvos |= bit(frente);
            const int duas = cor == BRANCAS ? s + 16 : s - 16;
            // Nested in the single-step test, so a blocked pawn cannot jump.
            if ((s >> 3) == (cor == BRANCAS ? 1 : 6) && !(occ & bit(duas))) alvos |= bit(duas);
        }
        n += popcount(alvos & permitidas(s));
    }
    for (u64 x = B[CAVALO]; x;) {
        const int s = pop_lsb(x);
        n += popcount(ataques_cavalo[s] & ~proprias & permitidas(s));
    }
    for (u64 x = B[BISPO]; x;) {
        const int s = pop_lsb(x);
        n += popcount(ataques_bispo(s, occ) & ~proprias & permitidas(s));
    }
    for (u64 x = B[TORRE]; x;) {
        const int s = pop_lsb(x);
        n += popcount(ataques_torre(s, occ) & ~proprias & permitidas(s));
    }
    for (u64 x = B[DAMA]; x;) {
        const int s = pop_lsb(x);
        n += popcount((ataques_bispo(s, occ) | ataques_torre(s, occ)) & ~proprias & permitidas(s));
    }
    return n;
}

static int banda_inteira(const u64* b, u64 m) {
    return 10 * popcount(b[PEAO] & m) + 32 * popcount(b[CAVALO] & m) + 33 * popcount(b[BISPO] & m) +
           50 * popcount(b[TORRE] & m) + 90 * popcount(b[DAMA] & m);
}

// P and E are the attack maps of cor and of its opponent, not piece sets.
void sh_dados(const Posicao& pos, int cor, u64 P, u64 E, DadosSH& d) {
    const int o = cor ^ 1;
    const u64* B = pos.bb + 6 * cor;
    const int k = lsb(B[REI]);
    const u64 zona = zona_rei[k];

    d.mobilidade = float(sh_lances(pos, cor));

    const u64 avancada = cor == BRANCAS ? zona << 8 : zona >> 8;
    const int s = popcount(B[PEAO] & (zona | avancada));
    const int q = popcount(ataques_rei[k] & ~pos.ocupacao[cor] & ~E);
    // The 3s keep both parts above zero for the later logarithm. With 5 covered zone squares, 2
    // shield pawns, 1 free king step and 4 enemy-attacked zone squares: 11 / 11 = 1.
    d.seguranca_rei = float(popcount(P & zona & ~bit(k)) + s + q + 3) / float(2 * popcount(E & zona) + 3);

    const u64 tres = coluna_bb[k & 7] | colunas_vizinhas[k & 7];
    // The 10.1 keeps an empty band from giving zero or dividing by it.
    d.material_banda = (float(banda_inteira(B, tres)) + 10.1f) / (float(banda_inteira(pos.bb + 6 * o, tres)) + 10.1f);

    // Pawns and king over the area of their bounding box; the king guarantees a non-empty box.
    // King g1 with pawns f2, g2, h2 gives 4 / (3 * 2).
    int fmin = 7, fmax = 0, rmin = 7, rmax = 0, n = 0;
    for (u64 x = B[PEAO] | B[REI]; x; n++) {
        const int sq = pop_lsb(x);
        const int f = sq & 7, r = sq >> 3;
        if (f < fmin) fmin = f;
        if (f > fmax) fmax = f;
        if (r < rmin) rmin = r;
        if (r > rmax) rmax = r;
    }
    d.densidade = float(n) / float((fmax - fmin + 1) * (rmax - rmin + 1));

    int soma = 0, cont = 0;
    for (u64 x = pos.ocupacao[cor]; x; cont++) {
        const int r = pop_lsb(x) >> 3;
        // Ranks count from the colour's own side, 1 to 8.
        soma += cor == BRANCAS ? r + 1 : 8 - r;
    }
    d.avanco = (float(soma) + 0.1f) / float(cont + 1);
}

// The king's 110 keeps the sum positive, so the log ratio is defined for a bare king.
static int material_sh(const u64* b) {
    return 10 * popcount(b[PEAO]) + 32 * popcount(b[CAVALO]) + 33 * popcount(b[BISPO]) + 50 * popcount(b[TORRE]) +
           90 * popcount(b[DAMA]) + 110 * popcount(b[REI]);
}

void shashin_raiz(const Posicao& pos) {
    const int c = pos.vez, o = c ^ 1;
    SH_COR = c;
    const u64 Pc = sh_ataques(pos, c), Po = sh_ataques(pos, o);
    DadosSH Dc, Do;
    sh_dados(pos, c, Pc, Po, Dc);
    sh_dados(pos, o, Po, Pc, Do);

    float mobilidade = std::log((Dc.mobilidade + 3.0f) / (Do.mobilidade + 3.0f));
    const float material = std::log(float(material_sh(pos.bb + 6 * c)) / float(material_sh(pos.bb + 6 * o)));
    float rei = std::log(Dc.seguranca_rei / Do.seguranca_rei) + 0.5f * std::log(Dc.material_banda / Do.material_banda);
    const float densidade = std::log(Dc.densidade / Do.densidade);
    const float avanco = std::log(Dc.avanco / Do.avanco);

    // Only mobility and king safety are replaced by the evaluation's measures; the other three
    // keep the values above.
    if (SHASHIN) {
        MedidasSH m;
        avalia_kelto(pos, &m);
        mobilidade = std::log((m.mobilidade[c] + 3.0f) / (m.mobilidade[o] + 3.0f));
        rei = std::log(m.seguranca_rei[c] / m.seguranca_rei[o]) +
              0.5f * std::log(m.material_banda[c] / m.material_banda[o]);
    }

    SH_F[0] = mobilidade;
    SH_F[1] = material;
    SH_F[2] = rei;
    SH_F[3] = densidade;
    SH_F[4] = avanco;

    // Extra material lowers the coordinate. Mobility 0.1, king 0.2 and material 0.1 give L = 0.7,
    // hence 0.0875 with SH_S3.
    const float L = 3.0f * (mobilidade + rei) - 2.0f * material;
    SH_LNS = SH_S3 ? 0.125f * L : 0.1f * (L + densidade - avanco);
    SH_S = sh_coordenada(SH_LNS);
}

// The slope is 1 / 0.56, so the line meets both limits without a jump.
float sh_coordenada(float lns) {
    if (lns > 0.56f) return 1.0f;
    if (lns < -0.56f) return -1.0f;
    return lns * 1.7857143f;
}

const char* sh_zona_txt() {
    if (SH_LNS > 0.223f) return "Tal";
    if (SH_LNS < -0.223f) return "Petrosian";
    return "Capablanca";
}

// Scores from the view of SH_COR, whoever is to move in filho.
int sh_nivel1(const Posicao& raiz, const Posicao& filho) {
    (void)raiz;
    const int c = SH_COR, o = c ^ 1;
    MedidasSH m;
    avalia_kelto(filho, &m);
    float a, b;
    if (LOG_FORMA == 0) {
        a = (ln_r(m.mobilidade[c] + 3.0f) - ln_r(m.mobilidade[o] + 3.0f)) +
            (ln_r(m.seguranca_rei[c]) - ln_r(m.seguranca_rei[o]));
        b = ln_r(m.material_banda[c]) - ln_r(m.material_banda[o]);
    } else {
        a = (razao_r(m.mobilidade[c] + 3.0f, m.mobilidade[o] + 3.0f) + razao_r(m.seguranca_rei[c], m.seguranca_rei[o])) *
            float(RATIO_PESO) * 0.01f;
        b = razao_r(m.material_banda[c], m.material_banda[o]) * float(RATIO_PESO) * 0.01f;
    }
    const float tot = m.espaco[c] + 3.0f + m.ataque[c] + m.defesa[c];
    const float ea = m.ataque[c] / tot - 0.333f;
    const float ed = m.defesa[c] / tot - 0.333f;
    const float ee = m.espaco[c] / tot - 0.333f;
    const float S = SH_S;
    // Blends by coordinate: S = 0 takes space alone, 1 attack alone, -1 defence alone.
    const float v = S >= 0.0f ? (1.0f - S) * ee + S * ea : (1.0f + S) * ee - S * ed;
    float x = float(SH_N1M) * (a + 0.5f * b + 0.03f * float(SH_RAZAO1) * v);
    // Clamped before rounding, so the result stays within -30 to 30.
    if (x < -30.0f) x = -30.0f;
    if (x > 30.0f) x = 30.0f;
    return int(arredonda(x));
}
