#pragma once
// Shashin zone analysis of the root and the level-1 comparison of root moves.
#include "board/posicao.h"
#include "eval/ajustes.h"
#include "eval/contexto.h"
#include "eval/kelto.h"

struct DadosSH {
    float mobilidade;
    float seguranca_rei;
    float densidade;
    float avanco;
    float material_banda;
};

// Root results, written on the main thread by shashin_raiz before the workers start (starting
// their threads orders these writes before every read) and only read while they search. They stay
// globals rather than a context handed down: every worker searches the same root, so one read-only
// copy serves all; the Shashin terms read them inside every Kelto evaluation, where a context would
// be one more argument through the search's evaluation cache, avalia_kelto and its measures on each
// call; and the evaluations outside a search (the "d" command, tests, benchmarks) read the last
// root's values just the same.
extern int SH_COR;
extern float SH_F[5];  // mobility, material, king safety, density, advancement
extern float SH_LNS;
extern float SH_S;

u64 sh_ataques(const Posicao& pos, int cor);
int sh_lances(const Posicao& pos, int cor);
void sh_dados(const Posicao& pos, int cor, u64 ataques_proprios, u64 ataques_inimigos, DadosSH& d);
void shashin_raiz(const Posicao& pos);
const char* sh_zona_txt();
// Style coordinate of a combined value: clamped to [-1, 1] beyond +-0.56, linear inside.
float sh_coordenada(float lns);
int sh_nivel1(const Posicao& raiz, const Posicao& filho);
