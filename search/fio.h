#pragma once
// A search worker: counters, key path, the per-ply record of the path, principal variations and
// ordering memories. Its methods live in the files named beside them below.
#include <atomic>
#include <cstdint>
#include "board/jogo.h"
#include "board/posicao.h"
#include "search/ajustes.h"
#include "search/cache_aval.h"
#include "search/descuido.h"
#include "search/ordem.h"
#include "search/tt.h"

constexpr int MAX_FIOS = 8;
// Rows of the principal-variation tables: one per ply of a search path.
constexpr int MAX_PLY = 128;
// Deepest ply at which a node searches moves; beyond it a node returns its evaluation. It is
// also the deepest iteration, whose leaves would lie beyond it.
constexpr int PLY_MAXIMO = MAX_PLY - 2;
// Entries of the per-ply record: a node writes its child's, one ply on.
constexpr int N_PLIES = MAX_PLY + 2;
// Key path: the game record, the root and one key per ply of the path.
constexpr int MAX_CHAVES = MAX_HISTORICO;
static_assert(MAX_LANCES_JOGO + 1 + MAX_PLY <= MAX_CHAVES, "the key path must hold a whole game and a path");
// Nodes between two tests of the hard time limit.
constexpr std::uint64_t INTERVALO_TESTE = 2048;
// Under a node limit, the longest step between two looks at it.
constexpr std::uint64_t INTERVALO_NOS = 256;

// Most root lines a search reports ("MultiPV" option range).
constexpr int MAX_MULTIPV = 256;

// One root line of an iteration: the move's score, whether that score is exact or only a
// bound (TT_EXATO, TT_MINIMO for "lowerbound", TT_MAXIMO for "upperbound"), its depth and its
// variation.
struct LinhaRaiz {
    std::int32_t valor;
    std::int32_t tipo;
    std::int32_t prof;  // the iteration that gave it (0: the one being printed)
    std::int32_t pv_n;
    Lance pv[MAX_PLY];
};

// One ply of the current path: what a node and its parent hand each other.
// 32 bytes: an entry is found by a shift, two to a cache line.
struct alignas(32) EntradaPilha {
    Lance lance_em;         // the move that led here (0 at the root and after a null move)
    std::int32_t peca_em;   // the piece code that made it
    Lance excluido;         // the move left out while a singular test runs here (0: none)
    Lance tt_lance;         // the hash move found here (0: none)
    Lance killer[2];        // the last two quiet moves that cut off here
    std::uint8_t emr_cand;  // early move reductions: candidate flag
    std::uint8_t emr_visto; // early move reductions: path flag
    // Check status of the node here when its parent already knows it (-1: not known).
    std::int8_t xeque_dado;
};
static_assert(sizeof(EntradaPilha) == 32);

struct Fio {
    std::int32_t id{};
    bool principal{};       // worker 0: reports and manages time
    std::int32_t desvio{};  // start-depth offset
    // Set by the worker's thread when its search has ended. Store it with release after
    // the results below are written; the main thread loads it with acquire before reading
    // them (on x86 this is the same plain move as a relaxed access).
    std::atomic<bool> terminado{true};
    // Results of the last counted iteration; read by the main thread once `terminado` is seen.
    std::int32_t prof{};
    std::int32_t lances_vistos{};
    std::int32_t valor{};
    // The root lines of that iteration, best first; linhas[0] is the move played and its line.
    LinhaRaiz linhas[MAX_MULTIPV]{};
    std::int32_t linhas_n{};
    Lance melhor{};
    // Written only by this worker (relaxed), read by the reporting worker at any time.
    std::atomic<std::uint64_t> nos{};
    // Node count at which conta_no next tests the limits.
    std::uint64_t proximo_teste{};
    std::int32_t prof_sel{};

    u64 chaves[MAX_CHAVES]{};
    Lance pv[MAX_PLY][MAX_PLY]{};
    std::int32_t pv_n[MAX_PLY]{};
    Lance pv_ant[MAX_PLY]{};
    std::int32_t pv_ant_n{};
    // The per-ply record of the current path, indexed by ply (0 the root).
    EntradaPilha pilha[N_PLIES]{};
    Lance contra[12][64]{};
    bool emr_ativo{};
    bool primeira_raiz{};
    std::int32_t mat_raiz{};
    std::int32_t hist[2][64][64]{};
    CacheAval aval;
    // A weak level's blind spots in this search (inactive: every move is seen).
    Descuido descuido{};

