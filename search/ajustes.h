#pragma once
// Settings of the search layer: the option globals that the searches, the workers, the table and
// the clock read. Written by "setoption" between searches only; each starts at the default of its
// option in the option table (uci/opcoes.cpp), the one place a default is written.
#include <cstdint>

// Workers and table.
extern int N_THREADS;          // "Threads": workers per search, 1..8
extern int HASH_MB;            // "Hash": transposition table size in megabytes
extern bool MELHOR_POR_PROF;   // "Best thread by depth"

// Clock.
extern std::int32_t USO_TEMPO;      // "Time usage"
extern std::int32_t MOVE_OVERHEAD;  // "Move Overhead"
extern bool TEMPO_PECAS;            // "Time by pieces"
extern bool TEMPO_DINAMICO;         // "Dynamic time"
extern std::int32_t DT_FORCA;       // "Dynamic time strength"
extern bool TEMPO_ADV;              // "Opponent clock"

// Node search and leaves.
extern bool USA_PVS;    // "PVS"
extern bool NULL_MOVE;  // "Null move"
extern int AVAL_MODO;   // "Evaluation": 0 simple, 1 Kelto, 2 Quarn
extern bool QS_QUARN;   // "Leaf quiescence": material quiescence with a frozen positional part

// Ordering and quiescence.
extern bool USA_SEE;    // "SEE"
extern int SEE_LADO;    // "SEE side": 0 every ply, 1 even plies only, 2 odd plies only
extern bool SEE_ORDEM;  // "SEE ordering"
extern bool USA_CM;     // "Countermove"

// Root.
extern bool USA_ASP;        // "Aspiration windows"
extern int ASP_PROF;        // "Aspiration depth"
extern int ASP_JANELA;      // "Aspiration window"
extern bool TURBO;          // "Turbo search"
extern bool TURBO_DEGRAUS;  // "Turbo stages"
extern int TURBO_DPROF;     // "Turbo stages depth"
extern bool TURBO_EXATO;    // "Turbo exact"
extern int MULTI_PV;        // "MultiPV": root lines searched to exact scores and reported
extern bool MODO_ANALISE;   // "UCI_AnalyseMode": a GUI is analysing
extern bool MOSTRA_WDL;     // "UCI_ShowWDL": win/draw/loss per mille in the info lines

// Limited strength (search/nivel.h).
extern bool LIMITA_FORCA;  // "UCI_LimitStrength"
extern int ELO_ALVO;       // "UCI_Elo"

// Endgame tables (search/syzygy.h); the path goes straight to the loader.
extern int SYZYGY_PROF;    // "SyzygyProbeDepth": least remaining depth of an interior probe
extern bool SYZYGY_50;     // "Syzygy50MoveRule"
extern int SYZYGY_LIMITE;  // "SyzygyProbeLimit": most pieces probed, 0 off

// Pruning, reductions and extensions of the interior nodes.
extern bool USA_RFP;          // "Reverse futility"
extern int RFP_PROF;          // "RFP depth"
extern int RFP_MARGEM;        // "RFP margin"
extern int RFP_LADO;          // "RFP side"
extern bool USA_FUT;          // "Futility pruning"
extern int FUT_PROF;          // "Futility depth"
extern int FUT_MARGEM;        // "Futility margin"
extern int FUT_LADO;          // "Futility side"
extern bool USA_LMP;          // "Late move pruning"
extern int LMP_PROF;          // "LMP depth"
extern int LMP_LADO;          // "LMP side"
extern bool FILTRO_VERTICAL;  // "Vertical filter"
extern int VPROF;             // "Vertical depth"
extern int VMARGEM;           // ten times "Vertical margin"
extern bool USA_EMR;          // "Early move reductions"
extern int EMR_MODO;          // "EMR mode"
extern int EMR_INICIO;        // "EMR start level"
extern bool EMR_SURPRESA;     // "EMR surprise"
extern bool USA_LMR;          // "LMR" (only with PVS)
extern bool USA_SE;           // "Singular extensions"
extern int SE_PROF;           // "SE depth"
extern int SE_MARGEM;         // "SE margin"
