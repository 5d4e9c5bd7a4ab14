#pragma GCC optimize("fp-contract=off")
#include "eval/shashin.h"

int SH_COR = 0;
float SH_F[5] = {0, 0, 0, 0, 0};
float SH_LNS = 0.0f;
float SH_S = 0.0f;

bool SH_S3 = false;
int SH_N1M = 1;
int SH_RAZAO1 = 10;

u64 sh_ataques(const Posicao&, int) { return 0; }
int sh_lances(const Posicao&, int) { return 0; }
void sh_dados(const Posicao&, int, u64, u64, DadosSH& d) { d = DadosSH{}; }
void shashin_raiz(const Posicao& pos) { SH_COR = pos.vez; }
const char* sh_zona_txt() {
    if (SH_LNS > 0.223f) return "Tal";
    if (SH_LNS < -0.223f) return "Petrosian";
    return "Capablanca";
}
int sh_nivel1(const Posicao&, const Posicao&) { return 0; }
