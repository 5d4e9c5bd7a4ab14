#pragma once
// Settings of the evaluation layer: the option globals of the Kelto evaluation, its logarithmic
// combination, the Shashin analysis and the style, and the style weights made from them. Written
// by "setoption" between searches only; each option global starts at the default of its option in
// the option table (uci/opcoes.cpp), the one place a default is written.

// Kelto evaluation terms.
extern bool MOB_SEGURA;      // "Safe mobility"
extern bool MOB_LEGAL;       // "Safe mobility pins and checks"
extern int MOB_LANCES;       // "Moves mobility"
extern bool EV_ILHAS;        // "Pawn islands"
extern bool EV_CONECT;       // "Connected pawns"
extern bool EV_POSTOS;       // "Outposts"
extern bool EV_TORRE7;       // "Rook on seventh"
extern bool EV_TORRES_DOBR;  // "Doubled rooks"
extern bool EV_DAMA_TORRE;   // "Queen rook connection"
extern bool EV_PAR_REGRA;    // "Bishop pair rule"

// Logarithmic combination of the term groups.
extern bool AVAL_LOG;    // "Log evaluation"
extern int LOG_CURVA;    // "Log curvature" (the handler raises values below 10 to 10)
extern int LOG_FORMA;    // "Log formula": 0 ln, 1 ratio
extern int RATIO_PESO;   // "Ratio weight"
extern int MOB_NORMAL;   // "Normal mobility weight"

// Shashin analysis and terms.
extern bool SHASHIN;         // "Shashin"
extern bool SH_S3;           // "Shashin S 3 params"
extern int SH_WMOB;          // "Shashin mobility weight"
extern int SH_WREI;          // "Shashin king safety weight"
extern int SH_RAZAO;         // "Shashin style ratio"
extern int SH_N1M;           // "Shashin level 1 weight"
extern int SH_RAZAO1;        // "Shashin level 1 style ratio"
extern bool SH_SEGURA;       // "Shashin safe mobility"
extern bool SH_REI_ANTIGO;   // "Shashin old king safety"

// Style options; aplica_estilo (eval/estilo.h) turns them into the weights below.
extern char PERSONALIDADE;  // "Personality": 0 custom, else 'h', 'r', 'd' or 'p'
extern int EST_AGRES;       // "Aggressiveness"
extern int EST_PRX;         // "Attack to King proximity"
extern int EST_MOB;         // "Mobility"
extern int EST_PM;          // "Positional relevance"
extern int EST_MQ;          // "Material quociente"

// Style weights, read by both evaluations and by the search (piecesac); they start as the
// dynamic personality sets them, which the default options also give.
namespace QuarnEval {
extern float agres;        // king attack
extern float agresprxrei;  // closeness to the enemy king
extern float MOB;          // mobility
extern float PM;           // positional relevance
extern float MQ;           // material ratio
extern int piecesac;       // bound of the extra layer, window test, depth-1 margin
}
