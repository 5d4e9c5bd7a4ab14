#pragma once
// Style weights shared by both evaluations and the search, and the style options.

namespace QuarnEval {
extern float agres;        // king attack
extern float agresprxrei;  // closeness to the enemy king
extern float MOB;          // mobility
extern float PM;           // positional relevance
extern float MQ;           // material ratio
extern int piecesac;       // bound of the extra layer, window test, depth-1 margin
void aplica_personalidade(char letra);
}

extern int EST_AGRES;       // "Aggressiveness"
extern int EST_PRX;         // "Attack to King proximity"
extern int EST_MOB;         // "Mobility"
extern int EST_PM;          // "Positional relevance"
extern int EST_MQ;          // "Material quociente"
extern char PERSONALIDADE;  // 0 custom, else 'h', 'r', 'd' or 'p'

// Turns the option globals into the weights; called after any style option is stored.
void aplica_estilo();
