#pragma once
// Pseudo-legal move generation, copy-make and the legality test.
#include "board/posicao.h"

// Appends at lista.n: the caller sets lista.n = 0 first.
void gera_lances(const Posicao& pos, ListaLances& lista, bool so_capturas);
void gera_promocoes(ListaLances& lista, int de, int para);
void executa_lance(const Posicao& de, Posicao& para, unsigned lance);
bool lance_legal(const Posicao& pos);
