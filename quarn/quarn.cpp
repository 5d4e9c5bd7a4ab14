// Quarn evaluation: material layer, board scan, combination, mop-up and dead draws.
#include "quarn/quarn.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "eval/contexto.h"
#include "eval/estilo.h"

namespace QuarnEval {

// Indexed [file][rank], White positive and Black negative. The scan recognises a piece by its
// value alone (10, 32, 33, 50, 90 or 110), so these numbers must match the cases in peca and the
// 110 in mopup.
std::int8_t tab2[8][8];

// These four tables stay zero until inicia runs, so it must come before the first scan. centro
// weighs a piece's own square; centroo, 50 times larger, weighs the squares it controls.
float centro[8][8];
float centroo[8][8];
float promo_b[8][8];
float promo_p[8][8];

bool extradef = true;
bool EXTRA_EVAL = true;

int roque_v = 3;
bool SEM_MOPUP = false;
float MOPUP_A = 1.0f;
float MOPUP_B = 0.5f;

int roque_b = 0;
int roque_p = 0;
float extraeval = 0.0f;
bool EMPATE = false;

// Control sums by colour. varre overwrites them at the end of each pass, and extra reads them
// right after it.
float atack_ksf_b = 0.0f, defesa_ksf_b = 0.0f, centro_b = 0.0f;
float atack_ksf_p = 0.0f, defesa_ksf_p = 0.0f, centro_p = 0.0f;

// The + 2 keeps each denominator above zero. On a centre square such as (3, 3) the squared
// distance is 0.5, so centro is 1 / 2.5 = 0.4 and centroo is 20; in a corner centro is 1 / 26.5.
// promo_b grows towards rank index 7: 0.1 at 5, 0.25 at 6, 0.5 at 7; promo_p mirrors it.
void inicia() {
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const double dx = x - 3.5, dy = y - 3.5;
            const double c = 1.0 / (dx * dx + dy * dy + 2.0);
            centro[x][y] = float(c);
            centroo[x][y] = float(50.0 / (dx * dx + dy * dy + 2.0));
            promo_b[x][y] = float(1.0 / (2.0 * (7 - y) * (7 - y) + 2.0));
            promo_p[x][y] = float(1.0 / (2.0 * y * y + 2.0));
        }
}

}  // namespace QuarnEval

