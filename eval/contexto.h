#pragma once
// Root context: the engine's colour and the root counts the Quarn evaluation reads. Written by
// contexto_raiz on the main thread before the workers start and only read while they search; kept
// global for the reasons given beside the Shashin root results (eval/shashin.h).
#include "board/posicao.h"

extern int COR_MOTOR;

namespace QuarnEval {
extern int p_x_Rb, p_y_Rb;    // White king file and rank at the root
extern int p_x_Rp, p_y_Rp;    // Black king file and rank at the root
extern int npecasb, npecasp;  // pieces and pawns without the king
extern int npecasbdp, npecaspdp;  // the same without the pawns
extern float materialmaiorb, materialmaiorp;  // non-pawn material without the king
}

void contexto_raiz(const Posicao& pos);
