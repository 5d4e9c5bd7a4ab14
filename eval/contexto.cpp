/*
 * Copies the facts of the root position that the Quarn evaluation reads into globals, overwriting
 * all of them on each call so that nothing is left from an earlier root.
 */
#include "eval/contexto.h"

int COR_MOTOR = 0;

namespace QuarnEval {
int p_x_Rb = 0, p_y_Rb = 0;
int p_x_Rp = 0, p_y_Rp = 0;
int npecasb = 0, npecasp = 0;
int npecasbdp = 0, npecaspdp = 0;
float materialmaiorb = 0.0f, materialmaiorp = 0.0f;
}

// Counts in tenths of the centipawn values: a full set gives 64 + 66 + 100 + 90 = 320. The final
// -110 cancels the one king counted.
static int material_maior(const Posicao& pos, int cor) {
    const u64* b = pos.bb + cor * 6;
    return 32 * popcount(b[CAVALO]) + 33 * popcount(b[BISPO]) + 50 * popcount(b[TORRE]) +
           90 * popcount(b[DAMA]) + 110 * popcount(b[REI]) - 110;
}

void contexto_raiz(const Posicao& pos) {
    using namespace QuarnEval;
    COR_MOTOR = pos.vez;
    const int rb = casa_rei(pos, BRANCAS), rp = casa_rei(pos, PRETAS);
    p_x_Rb = rb % 8;
    p_y_Rb = rb / 8;
    p_x_Rp = rp % 8;
    p_y_Rp = rp / 8;
    npecasb = popcount(pos.ocupacao[BRANCAS]) - 1;
    npecasp = popcount(pos.ocupacao[PRETAS]) - 1;
    npecasbdp = npecasb - popcount(pos.bb[PEAO]);
    npecaspdp = npecasp - popcount(pos.bb[6 + PEAO]);
    materialmaiorb = float(material_maior(pos, BRANCAS));
    materialmaiorp = float(material_maior(pos, PRETAS));
}