namespace {

using namespace QuarnEval;

// Held while a call uses the shared working state.
std::atomic<bool> em_uso{false};

inline int dist2(int x1, int y1, int x2, int y2) {
    const int dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy;
}

// The cast turns a negative coordinate into a huge one, so one comparison checks both ends.
inline bool no_tabuleiro(int c) { return unsigned(c) < 8u; }

// agres / (d + 2) and 1 / (d + 2) for every squared distance d on the board, so the step needs
// no division; the values are the same quotients the step would compute.
constexpr int N_DIST2 = 99;
// Both arrays are indexed by squared distance, from 0 to 98 (49 + 49, corner to opposite corner).
struct Quocientes {
    float agres = 0.0f;
    bool feito = false;
    float ataque[N_DIST2];
    float defesa[N_DIST2];
};
Quocientes quocientes;

// Refills the tables only on the first call or when agres has changed since the last one. The
// cache is shared and has no lock, so calls must not overlap.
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

// King squares, piece counts and endgame flags come from globals, not from tab2. The king
// distances in the scan are therefore measured to these stored squares, even when a king stands
// elsewhere on the scanned board.
Raiz le_raiz() {
    Raiz r;
    r.kx[0] = p_x_Rb;
    r.ky[0] = p_y_Rb;
    r.kx[1] = p_x_Rp;
    r.ky[1] = p_y_Rp;
    r.krho[0] = r.ky[0];
    r.krho[1] = 7 - r.ky[1];
    // The flags are crossed: the p value decides for White's pieces and the b value for Black's.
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
    return C == 0 ? rho : 7 - rho;
}

// Board value at (x, rho) seen from colour C: C's pieces positive, the enemy's negative.
template <int C>
inline int rel(int x, int rho) {
    const int v = tab2[x][yreal<C>(rho)];
    return C == 0 ? v : -v;
}

// Books one square controlled by colour C: closeness to the enemy king as attack, to its own king
// as defence, plus the centre weight. With agres 1, a square beside the enemy king (d = 1) adds
// 1/3 and one two files away (d = 4) adds 1/6. y is a real rank, so callers convert relative ranks
// with yreal first.
template <int C>
inline void controlo(const Raiz& r, Controlo& k, int x, int y) {
    k.ataque += r.q->ataque[dist2(x, y, r.kx[1 - C], r.ky[1 - C])];
    k.defesa += r.q->defesa[dist2(x, y, r.kx[C], r.ky[C])];
    k.centro += centroo[x][y];
}

// caixa holds lowest file, highest file, lowest rank and highest rank. Only pawns and kings are
// added, and area turns the box into a square count.
inline void junta_caixa(SomaLado& s, int x, int y) {
    if (x < s.caixa[0]) s.caixa[0] = x;
    if (x > s.caixa[1]) s.caixa[1] = x;
    if (y < s.caixa[2]) s.caixa[2] = y;
    if (y > s.caixa[3]) s.caixa[3] = y;
}

// EU is the engine's colour and C the pawn's, so proprio tells the engine's pawns from the
// opponent's. Most terms are the same for both; capture threats are scored differently. Positions
// are relative to C, so one body serves both colours.
template <int EU, int C>
void peao(const Raiz& r, Controlo& k, SomaLado& S, SomaLado& X, int x, int y, int rho) {
    constexpr bool proprio = (C == EU);
    const int r1 = rho + 1;
    const bool frente = r1 <= 7;  // always so for a legal pawn; keeps a bad board in bounds

    if (!r.final_[C]) {
        const int dr = rho - r.krho[C];
        // A shield pawn is within one file of its king and zero to two ranks ahead: with the king
        // on g1, pawns on f2, g2 and h2 count 3.
        if (std::abs(x - r.kx[C]) <= 1 && dr >= 0 && dr <= 2) S.escudo += 1;
        if (frente) {
            if (x > 0) controlo<C>(r, k, x - 1, yreal<C>(r1));
            if (x < 7) controlo<C>(r, k, x + 1, yreal<C>(r1));
        }
    } else {
        // In the endgame shield and control give way to promotion and king distance. A white pawn
        // on rank index 6 gets 100 * 0.25 = 25 points, on index 5 only 10. The second line credits
        // the other side when its king is near this pawn.
        const float promo = C == 0 ? promo_b[x][y] : promo_p[x][y];
        S.pontos += 100.0f * promo + 25.0f / float(dist2(x, y, r.kx[C], r.ky[C]) + 2);
        X.pontos += 25.0f / float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    }

    if (frente) {
        // Looks for a friendly pawn diagonally behind; rho >= 1 keeps the rank index on the board.
        const bool defendido = rho >= 1 && ((x > 0 && rel<C>(x - 1, rho - 1) == 10) ||
                                            (x < 7 && rel<C>(x + 1, rho - 1) == 10));
        for (int dx = -1; dx <= 1; dx += 2) {
            const int xx = x + dx;
            if (!no_tabuleiro(xx)) continue;
            const int t = rel<C>(xx, r1);
            if (t >= 0) continue;
            const int v = -t;
            // For an opponent's pawn each threat counts by value: with agres 1, attacking a knight
            // adds 32 - 10 = 22 and attacking a pawn adds nothing. The engine's own pawn must be
            // defended and hit more than a pawn, and gets half the value in whole numbers: 16 for
            // a bishop.
            if (!proprio) {
                S.pontos += float(v) * r.agres - 10.0f;
                S.mob += 1;
            } else {
                S.mob += 1;
                if (v > 10 && defendido) S.pontos += float(v / 2);
            }
        }
        if (rel<C>(x, r1) == 0) S.mob += 1;
        if (rho == 1 && rel<C>(x, 2) == 0 && rel<C>(x, 3) == 0) S.mob += 1;
    }

    if (rho == 6) S.pontos += 100.0f;

    // Each pawn of a side-by-side pair finds the other, so the pair earns 26 points in total.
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
                // The square diagonally ahead is an outpost when no enemy pawn further up the
                // adjacent files could come to attack it. For a pawn on e4 and the square d5,
                // files c and e are searched on ranks 6 and 7; index 6 is the last rank where an
                // enemy pawn can stand.
                bool parou = false;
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
        // Walks up the file and stops at a pawn of either colour on it or an enemy pawn beside it.
        // Only a walk that passes index 6 earns the 33 points. Enemy pawns level with or behind
        // the pawn don't matter, because the walk starts one rank ahead.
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
    // Only the engine's own pieces have their closeness to the enemy king scaled by prx; the
    // opponent's use weight 1. torre, dama and rei do the same.
    const float w = proprio ? r.prx : 1.0f;
    const float D = float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    if (r.poucas)
        S.pontos += 10.0f * centro[x][y] + w * 15.0f / D;
    else
        S.pontos += 25.0f * centro[x][y] + w * 5.0f / D;
    for (const auto& s : SALTOS) {
        const int xx = x + s[0], rr = rho + s[1];
        if (!no_tabuleiro(xx) || !no_tabuleiro(rr)) continue;
        // Each target on the board counts as controlled, even one held by a friendly piece;
        // mobility counts only empty or enemy squares.
        controlo<C>(r, k, xx, yreal<C>(rr));
        const int t = rel<C>(xx, rr);
        if (t <= 0) S.mob += 1;
        // Only the opponent's knights score for attacking something worth more than themselves: 18
        // for a rook, 58 for a queen. The engine's own threats earn nothing here.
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
    // Bonus for standing on one of the two long diagonals.
    if (x == y || x + y == 7) S.pontos += r.poucas ? 5.0f : 11.0f;
    for (const auto& d : DIAGONAIS) {
        int xx = x + d[0], rr = rho + d[1];
        // The first occupied square on a ray still counts as controlled, and as mobility if it
        // holds an enemy; the ray then ends.
        while (no_tabuleiro(xx) && no_tabuleiro(rr)) {
            controlo<C>(r, k, xx, yreal<C>(rr));
            const int t = rel<C>(xx, rr);
            if (t <= 0) S.mob += 1;
            if (!proprio && -t > 33) S.pontos += float(-t - 33);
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
        // rho >= 6 covers the last two ranks as this colour sees them.
        if (r.soma_pecas <= 10 && rho >= 6) S.pontos += 11.0f;
    }
    for (const auto& d : LINHAS) {
        // A friendly rook or queen met along a rank is worth 3, along a file 5. Two rooks that see
        // each other on a file both score, 10 in all.
        const float dobrada = d[1] == 0 ? 3.0f : 5.0f;
        int xx = x + d[0], rr = rho + d[1];
        while (no_tabuleiro(xx) && no_tabuleiro(rr)) {
            controlo<C>(r, k, xx, yreal<C>(rr));
            const int t = rel<C>(xx, rr);
            if (t <= 0) S.mob += 1;
            if (t == 50 || t == 90) S.pontos += dobrada;
            // Rooks facing rooks add nothing; an opponent's rook attacking a queen adds 90 - 50 =
            // 40.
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
    // With few pieces left, both the centre and closeness to the enemy king weigh more.
    if (r.poucas)
        S.pontos += 15.0f * centro[x][y] + w * 25.0f / D;
    else
        S.pontos += 10.0f * centro[x][y] + w * 5.0f / D;
    for (int i = 0; i < 8; ++i) {
        // The first four directions are diagonals, the other four ranks and files.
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
    // When the other side has no pieces, this king is drawn towards the enemy king: two files
    // apart gives 75 / 6 = 12.5 points before the weight.
    if (r.npecas[1 - C] == 0) {
        const float w = proprio ? r.prx : 1.0f;
        S.pontos += w * 75.0f / float(dist2(x, y, r.kx[1 - C], r.ky[1 - C]) + 2);
    }
    S.avanco_total += rho + 1;
    junta_caixa(S, x, y);
    // King moves count as control and mobility only in the endgame.
    if (r.final_[C]) {
        for (const auto& d : VIZINHOS) {
            const int xx = x + d[0], rr = rho + d[1];
            if (!no_tabuleiro(xx) || !no_tabuleiro(rr)) continue;
            controlo<C>(r, k, xx, yreal<C>(rr));
            if (rel<C>(xx, rr) <= 0) S.mob += 1;
        }
    }
}

// v is the absolute board value; the colour is already in C, which picks the tallies. A pawn also
// receives the other side's tally, because its endgame term credits both. Unknown values are
// skipped.
template <int EU, int C>
inline void peca(const Raiz& r, Controlo* k, SomaLado* lado, int x, int y, int v) {
    const int rho = yreal<C>(y);
    SomaLado& S = lado[C];
    switch (v) {
        case 10: peao<EU, C>(r, k[C], S, lado[1 - C], x, y, rho); break;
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
void varre(SomaLado* lado) {
    const Raiz r = le_raiz();
    Controlo k[2];
    lado[0] = SomaLado{};
    lado[1] = SomaLado{};
    for (int yr = 0; yr < 8; ++yr) {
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

// Logarithm of a ratio whose parts are meant to be positive. Style values below the
// personalities' range can drive a part to zero or below; such a part is floored so the
// term saturates (and is then bounded) instead of turning into NaN or infinity.
constexpr double PARTE_MINIMA = 1e-3;
// The negated comparisons also catch NaN, which fails any ordering test. A part of -4 over 3
// becomes ln(0.001 / 3), about -8.
inline double ln_razao(double num, double den) {
    if (!(num > PARTE_MINIMA)) num = PARTE_MINIMA;
    if (!(den > PARTE_MINIMA)) den = PARTE_MINIMA;
    return std::log(num / den);
}

// With pawns on a2 to h2 and the king on g1 the box spans 8 files and 2 ranks, so the area is 16.
inline double area(const SomaLado& s) {
    if (s.caixa[1] < s.caixa[0] || s.caixa[3] < s.caixa[2]) return 1.0;  // no pawn and no king
    return double((s.caixa[1] - s.caixa[0] + 1) * (s.caixa[3] - s.caixa[2] + 1));
}

// A bare king passes; a bishop with a knight, or two bishops, does not. Pawns, rooks and queens
// are left to the caller.
inline bool so_menores_sem_mate(const SomaLado& s) {
    return (s.n_cavalos <= 2 && s.n_bispos == 0) || (s.n_bispos <= 1 && s.n_cavalos == 0);
}

// Combines the two tallies from the engine's point of view, O being the engine and X the opponent.
// It returns nothing: the result goes into extraeval and EMPATE, which the caller must read before
// another call resets them.
template <int EU>
void extra() {
    EMPATE = false;
    extraeval = 0.0f;

    SomaLado lado[2];
    varre<EU>(lado);
    const SomaLado& O = lado[EU];
    const SomaLado& X = lado[1 - EU];

    const double aO = EU == 0 ? atack_ksf_b : atack_ksf_p;
    const double dO = EU == 0 ? defesa_ksf_b : defesa_ksf_p;
    const double cO = EU == 0 ? centro_b : centro_p;
    const double aX = EU == 0 ? atack_ksf_p : atack_ksf_b;
    const double dX = EU == 0 ? defesa_ksf_p : defesa_ksf_b;
    const double cX = EU == 0 ? centro_p : centro_b;

    double roque = 0.0;
    // Equal values give ln(1) = 0, so skipping the case where both are zero changes nothing. With
    // roque_v at 3, one against zero adds 3 * ln(4 / 3), about 0.86.
    if (roque_b != 0 || roque_p != 0) {
        const int meu = EU == 0 ? roque_b : roque_p;
        const int dele = EU == 0 ? roque_p : roque_b;
        roque = double(roque_v) * ln_razao(meu + 3.0, dele + 3.0);
    }

    // Pawns per square of the box: a compact side scores higher than a scattered one. The next
    // term compares average advancement per man.
    double soma = (O.n_peoes + 1) / area(O) - (X.n_peoes + 1) / area(X);
    soma += (O.avanco_total + 0.1) / (O.n_pecas + O.n_peoes + 1) -
            (X.avanco_total + 0.1) / (X.n_pecas + X.n_peoes + 1);
    soma += roque;
    // King safety is weighed twice: own defence and shield against the enemy's attack, then own
    // attack against the enemy's defence and shield.
    soma += 5.0 * ln_razao(dO + 3.0 + O.escudo, aX + 3.0);
    soma += 5.0 * ln_razao(aO + 3.0, dX + 3.0 + X.escudo);
    soma += 2.0 * ln_razao(O.material + 10.1, X.material + 10.1);
    soma += double(MOB) * ln_razao(O.mob + 3.0, X.mob + 3.0);
    soma += double(PM) * ln_razao(cO + 10.1 + O.pontos, cX + 10.1 + X.pontos);

    float e = float(soma);
    // avalia_quarn's window test relies on this bound. The mop-up bonus is added after it and may
    // exceed piecesac.
    if (e > float(piecesac)) e = float(piecesac);
    if (e < -float(piecesac)) e = -float(piecesac);

    const int nop = EU == 0 ? npecasp : npecasb;
    const int ndp = EU == 0 ? npecasbdp : npecaspdp;
    if (!SEM_MOPUP && nop == 0 && ndp > 0) e += mopup(EU == 0 ? 1 : -1);
    extraeval = e;

    const bool sem_pesados = O.n_peoes + X.n_peoes + O.n_torres + X.n_torres + O.n_damas + X.n_damas == 0;
    if (sem_pesados && so_menores_sem_mate(O) && so_menores_sem_mate(X)) EMPATE = true;
}

// Nearest integer, halves away from zero; kept well inside the mate range.
inline int arredonda(float x) {
    // NaN is the only value unequal to itself; it becomes 0 before the conversion to int, which
    // would be undefined for it.
    if (!(x == x)) return 0;
    constexpr float LIMITE = 30000.0f;
    if (x > LIMITE) x = LIMITE;
    if (x < -LIMITE) x = -LIMITE;
    return int(std::round(x));
}

// Each colour has six consecutive bitboards. Counting the king keeps the sum above zero while it
// is on the board, so the logarithm in avalia_quarn stays finite.
inline float material_cor(const Posicao& pos, int cor) {
    const u64* b = pos.bb + cor * 6;
    return float(10 * popcount(b[PEAO]) + 32 * popcount(b[CAVALO]) + 33 * popcount(b[BISPO]) +
                 50 * popcount(b[TORRE]) + 90 * popcount(b[DAMA]) + 110 * popcount(b[REI]));
}

}  // namespace

namespace QuarnEval {

// Adds one square to the published White sums instead of starting from zero, so the result depends
// on what the last scan left there.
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

void varredura_b(SomaLado& soma_b, SomaLado& soma_p) {
    SomaLado lado[2];
    varre<0>(lado);
    soma_b = lado[0];
    soma_p = lado[1];
}

// Walks the ranks from Black's side, yet the outputs keep the same order as in varredura_b: White
// first, then Black.
void varredura_p(SomaLado& soma_b, SomaLado& soma_p) {
    SomaLado lado[2];
    varre<1>(lado);
    soma_b = lado[0];
    soma_p = lado[1];
}

void extra_evall_b() { extra<0>(); }
void extra_evall_p() { extra<1>(); }

// lado is 1 when White is winning and -1 when Black is. The bonus grows as the kings get closer
// and the losing king leaves the centre: kings on e6 and e8 give 0.5 * 12 + 1 * 3 = 9 with the
// default weights. Without both kings it is 0.
float mopup(int lado) {
    int mx = -1, my = -1, ex = -1, ey = -1;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            if (tab2[x][y] == 110 * lado) mx = x, my = y;
            if (tab2[x][y] == -110 * lado) ex = x, ey = y;
        }
    if (mx < 0 || ex < 0) return 0.0f;
    auto dc = [](int c) { return c <= 3 ? 3 - c : c - 4; };
    const int perto = 14 - std::abs(mx - ex) - std::abs(my - ey);
    return MOPUP_B * float(perto) + MOPUP_A * float(dc(ex) + dc(ey));
}

}  // namespace QuarnEval

// Codes 0 to 5 are White's pieces and 6 to 11 Black's; other codes leave 0. Each cell is written,
// so nothing remains from the previous position. Square 28 goes to [4][3].
void enche_tab2(const Posicao& pos) {
    for (int q = 0; q < 64; ++q) {
        const int c = pos.tabuleiro[q];
        std::int8_t v = 0;
        if (c >= 0 && c < 6)
            v = std::int8_t(QuarnEval::V[c]);
        else if (c >= 6 && c < 12)
            v = std::int8_t(-QuarnEval::V[c - 6]);
        QuarnEval::tab2[q & 7][q >> 3] = v;
    }
}

void material_quarn(const Posicao& pos, float& brancas, float& pretas) {
    brancas = material_cor(pos, BRANCAS);
    pretas = material_cor(pos, PRETAS);
}

// Works out d for the engine's colour, then flips the sign when the opponent is to move, so the
// result is from the mover's side. One board unit is 10 points, which makes a pawn 100 before the
// logarithmic term.
int avalia_quarn(const Posicao& pos, int alpha, int beta) {
    const float W = material_cor(pos, BRANCAS);
    const float B = material_cor(pos, PRETAS);
    float d;
    if (COR_MOTOR == 0)
        d = extradef ? (W - B) + QuarnEval::MQ * std::log(W / B) : W - B;
    else
        d = extradef ? (B - W) + QuarnEval::MQ * std::log(B / W) : B - W;

    const int s = pos.vez == COR_MOTOR ? 1 : -1;
    const int r = s * arredonda(10.0f * d);
    if (!EXTRA_EVAL) return r;

    // The margin is how far the extra layer can move the score: ten times the piecesac bound, plus
    // 150 for the mop-up. With default weights that is at most 6.5 + 6 = 12.5 units, or 125
    // points. If the window lies beyond it, the scan is skipped.
    const int m = 10 * piecesac + 150;
    if (r + m <= alpha || r - m >= beta) return r;

    // The positional layer works on shared globals; a concurrent caller gets the material layer.
    if (em_uso.exchange(true, std::memory_order_acquire)) return r;

    // The board and castling values must be in place before the scan, which reads them as globals.
    enche_tab2(pos);
    roque_b = pos.rocou[0];
    roque_p = pos.rocou[1];
    if (COR_MOTOR == 0)
        extra_evall_b();
    else
        extra_evall_p();
    // The results are copied before the flag is released, because another thread may overwrite the
    // globals right after.
    const bool empate = EMPATE;
    const float e = extraeval;
    em_uso.store(false, std::memory_order_release);

    if (empate) return 0;
    return s * arredonda(10.0f * (d + e));
}
