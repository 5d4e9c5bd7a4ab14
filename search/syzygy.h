#pragma once
// Syzygy endgame tables: loading, the probes of the search and the ranking of the root moves.
// The Fathom library stays behind this header, in search/syzygy_fathom.cpp; a build without it
// loads no tables, and then nothing here changes a search.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>
#include "board/posicao.h"
#include "search/ajustes.h"
#include "search/fio.h"

#ifdef KELTO_SYZYGY
constexpr bool SYZYGY_COMPILADO = true;
#else
constexpr bool SYZYGY_COMPILADO = false;
#endif

// A table win p plies from the root scores VALOR_TB - p: above any evaluation, below the mates.
constexpr int VALOR_TB = 20000;
static_assert(VALOR_TB + MAX_PLY < LIMIAR_MATE);

// ---- The tables themselves (syzygy_fathom.cpp) ----

// What a path held.
struct CargaTB {
    int wdl = 0, dtz = 0;                  // usable tables of each kind, each material once
    int pecas = 0;                         // pieces of the largest usable WDL table; 0: tables off
    std::vector<std::string> sem_pasta;    // folders of the path that could not be opened
    std::vector<std::string> ilegiveis;    // table files that cannot be read or are no tables
};

// Loads the tables of the folders in `caminho` (separated by ':'); "" and "<empty>" switch them
// off, and so does a path without a usable WDL table. Main thread, never during a search.
CargaTB tb_carrega(const std::string& caminho);
// Pieces, kings included, of the largest table loaded; 0 when none is.
int tb_pecas();

// The win-draw-loss value for the side to move: -2 loss, -1 loss that the fifty-move rule saves,
// 0 draw, 1 win that it spoils, 2 win. Only for a halfmove clock of 0 and no castling rights;
// false when the probe failed. Safe from every worker at once.
bool tb_wdl(const Posicao& pos, int& wdl);

// The legal root moves ranked by the tables, higher better: 1000 a win within the fifty-move
// rule (given the halfmove clock), 0 a draw, -1000 a loss. From RANK_50 up a win that keeps
// within the rule, but with a position repeated on the way; between 0 and RANK_50 the wins that
// the rule turns into draws, the nearer to its end the lower (losses alike, negated).
constexpr int RANK_50 = 900;
struct OrdemTB {
    int n = 0;
    bool por_dtz = false;  // from the DTZ tables; else from the WDL tables alone
    Lance lances[256];
    int rank[256];
};
// `repetiu`: a position since the last capture or pawn move has occurred twice. `regra50`: the
// fifty-move rule counts. False when the tables cannot rank every legal move. Not thread-safe:
// one call at a time, from the main thread.
bool tb_ordena_raiz(const Posicao& pos, bool repetiu, bool regra50, OrdemTB& ordem);

// ---- Their use by the search (syzygy.cpp) ----

// "SyzygyPath": loads the tables and says in "info string" lines what was found.
void syzygy_opcao(const std::string& valor);

// Before the workers start (main thread), once the request is in place (search/controlo.h): the
// settings of this search, the probe counters reset,
// and when the root is in the tables, its moves ranked; only the best-ranked ones are searched.
void tb_prepara_busca(const Posicao& raiz);
// The root move is among those searched.
bool tb_raiz_admite(Lance l);
// The score printed for a root line whose first move is l and whose searched score is v: the
// tables' verdict (a win VALOR_TB - 1, a loss the opposite, a draw 0) unless the search proved
// the same outcome by a mate.
int tb_valor_mostrado(Lance l, int v);
// " tbhits N" (probes of all workers in this search) while tables are loaded, else "".
std::string tbhits_txt();
std::uint64_t tb_acertos();

// Most pieces of a position the interior nodes probe in this search (0: no probes).
extern int tb_pecas_no;
bool tb_sonda_no_lenta(Fio& f, const Posicao& pos, int prof, int ply, int alfa, int beta, u64 chave, int& v);
// An interior node right after a capture or a pawn move, within the tables and at a depth of at
// least "SyzygyProbeDepth": its table score in v, stored in the hash table, when that ends the node
// (a draw, a win at or above beta, a loss at or below alpha).
inline bool tb_sonda_no(Fio& f, const Posicao& pos, int prof, int ply, int alfa, int beta, u64 chave, int& v) {
    if (tb_pecas_no == 0 || pos.regra50 != 0) return false;
    return tb_sonda_no_lenta(f, pos, prof, ply, alfa, beta, chave, v);
}
