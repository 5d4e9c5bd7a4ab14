// Quarn extra evaluation, the board scan: one pass over tab2 that fills both sides' tallies and
// the square-control sums, everything seen from the engine's colour.
#include "quarn/quarn.h"

#include <cstdlib>

#include "eval/contexto.h"
#include "eval/estilo.h"

namespace QuarnEval {

float centro[8][8];
float centroo[8][8];
float promo_b[8][8];
float promo_p[8][8];

float atack_ksf_b = 0.0f, defesa_ksf_b = 0.0f, centro_b = 0.0f;
float atack_ksf_p = 0.0f, defesa_ksf_p = 0.0f, centro_p = 0.0f;

void inicia() {
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // Distance is taken from the middle of the board, so centro runs from 1 / 2.5 = 0.4 on
            // the four central squares to 1 / 26.5, about 0.04, in the corners.
            const double dx = x - 3.5, dy = y - 3.5;
            const double c = 1.0 / (dx * dx + dy * dy + 2.0);
            centro[x][y] = float(c);
            centroo[x][y] = float(50.0 / (dx * dx + dy * dy + 2.0));
            // Only the rank matters here: a White pawn on y = 6 reads 1 / 4, one on y = 1 reads 1
            // / 74, and promo_p mirrors this for Black.
            promo_b[x][y] = float(1.0 / (2.0 * (7 - y) * (7 - y) + 2.0));
            promo_p[x][y] = float(1.0 / (2.0 * y * y + 2.0));
        }
}

}  // namespace QuarnEval

