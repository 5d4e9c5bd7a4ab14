#pragma GCC optimize("fp-contract=off")
#include "eval/kelto.h"
#include "eval/avaliacao.h"

const char* const NOME_GRUPO[N_GRUPOS] = {
    "tabelas", "passados", "protegidos", "isolados", "dobrados", "mobilidade", "torres col.", "escudo rei",
    "ataque rei", "par bispos", "ilhas", "conectados", "postos avanc.", "torre 7a", "torres dobr.", "dama-torre"};

bool MOB_SEGURA = true;
bool MOB_LEGAL = true;
bool EV_CONECT = true;
bool EV_POSTOS = true;
bool EV_TORRE7 = true;
bool EV_DAMA_TORRE = true;
bool EV_PAR_REGRA = true;
bool EV_ILHAS = true;
bool EV_TORRES_DOBR = true;
bool SHASHIN = true;
bool SH_SEGURA = true;
bool SH_REI_ANTIGO = true;
int MOB_LANCES = 0;
int SH_WMOB = 50;
int SH_WREI = 50;
int SH_RAZAO = 1;

int avalia_kelto(const Posicao& pos, MedidasSH* medidas) {
    (void)medidas;
    return avalia(pos);  // placeholder until the full evaluation lands
}