    // raiz.cpp: iterative deepening over the root moves; returns the chosen move (0: no legal move).
    Lance pensa(const Posicao& raiz);
    // raiz.cpp: one "info depth ..." line with this worker's seldepth; multipv 0 leaves the
    // "multipv" word out.
    void mostra_info(const Posicao& pos, int prof, const LinhaRaiz& linha, int multipv);
    // raiz.cpp: the info lines of root lines, "multipv 1" up when MultiPV asks for more than one.
    void mostra_linhas(const Posicao& pos, int prof, const LinhaRaiz* linhas, int n);
    // pesquisa.cpp: the interior nodes.
    int pesquisa(const Posicao& pos, int alfa, int beta, int prof, int ply, bool nulo);
    // quiescencia.cpp: the two quiescence searches.
    int quiescencia(const Posicao& pos, int alfa, int beta, int ply);
    int quiescencia_material(const Posicao& pos, int alfa, int beta, int ply);

    // ordem.cpp: move ordering with this worker's memories, and their update on a cutoff.
    int pontua(const Posicao& pos, Lance l, int ply) const;
    // pontos[i] = pontua(pos, lista.lances[i], ply) for the whole list, except that the captures
    // whose exchange pontua tests get their winning score and are marked SEE_ADIADA, for
    // seleciona_adiada to test when they come up.
    void pontua_lista_adiada(const Posicao& pos, ListaLances& lista, int* pontos, int ply) const;
    void corte(const Posicao& pos, Lance l, int ply, int prof, const Lance* quietos, int n_quietos);

    // fio.cpp: start-of-search reset and key history load (root key at n_historico).
    void reinicia(const Posicao& raiz);

    // The node counter step shared by every search function: counts the node and, every
    // 2048 nodes, applies the hard time limit; under a node limit it tests more often,
    // the closer the limit the finer.
    void conta_no() {
        const std::uint64_t n = nos.load(std::memory_order_relaxed) + 1;
        nos.store(n, std::memory_order_relaxed);
        if (n >= proximo_teste) testa_limites(n);
    }
    // fio.cpp: hard time limit and node limit at node count n; sets the next test.
    void testa_limites(std::uint64_t n);
};

extern Fio* fios[MAX_FIOS];

// Allocates the first n zeroed records that are not yet there (main thread, before any worker
// starts); a record is a quarter of a megabyte, so only those a search uses are made.
void aloca_fios(int n = MAX_FIOS);
// The workers a search with the current settings uses.
int fios_pedidos();
// isready: the records that the current Threads asks for, and worker 0's evaluation cache, are
// allocated and touched now, not on the clock of a first move (about a millisecond).
void prepara_fios();
// "ucinewgame" / "Clear Hash": zero the history of every allocated worker.
void fios_limpa_historia();
// Sum of `nos` over the workers a search uses (the others were zeroed by the last search).
std::uint64_t nos_totais();

// Material balance of the side to move (100, 320, 330, 500, 900 by piece counts).
inline int material_lado(const Posicao& pos) {
    constexpr int V[5] = {100, 320, 330, 500, 900};
    int m = 0;
    for (int k = 0; k < 5; k++) m += V[k] * (popcount(pos.bb[k]) - popcount(pos.bb[6 + k]));
    return pos.vez == BRANCAS ? m : -m;
}

// "cp N" / "mate N" / "mate -N".
#include <string>
std::string valor_txt(int v);
// Moves to mate of a winning mate score v (v > LIMIAR_MATE), as "mate N" prints it.
inline int lances_ate_mate(int v) { return (VALOR_MATE + 1 - v) / 2; }
// "nodes N nps X time T" of all workers since the search began; with `hashfull`,
// "nodes N nps X hashfull H time T".
std::string nos_txt(bool hashfull = false);
// " lowerbound" / " upperbound" / "" for a score of this bound kind.
const char* limite_txt(int tipo);
