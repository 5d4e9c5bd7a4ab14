#pragma once
// Shared-table parallel search: every worker searches the whole tree from the same root.
#include "board/posicao.h"
#include "search/ajustes.h"
#include "search/controlo.h"
#include "search/fio.h"

extern Posicao raiz_partilhada;    // the root the worker threads search from
extern const int DESVIO[MAX_FIOS];  // start-depth offset by worker index
extern Lance lance_ponder;          // ponder move of the last search; 0 = none

// Runs the search of one request on up to N_THREADS workers while the main thread polls input;
// returns the chosen move (0: no legal move) and sets lance_ponder. Under a limited strength
// the move is the level's draw among the root lines of the worker whose result is played.
Lance pensa_smp(const Posicao& raiz, const PedidoBusca& pedido);

// Test hook: when set, each worker's thread calls it with the worker's index before searching.
extern void (*gancho_inicio_fio)(int id);

// Thread body: Fio::pensa on raiz_partilhada, result in `melhor`, then `terminado`.
void corre_fio(void* fio);
// Starts corre_fio for one worker on a new detached thread; false when it could not be created
// (the worker's `terminado` then stays set, so nobody waits for it).
bool lanca_fio(Fio* f);

// Index of the worker whose result is played (0 unless MELHOR_POR_PROF picks a deeper one),
// among the first n workers, which must all have finished.
int escolhe_fio(int n);

// The move of worker b (worker 0's when b has none) and the ponder move taken from the same
// worker's variation when it starts with that move (else 0).
Lance resultado_de(int b, Lance& ponder);

// "ucinewgame" and "Clear Hash": zero the hash table and every worker's history.
void limpa_memoria_pesquisa();