namespace {

using namespace QuarnEval;

// The largest result on the board is 49 + 49 = 98, between opposite corners, which is why N_DIST2
// is 99.
inline int dist2(int x1, int y1, int x2, int y2) {
    const int dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy;
}

// A negative coordinate turns into a huge unsigned value, so one comparison rejects both ends.
inline bool no_tabuleiro(int c) { return unsigned(c) < 8u; }

// agres / (d + 2) and 1 / (d + 2) for every squared distance d on the board, so the step needs
// no division; the values are the same quotients the step would compute.
constexpr int N_DIST2 = 99;
struct Quocientes {
    float agres = 0.0f;
    // Needed because agres starts at 0: without the flag, a real weight of 0 would match the
    // unfilled table and defesa would stay all zero.
    bool feito = false;
    float ataque[N_DIST2];
    float defesa[N_DIST2];
};
Quocientes quocientes;

// Refills the global table only when the weight differs from the last one. The reference returned
// is to that global, so a later call with another weight changes what earlier holders read.
const Quocientes& prepara_quocientes(float agres) {
    Quocientes& q = quocientes;
    if (!q.feito || !(q.agres == agres)) {
        for (int d = 0; d < N_DIST2; ++d) {
            q.ataque[d] = agres / float(d + 2);
            q.defesa[d] = 1.0f / float(d + 2);
        }
        q.agres = agres;
        q.feito = true;
    }
    return q;
}

// Root context as the scan needs it, read once per scan.
struct Raiz {
    int kx[2], ky[2];   // root king squares by colour
    int krho[2];        // each king's rank relative to its own colour
    bool final_[2];     // endgame for the pieces of this colour
    bool poucas;        // few pieces and pawns at the root
    int soma_pecas;     // npecasb + npecasp
    int npecas[2];
    float agres;
    float prx;
    const Quocientes* q;
};

Raiz le_raiz() {
    Raiz r;
    r.kx[0] = p_x_Rb;
    r.ky[0] = p_y_Rb;
    r.kx[1] = p_x_Rp;
    r.ky[1] = p_y_Rp;
    r.krho[0] = r.ky[0];
    r.krho[1] = 7 - r.ky[1];
    // The indices are crossed: White's flag tests materialmaiorp and Black's tests materialmaiorb,
    // so the endgame terms of one colour depend on the other colour's value.
    r.final_[0] = materialmaiorp <= 90.0f;
    r.final_[1] = materialmaiorb <= 90.0f;
    r.npecas[0] = npecasb;
    r.npecas[1] = npecasp;
    r.soma_pecas = npecasb + npecasp;
    r.poucas = r.soma_pecas < 15;
    r.agres = QuarnEval::agres;
    r.prx = QuarnEval::agresprxrei;
    r.q = &prepara_quocientes(r.agres);
    return r;
}

struct Controlo {
    float ataque = 0.0f, defesa = 0.0f, centro = 0.0f;
};

// Real rank of relative rank rho for colour C.
template <int C>
inline int yreal(int rho) {
    // The mapping is its own inverse, so peca also uses it to turn a real rank into a relative
    // one.
    return C == 0 ? rho : 7 - rho;
}

// Board value at (x, rho) seen from colour C: C's pieces positive, the enemy's negative.
template <int C>
inline int rel(int x, int rho) {
    const int v = tab2[x][yreal<C>(rho)];
    return C == 0 ? v : -v;
}

// Adds one reached square to the sums of colour C. A square at squared distance 5 from the enemy's
// root king adds agres / 7 to ataque. x and y are real coordinates and must be on the board,
// because they index centroo unchecked.
template <int C>
inline void controlo(const Raiz& r, Controlo& k, int x, int y) {
    k.ataque += r.q->ataque[dist2(x, y, r.kx[1 - C], r.ky[1 - C])];
    k.defesa += r.q->defesa[dist2(x, y, r.kx[C], r.ky[C])];
    k.centro += centroo[x][y];
}

// The box starts inverted (8, -1), so the first piece sets both ends. The scan passes only pawns
// and kings; other pieces do not widen it.
inline void junta_caixa(SomaLado& s, int x, int y) {
    if (x < s.caixa[0]) s.caixa[0] = x;
    if (x > s.caixa[1]) s.caixa[1] = x;
    if (y < s.caixa[2]) s.caixa[2] = y;
    if (y > s.caixa[3]) s.caixa[3] = y;
}

// S is the pawn's own tally and X the opponent's, which changes only in the endgame branch, where
// the enemy king's nearness to the pawn earns points for its own side.
template <int EU, int C>
void peao(const Raiz& r, Controlo& k, SomaLado& S, SomaLado& X, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    const int r1 = rho + 1;
    const bool frente = r1 <= 7;  // always so for a legal pawn; keeps a bad board in bounds

    if (!r.final_[C]) {
        const int dr = rho - r.krho[C];
        // With the root king on g1, a pawn on f2 counts (one file away, one rank ahead), while one
        // on g4 is three ranks ahead and does not.
        if (std::abs(x - r.kx[C]) <= 1 && dr >= 0 && dr <= 2) S.escudo += 1;
        if (frente) {
            if (x > 0) controlo<C>(r, k, x - 1, yreal<C>(r1));
            if (x < 7) controlo<C>(r, k, x + 1, yreal<C>(r1));
        }
    } else {
        // A pawn one step from promotion gets 100 / 4 = 25 here, and if it stands beside its own
        // root king another 25 / 3.
        const float promo = C == 0 ? promo_b[x][y] : promo_p[x][y];
        S.pontos += 100.0f * promo + 25.0f / float(dist2(x, y, r.kx[C], r.ky[C]) + 2);
        X.pontos += 25.0f / float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    }

    if (frente) {
        const bool defendido = rho >= 1 && ((x > 0 && rel<C>(x - 1, rho - 1) == 10) ||
                                            (x < 7 && rel<C>(x + 1, rho - 1) == 10));
        for (int dx = -1; dx <= 1; dx += 2) {
            const int xx = x + dx;
            if (!no_tabuleiro(xx)) continue;
            const int t = rel<C>(xx, r1);
            if (t >= 0) continue;
            const int v = -t;
            if (!proprio) {
                // The opponent's threats are weighted by agres less a fixed 10: with agres at 1,
                // attacking a knight gives 22 and attacking a pawn gives 0.
                S.pontos += float(v) * r.agres - 10.0f;
                S.mob += 1;
            } else {
                S.mob += 1;
                // The engine's own threats count only from a pawn-defended pawn against something
                // dearer than a pawn. The division is on integers, so a bishop gives 33 / 2 = 16.
                if (v > 10 && defendido) S.pontos += float(v / 2);
            }
        }
        if (rel<C>(x, r1) == 0) S.mob += 1;
        // The double step needs both squares empty and comes on top of the single step, so an
        // unblocked pawn on its first rank gets 2.
        if (rho == 1 && rel<C>(x, 2) == 0 && rel<C>(x, 3) == 0) S.mob += 1;
    }

    if (rho == 6) S.pontos += 100.0f;

    // Each pawn of a side-by-side pair finds the other, so the pair earns 26 in total.
    if (x > 0 && rel<C>(x - 1, rho) == 10) S.pontos += 13.0f;
    if (x < 7 && rel<C>(x + 1, rho) == 10) S.pontos += 13.0f;

    S.avanco_total += rho + 1;
    S.n_peoes += 1;
    junta_caixa(S, x, y);

    // Chain and outpost squares.
    if (frente) {
        for (int dx = -1; dx <= 1; dx += 2) {
            const int xd = x + dx;
            if (!no_tabuleiro(xd)) continue;
            const int t = rel<C>(xd, r1);
            if (t == 10) {
                S.pontos += 11.0f;
            } else if (t != -10 && rho <= 4) {
                bool parou = false;
                // Looks for enemy pawns that could still advance to attack the square (xd, rho +
                // 1), so it starts one rank beyond it. For a pawn on d4 and the square e5, it
                // checks files d and f on ranks 6 and 7.
                for (int kk = rho + 2; kk <= 6 && !parou; ++kk) {
                    if (xd > 0 && rel<C>(xd - 1, kk) == -10) parou = true;
                    if (xd < 7 && rel<C>(xd + 1, kk) == -10) parou = true;
                }
                if (!parou) S.pontos += 25.0f;
            }
        }
    }

    // Passed-pawn walk; the neighbour bonuses found before a stop are kept.
    if (rho <= 5) {
        // A pawn of either colour ahead on the file ends the walk, as does an enemy pawn on a
        // neighbouring file. The 33 is reached only when every rank up to 6 passes.
        for (int kk = rho + 1; kk <= 6; ++kk) {
            const int esq = x > 0 ? rel<C>(x - 1, kk) : 0;
            const int dir = x < 7 ? rel<C>(x + 1, kk) : 0;
            if (std::abs(rel<C>(x, kk)) == 10 || esq == -10 || dir == -10) break;
            if (esq == 10) S.pontos += 10.0f;
            if (dir == 10) S.pontos += 10.0f;
            if (kk == 6) S.pontos += 33.0f;
        }
    }
}

// Offsets as (file, relative rank), so that both colours walk their targets in the same order.
constexpr int SALTOS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int DIAGONAIS[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr int LINHAS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // two rank rays, two file rays
constexpr int VIZINHOS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

template <int EU, int C>
void cavalo(const Raiz& r, Controlo& k, SomaLado& S, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    if (rho != 0) S.pontos += 15.0f;
    // Nearness to the enemy king is scaled by prx for the engine's own pieces only; the opponent's
    // keep weight 1.
    const float w = proprio ? r.prx : 1.0f;
    const float D = float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    if (r.poucas)
        S.pontos += 10.0f * centro[x][y] + w * 15.0f / D;
    else
        S.pontos += 25.0f * centro[x][y] + w * 5.0f / D;
    for (const auto& s : SALTOS) {
        const int xx = x + s[0], rr = rho + s[1];
        if (!no_tabuleiro(xx) || !no_tabuleiro(rr)) continue;
        controlo<C>(r, k, xx, yreal<C>(rr));
        const int t = rel<C>(xx, rr);
        if (t <= 0) S.mob += 1;
        // Only the opponent is credited for hitting a dearer piece, by the difference in value: a
        // knight attacking a rook gives 50 - 32 = 18.
        if (!proprio && -t > 32) S.pontos += float(-t - 32);
    }
    S.avanco_total += rho + 1;
    S.n_pecas += 1;
    S.material += 3;
    S.n_cavalos += 1;
}

template <int EU, int C>
void bispo(const Raiz& r, Controlo& k, SomaLado& S, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    if (rho != 0) S.pontos += 15.0f;
    // Flipping the ranks swaps the two long diagonals, so testing real coordinates treats both
    // colours alike.
    if (x == y || x + y == 7) S.pontos += r.poucas ? 5.0f : 11.0f;
    for (const auto& d : DIAGONAIS) {
        int xx = x + d[0], rr = rho + d[1];
        while (no_tabuleiro(xx) && no_tabuleiro(rr)) {
            controlo<C>(r, k, xx, yreal<C>(rr));
            const int t = rel<C>(xx, rr);
            if (t <= 0) S.mob += 1;
            if (!proprio && -t > 33) S.pontos += float(-t - 33);
            // The break comes after the counting, so the first occupied square is still
            // controlled, whichever colour stands there.
            if (t != 0) break;
            xx += d[0];
            rr += d[1];
        }
    }
    S.avanco_total += rho + 1;
    S.n_pecas += 1;
    S.material += 3;
    S.n_bispos += 1;
}

template <int EU, int C>
void torre(const Raiz& r, Controlo& k, SomaLado& S, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    if (x != 0 && x != 7) S.pontos += 15.0f;
    if (r.soma_pecas <= 14) {
        const float w = proprio ? r.prx : 1.0f;
        S.pontos += w * 10.0f / float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
        if (r.soma_pecas <= 10 && rho >= 6) S.pontos += 11.0f;
    }
    for (const auto& d : LINHAS) {
        // Rays along a rank have d[1] == 0 and pay 3, rays along a file pay 5. Two rooks that see
        // each other on a file both score, 10 in total.
        const float dobrada = d[1] == 0 ? 3.0f : 5.0f;
        int xx = x + d[0], rr = rho + d[1];
        while (no_tabuleiro(xx) && no_tabuleiro(rr)) {
            controlo<C>(r, k, xx, yreal<C>(rr));
            const int t = rel<C>(xx, rr);
            if (t <= 0) S.mob += 1;
            if (t == 50 || t == 90) S.pontos += dobrada;
            if (!proprio && -t >= 51) S.pontos += float(-t - 50);
            if (t != 0) break;
            xx += d[0];
            rr += d[1];
        }
    }
    S.avanco_total += rho + 1;
    S.n_pecas += 1;
    S.material += 5;
    S.n_torres += 1;
}

template <int EU, int C>
void dama(const Raiz& r, Controlo& k, SomaLado& S, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    if (rho != 0) S.pontos += 15.0f;
    const float w = proprio ? r.prx : 1.0f;
    const float D = float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    if (r.poucas)
        S.pontos += 15.0f * centro[x][y] + w * 25.0f / D;
    else
        S.pontos += 10.0f * centro[x][y] + w * 5.0f / D;
    for (int i = 0; i < 8; ++i) {
        // The first four rays are diagonals and the last four straight lines; both tables keep the
        // (file, relative rank) layout.
        const int* d = i < 4 ? DIAGONAIS[i] : LINHAS[i - 4];
        int xx = x + d[0], rr = rho + d[1];
        while (no_tabuleiro(xx) && no_tabuleiro(rr)) {
            controlo<C>(r, k, xx, yreal<C>(rr));
            const int t = rel<C>(xx, rr);
            if (t <= 0) S.mob += 1;
            if (t == 50 || t == 90) S.pontos += 1.0f;
            if (t != 0) break;
            xx += d[0];
            rr += d[1];
        }
    }
    S.avanco_total += rho + 1;
    S.n_pecas += 1;
    S.material += 9;
    S.n_damas += 1;
}

template <int EU, int C>
void rei(const Raiz& r, Controlo& k, SomaLado& S, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    if (r.final_[C]) S.pontos += 50.0f * centro[x][y];
    // Applies when the enemy had no pieces at the root. The distance runs from this king's current
    // square to the enemy king's root square.
    if (r.npecas[1 - C] == 0) {
        const float w = proprio ? r.prx : 1.0f;
        S.pontos += w * 75.0f / float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    }
    S.avanco_total += rho + 1;
    junta_caixa(S, x, y);
    // Outside the endgame the king adds neither mobility nor square control.
    if (r.final_[C]) {
        for (const auto& d : VIZINHOS) {
            const int xx = x + d[0], rr = rho + d[1];
            if (!no_tabuleiro(xx) || !no_tabuleiro(rr)) continue;
            controlo<C>(r, k, xx, yreal<C>(rr));
            if (rel<C>(xx, rr) <= 0) S.mob += 1;
        }
    }
}

// Takes the absolute piece value and the real rank. A value that matches no piece is skipped
// without touching the tallies.
template <int EU, int C>
inline void peca(const Raiz& r, Controlo* k, SomaLado* const* lado, int x, int y, int v) {
    const int rho = yreal<C>(y);
    SomaLado& S = *lado[C];
    switch (v) {
        case 10: peao<EU, C>(r, k[C], S, *lado[1 - C], x, y, rho); break;
        case 32: cavalo<EU, C>(r, k[C], S, x, y, rho); break;
        case 33: bispo<EU, C>(r, k[C], S, x, y, rho); break;
        case 50: torre<EU, C>(r, k[C], S, x, y, rho); break;
        case 90: dama<EU, C>(r, k[C], S, x, y, rho); break;
        case 110: rei<EU, C>(r, k[C], S, x, y, rho); break;
        default: break;
    }
}

// One pass over the board; ranks are walked from the engine's side so that the two entry
// functions perform the same float operations in the same order on mirrored boards.
template <int EU>
void varre(SomaLado& branco, SomaLado& preto) {
    const Raiz r = le_raiz();
    // Sums gather in locals that start at zero and overwrite the globals at the end, so nothing
    // carries over from an earlier scan.
    Controlo k[2];
    branco = SomaLado{};
    preto = SomaLado{};
    SomaLado* const lado[2] = {&branco, &preto};
    for (int yr = 0; yr < 8; ++yr) {
        // Only ranks are mirrored; files run from 0 to 7 for both engine colours.
        const int y = EU == 0 ? yr : 7 - yr;
        for (int x = 0; x < 8; ++x) {
            const int v = tab2[x][y];
            if (v > 0)
                peca<EU, 0>(r, k, lado, x, y, v);
            else if (v < 0)
                peca<EU, 1>(r, k, lado, x, y, -v);
        }
    }
    atack_ksf_b = k[0].ataque;
    defesa_ksf_b = k[0].defesa;
    centro_b = k[0].centro;
    atack_ksf_p = k[1].ataque;
    defesa_ksf_p = k[1].defesa;
    centro_p = k[1].centro;
}

}  // namespace

namespace QuarnEval {

// Adds to the globals left by the last scan, and rereads the root context at each call. A later
// scan overwrites whatever was added here.
void King_safety_b(int x, int y) {
    const Raiz r = le_raiz();
    Controlo k{atack_ksf_b, defesa_ksf_b, centro_b};
    controlo<0>(r, k, x, y);
    atack_ksf_b = k.ataque;
    defesa_ksf_b = k.defesa;
    centro_b = k.centro;
}

void King_safety_p(int x, int y) {
    const Raiz r = le_raiz();
    Controlo k{atack_ksf_p, defesa_ksf_p, centro_p};
    controlo<1>(r, k, x, y);
    atack_ksf_p = k.ataque;
    defesa_ksf_p = k.defesa;
    centro_p = k.centro;
}

// The tallies are passed as White, Black in both entry points; only the engine's colour changes.
// tab2, the root context and the tables from inicia must be ready first.
void varredura_b(SomaLado& soma_b, SomaLado& soma_p) { varre<0>(soma_b, soma_p); }
void varredura_p(SomaLado& soma_b, SomaLado& soma_p) { varre<1>(soma_b, soma_p); }

}  // namespace QuarnEval
