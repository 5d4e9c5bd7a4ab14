/*
 * Holds the UCI options in one table and serves the protocol from it: announces them, finds one by
 * name and stores a new value. An entry can join the announced text to a pointer to the global it
 * sets and to an effect to run. The compiler reads the same table to work out the starting value
 * of the globals, so the announced default and the real one come from one text. At run time a
 * setoption line passes through procura_opcao, valor_convertido and aplica_opcao, which writes the
 * global before it calls the effect.
 */
#include "uci/opcoes.h"
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include "board/fen.h"
#include "book/livro.h"
#include "eval/ajustes.h"
#include "eval/estilo.h"
#include "platform/plataforma.h"
#include "quarn/quarn.h"
#include "search/ajustes.h"
#include "search/nivel.h"
#include "search/smp.h"
#include "search/syzygy.h"
#include "search/tt.h"

namespace {

// Globals declared as std::int32_t, such as USO_TEMPO, are reached through the table's int
// pointers, and the spin conversion saturates at the limits of int.
static_assert(sizeof(int) == 4, "spin options are 32-bit");

// Which ends of the announced range a spin enforces. With SO_BAIXO, "Log curvature" raises 5 to 10
// but takes 5000 as it is; with LIVRE, "Ratio weight" takes 300 although it announces a maximum of
// 200.
enum Limite { LIVRE, SO_BAIXO, AMBOS };

// g may be null, as for "Ponder": the option is then announced and accepted, and setting it stores
// nothing.
constexpr Opcao verif(const char* nome, const char* padrao, bool* g, const char* sentido) {
    // Fields not set here keep the defaults of Opcao, which holds for the other builders too.
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::check;
    o.padrao = padrao;
    o.g_bool = g;
    o.sentido = sentido;
    return o;
}

// minimo, maximo and padrao are in the announced unit. A factor added by vezes is applied after
// the range.
constexpr Opcao numero(const char* nome, const char* padrao, int minimo, int maximo, int* g,
                       Limite lim, const char* sentido) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::spin;
    o.padrao = padrao;
    o.minimo = minimo;
    o.maximo = maximo;
    o.g_int = g;
    // The two flags come from lim: SO_BAIXO sets the first alone, AMBOS sets both.
    o.prende_min = lim != LIVRE;
    o.prende_max = lim == AMBOS;
    o.sentido = sentido;
    return o;
}

// The values are for the announcement. A word outside the list is not refused: converte decides
// what number it becomes, so each converter needs an answer for unknown text.
constexpr Opcao lista(const char* nome, const char* padrao, int (*converte)(std::string_view),
                      std::initializer_list<const char*> valores, const char* sentido) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::combo;
    o.padrao = padrao;
    int i = 0;
    // Slots left over stay null, and linha_opcao skips them. There is no bounds test, but the
    // table is built by the compiler, so a list too long for vars fails the build.
    for (const char* v : valores) o.vars[i++] = v;
    o.combo = converte;
    o.sentido = sentido;
    return o;
}

// Like the helpers below, takes the option by value and returns the changed copy, so that they can
// be nested round a builder inside the constant table. This one gives a combo with two outcomes a
// bool to write.
constexpr Opcao com_bool(Opcao o, bool* g) {
    o.g_bool = g;
    return o;
}
// For a combo whose converter returns a mode number.
constexpr Opcao com_int(Opcao o, int* g) {
    o.g_int = g;
    return o;
}
// For a combo stored as a letter code, such as 'r' for "romantic", with 0 for none.
constexpr Opcao com_char(Opcao o, char* g) {
    o.g_char = g;
    return o;
}
// The effect receives the text as it was sent, not the converted number. One that needs the
// clamped number reads the global, which is already written when it runs.
constexpr Opcao com_efeito(Opcao o, void (*efeito)(const std::string&)) {
    o.efeito = efeito;
    return o;
}
// For a global that means the opposite of the option's name: "Mop-up" set to "false" stores true
// in SEM_MOPUP.
constexpr Opcao invertida(Opcao o) {
    o.invertido = true;
    return o;
}
// Lets the announced unit differ from the stored one: "Vertical margin" at 10 with factor 10
// stores 100 in VMARGEM.
constexpr Opcao vezes(Opcao o, int fator) {
    o.fator = fator;
    return o;
}

// A string option has no global here, so its value reaches the engine through the effect alone.
// The default is announced text; it is not passed to the effect at start-up by this table.
constexpr Opcao texto(const char* nome, const char* padrao, void (*efeito)(const std::string&),
                      const char* sentido) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::string;
    o.padrao = padrao;
    o.efeito = efeito;
    o.sentido = sentido;
    return o;
}

// A button carries no value or default; pressing it runs the effect, which gets whatever text
// followed, normally empty.
constexpr Opcao botao(const char* nome, void (*efeito)(const std::string&), const char* sentido) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::button;
    o.efeito = efeito;
    o.sentido = sentido;
    return o;
}

// The converters are constexpr because the defaults pass through them at compile time, and
// setoption uses the same ones later. Here an unknown word means 0, the same as "ln".
constexpr int forma_log(std::string_view v) { return v == "ratio" ? 1 : 0; }
// 0 is simple, 2 is quarn, and 1 is kelto as well as the answer for unknown words.
constexpr int modo_aval(std::string_view v) { return v == "simple" ? 0 : v == "quarn" ? 2 : 1; }
// Unknown words count as "quarn", the default.
constexpr int qs_quarn(std::string_view v) { return v == "classic" ? 0 : 1; }
// The first letter decides, in either case: "Romantic" and "r" both give 'r'. "custom" gives 0
// because 'c' is not among the four letters, and so does an unknown first letter.
constexpr int letra_personalidade(std::string_view v) {
    if (v.empty()) return 0;
    char c = v[0];
    // Written out because std::tolower cannot be used in a constant expression.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return c == 'd' || c == 'h' || c == 'p' || c == 'r' ? c : 0;
}

// The text is ignored: HASH_MB already holds the new size, limited to 1..4096, when this runs.
void realoca_hash(const std::string&) { tt_aloca(HASH_MB); }
void limpa_hash(const std::string&) { limpa_memoria_pesquisa(); }
// Attached to "Personality" and to the five custom weights, so a change to one of these six takes
// effect at once.
void estilo(const std::string&) { aplica_estilo(); }
void caminho_syzygy(const std::string& v) { syzygy_opcao(v); }

}  // namespace

using namespace QuarnEval;

// Further names accepted by setoption but not announced. The second name of a pair must be spelt
// as in OPCOES, since the search for it goes on in that table; "Own book" thus ends up setting
// OWN_BOOK.
const AliasOpcao ALIASES[N_ALIASES] = {
    {"Own book", "OwnBook"},
    {"Legal mobility", "Safe mobility pins and checks"},
    {"Shashin level 1 max", "Shashin level 1 weight"},
    {"Legal moves mobility", "Moves mobility"},
};

// The order is the order of announcement, and the Syzygy block must stay where PRIMEIRA_SYZYGY
// puts it, so an option added before it moves that constant. N_OPCOES has to match the number of
// entries: too many fail the build, while too few leave blank options at the end. The names are
// used again where the globals are defined below, so a renamed option has to be renamed there as
// well.
constexpr Opcao OPCOES[N_OPCOES] = {
    numero("Threads", "1", 1, 8, &N_THREADS, AMBOS,
           "Search threads; the Quarn evaluation always searches on one"),
    com_efeito(numero("Hash", "64", 1, 4096, &HASH_MB, AMBOS,
                      "Transposition table in megabytes; setting it reallocates and clears the table"),
               realoca_hash),
    verif("Best thread by depth", "true", &MELHOR_POR_PROF,
          "Play the move of the thread that searched deepest, not always the first thread's"),
    verif("OwnBook", "true", &OWN_BOOK,
          "Play from the opening book in games set up from the start position"),
    texto("Book file", "<internal>", livro_opcao,
          "Book to load now, tried as given, then beside the executable; <internal>: the built-in book"),
    botao("Clear Hash", limpa_hash,
          "Clears the transposition table and the move histories, as ucinewgame does"),
    numero("Time usage", "3", 1, 9, &USO_TEMPO, AMBOS,
           "How much of the remaining clock each move may use; higher spends more"),
    numero("Move Overhead", "50", 0, 5000, &MOVE_OVERHEAD, AMBOS,
           "Milliseconds kept back on the clock for transmission delays"),
    verif("Ponder", "false", nullptr,
          "Accepted and ignored: pondering follows go ponder and ponderhit"),
    verif("Time by pieces", "true", &TEMPO_PECAS,
          "Estimate the moves still to play from the number of pieces instead of a fixed 30"),
    verif("Dynamic time", "true", &TEMPO_DINAMICO,
          "Stretch or shorten the soft time limit as the best move and score change or hold"),
    numero("Dynamic time strength", "10", 0, 100, &DT_FORCA, AMBOS,
           "Percentage of the dynamic time factor that is applied"),
    verif("Opponent clock", "true", &TEMPO_ADV,
          "Compare the clocks: a little more time when far ahead, no stretching when far behind"),
    verif("Null move", "true", &NULL_MOVE,
          "Null-move pruning"),
    verif("Safe mobility", "true", &MOB_SEGURA,
          "Kelto evaluation: mobility counted on safe squares"),
    verif("Safe mobility pins and checks", "true", &MOB_LEGAL,
          "Kelto evaluation: pinned pieces and check evasions restrict the safe mobility"),
    numero("Moves mobility", "0", 0, 100, &MOB_LANCES, LIVRE,
           "Kelto evaluation, Shashin off: weight of a mobility term from the move counts; 0 is off"),
    verif("Log evaluation", "true", &AVAL_LOG,
          "Kelto evaluation: combine the positional term groups on a logarithmic scale"),
    numero("Log curvature", "100", 10, 1000, &LOG_CURVA, SO_BAIXO,
           "Percentage that scales every term group's typical size in the logarithmic combination"),
    com_int(lista("Log formula", "ln", forma_log, {"ln", "ratio"},
                  "Compare the two sides' group totals by logarithm (ln) or by ratio"), &LOG_FORMA),
    numero("Ratio weight", "50", 0, 200, &RATIO_PESO, LIVRE,
           "Percentage weight of the ratio comparison"),
    verif("Pawn islands", "true", &EV_ILHAS,
          "Kelto evaluation: penalty for pawn islands"),
    verif("Connected pawns", "true", &EV_CONECT,
          "Kelto evaluation: bonus for pawns side by side"),
    verif("Outposts", "true", &EV_POSTOS,
          "Kelto evaluation: bonus for knights and bishops on outposts guarded by a pawn"),
    verif("Rook on seventh", "true", &EV_TORRE7,
          "Kelto evaluation: bonus for a rook on the seventh rank with enemy pawns there or the king behind"),
    verif("Doubled rooks", "true", &EV_TORRES_DOBR,
          "Kelto evaluation: bonus for two rooks joined on a file without own pawns"),
    verif("Queen rook connection", "true", &EV_DAMA_TORRE,
          "Kelto evaluation: bonus for a rook that sees its own queen"),
    verif("Bishop pair rule", "true", &EV_PAR_REGRA,
          "Kelto evaluation: halve the bishop pair when the opponent keeps a bishop"),
    numero("Normal mobility weight", "50", 0, 300, &MOB_NORMAL, LIVRE,
           "Percentage weight of the mobility group in the logarithmic combination"),
    verif("Shashin", "true", &SHASHIN,
          "Shashin zone analysis of the root and the Kelto evaluation's Shashin terms"),
    verif("Shashin S 3 params", "false", &SH_S3,
          "Place the root zone from mobility, material and king safety only"),
    numero("Shashin mobility weight", "50", 0, 100, &SH_WMOB, LIVRE,
           "Weight of the Shashin mobility term and of its style term"),
    numero("Shashin king safety weight", "50", 0, 100, &SH_WREI, LIVRE,
           "Weight of the Shashin king-safety term"),
    numero("Shashin style ratio", "1", 0, 100, &SH_RAZAO, LIVRE,
           "Weight of the Shashin style term (attack, defence, space); 0 is off"),
    numero("Shashin level 1 weight", "1", 0, 30, &SH_N1M, LIVRE,
           "Multiplier of the Shashin bonus of each root move"),
    numero("Shashin level 1 style ratio", "10", 0, 200, &SH_RAZAO1, LIVRE,
           "Weight of the style part of the root-move bonus"),
    verif("Shashin safe mobility", "true", &SH_SEGURA,
          "With Shashin on, keep the safe-mobility terms"),
    verif("Shashin old king safety", "true", &SH_REI_ANTIGO,
          "With Shashin on, keep the king-shield and king-attack terms"),
    verif("Vertical filter", "true", &FILTRO_VERTICAL,
          "Skip moves that leave the material far below alpha near the leaves"),
    vezes(numero("Vertical margin", "10", 0, 50, &VMARGEM, LIVRE,
                 "Margin of the vertical filter in tens of centipawns"), 10),
    numero("Vertical depth", "3", 1, 3, &VPROF, AMBOS,
           "Greatest remaining depth at which the vertical filter acts"),
    verif("Turbo search", "true", &TURBO,
          "Cap the windows of root moves from depth 5 on"),
    verif("Turbo exact", "false", &TURBO_EXATO,
          "Search a root move that fails high on its cap again for an exact score"),
    verif("Turbo stages", "true", &TURBO_DEGRAUS,
          "Staged root caps from the move's previous score and the material"),
    numero("Turbo stages depth", "9", 5, 20, &TURBO_DPROF, SO_BAIXO,
           "Depth from which the staged root caps apply"),
    verif("LMR", "true", &USA_LMR,
          "Late move reductions"),
    verif("Early move reductions", "true", &USA_EMR,
          "Reduced-depth probes for a quick refutation of the engine's late quiet moves"),
    numero("EMR mode", "2", 0, 3, &EMR_MODO, AMBOS,
           "Candidates that start a probe: 0 all, 1 not under the first root move, "
           "2 after an earlier candidate, 3 right after one"),
    verif("EMR surprise", "false", &EMR_SURPRESA,
          "After a failed probe no further probe at that node"),
    numero("EMR start level", "4", 2, 30, &EMR_INICIO, AMBOS,
           "Least ply at which an early-move-reduction probe is made"),
    verif("Futility pruning", "true", &USA_FUT,
          "Skip late quiet moves when the static score plus a margin stays below alpha"),
    numero("Futility depth", "3", 1, 6, &FUT_PROF, AMBOS,
           "Greatest remaining depth for futility pruning"),
    numero("Futility margin", "120", 20, 600, &FUT_MARGEM, AMBOS,
           "Futility margin per ply of depth, in centipawns"),
    numero("Futility side", "0", 0, 2, &FUT_LADO, AMBOS,
           "Plies where futility pruning acts: 0 all, 1 the engine's, 2 the opponent's"),
    verif("Late move pruning", "true", &USA_LMP,
          "Skip quiet moves beyond depth squared plus 3 near the leaves"),
    numero("LMP depth", "3", 1, 6, &LMP_PROF, AMBOS,
           "Greatest remaining depth for late move pruning"),
    numero("LMP side", "0", 0, 2, &LMP_LADO, AMBOS,
           "Plies where late move pruning acts: 0 all, 1 the engine's, 2 the opponent's"),
    verif("Reverse futility", "true", &USA_RFP,
          "Return the static score minus a margin when it still reaches beta"),
    numero("RFP depth", "5", 1, 10, &RFP_PROF, AMBOS,
           "Greatest remaining depth for reverse futility pruning"),
    numero("RFP margin", "100", 20, 500, &RFP_MARGEM, AMBOS,
           "Reverse futility margin per ply of depth, in centipawns"),
    numero("RFP side", "0", 0, 2, &RFP_LADO, AMBOS,
           "Plies where reverse futility acts: 0 all, 1 the engine's, 2 the opponent's"),
    verif("Aspiration windows", "true", &USA_ASP,
          "Search each iteration above the last score minus a window"),
    numero("Aspiration window", "50", 10, 500, &ASP_JANELA, AMBOS,
           "Width of the aspiration window in centipawns"),
    numero("Aspiration depth", "5", 2, 20, &ASP_PROF, AMBOS,
           "Iteration from which aspiration windows are used"),
    verif("SEE", "true", &USA_SEE,
          "Static exchange evaluation: demote losing captures and skip them in quiescence"),
    numero("SEE side", "0", 0, 2, &SEE_LADO, AMBOS,
           "Plies where losing captures are skipped: 0 all, 1 the engine's, 2 the opponent's"),
    verif("SEE ordering", "true", &SEE_ORDEM,
          "Demote losing captures in the main search's move ordering too"),
    verif("Countermove", "true", &USA_CM,
          "Order the remembered reply to the opponent's last move early"),
    verif("Singular extensions", "true", &USA_SE,
          "Extend the hash move when every other move falls clearly short"),
    numero("SE depth", "8", 4, 20, &SE_PROF, AMBOS,
           "Least remaining depth for the singular extension test"),
    numero("SE margin", "3", 1, 20, &SE_MARGEM, AMBOS,
           "Singular margin per ply of depth, in centipawns"),
    verif("PVS", "true", &USA_PVS,
          "Principal variation search: null windows after the first move"),
    com_int(lista("Evaluation", "kelto", modo_aval, {"kelto", "quarn", "simple"},
                  "Evaluation at the leaves; pruning always uses the Kelto evaluation"),
            &AVAL_MODO),
    com_bool(lista("Leaf quiescence", "quarn", qs_quarn, {"quarn", "classic"},
                   "Kelto leaves: positional part fixed, captures on material (quarn), "
                   "or full quiescence (classic)"),
             &QS_QUARN),
    com_efeito(com_char(lista("Personality", "custom", letra_personalidade,
                              {"custom", "hyper-romantic", "romantic", "dynamic", "positional"},
                              "Style weights read by both evaluations and the search; "
                              "custom takes the five below"),
                        &PERSONALIDADE),
               estilo),
    com_efeito(numero("Aggressiveness", "1", 0, 9, &EST_AGRES, LIVRE,
                      "Custom style: weight of the attacks around the enemy king"), estilo),
    com_efeito(numero("Attack to King proximity", "1", 0, 9, &EST_PRX, LIVRE,
                      "Custom style: weight of the pieces' closeness to the enemy king"), estilo),
    com_efeito(numero("Mobility", "5", 0, 9, &EST_MOB, LIVRE,
                      "Custom style: weight of mobility"), estilo),
    com_efeito(numero("Positional relevance", "5", 0, 9, &EST_PM, LIVRE,
                      "Custom style: weight of the positional ratio"), estilo),
    com_efeito(numero("Material quociente", "5", 0, 9, &EST_MQ, LIVRE,
                      "Custom style: weight of the material ratio"), estilo),
    numero("Castle value", "3", 0, 9, &roque_v, LIVRE,
           "Quarn evaluation: weight of the castling ratio"),
    invertida(verif("Mop-up", "true", &SEM_MOPUP,
                    "Quarn evaluation: drive a lone king to the edge; only the value false turns it off")),
    verif("UCI_Chess960", "false", &CHESS960,
          "Chess960: castling written as king takes rook"),
    numero("MultiPV", "1", 1, MAX_MULTIPV, &MULTI_PV, AMBOS,
           "Number of root lines searched to exact scores and reported, best first"),
    verif("UCI_LimitStrength", "false", &LIMITA_FORCA,
          "Play at the rating of UCI_Elo: a node budget and a choice among the best moves"),
    numero("UCI_Elo", "1350", ELO_MINIMO, ELO_MAXIMO, &ELO_ALVO, AMBOS,
           "Rating played with UCI_LimitStrength; at the maximum the engine is not weakened"),
    texto("SyzygyPath", "<empty>", caminho_syzygy,
          "Folders of Syzygy tables, separated by ':', loaded now; <empty>: no tables"),
    numero("SyzygyProbeDepth", "1", 1, 100, &SYZYGY_PROF, AMBOS,
           "Least remaining depth at which the search probes the tables"),
    verif("Syzygy50MoveRule", "true", &SYZYGY_50,
          "A table win that the fifty-move rule turns into a draw counts as a draw"),
    numero("SyzygyProbeLimit", "7", 0, 7, &SYZYGY_LIMITE, AMBOS,
           "Most pieces, kings included, of a position probed in the tables; 0 is off"),
    verif("UCI_AnalyseMode", "false", &MODO_ANALISE,
          "Set while a GUI analyses: as under go infinite, a root move that fails high on its turbo cap is searched again to an exact score"),
    verif("UCI_ShowWDL", "false", &MOSTRA_WDL,
          "Add win, draw and loss chances in per mille to each score line, from a model of Kelto's own games"),
};

namespace {

// The default text as valor_convertido reads it, worked out by the compiler. A default that is
// not a plain integer, "true"/"false" or a combo value fails the build.
constexpr bool iguais(const char* a, const char* b) {
    while (*a != 0 && *a == *b) a++, b++;
    // The loop stops at the first difference or at the end of a. The strings are equal only if
    // both end there: for "SEE" and "SEE side" it compares the terminator with a space and gives
    // false.
    return *a == *b;
}

// Stricter than inteiro_inicial, which reads the values sent by a GUI: trailing text is an error
// here. "120" builds up as 1, 12, 120.
constexpr int inteiro_do_padrao(const char* s) {
    const bool negativo = *s == '-';
    if (negativo) s++;
    // A throw that is reached cannot be part of a constant expression, so a bad default stops the
    // compiler instead of throwing at run time. A number too big for int stops it too, as overflow
    // is not allowed there either.
    if (*s < '0' || *s > '9') throw "a spin default is a plain integer";
    int v = 0;
    while (*s >= '0' && *s <= '9') v = 10 * v + (*s++ - '0');
    if (*s != 0) throw "a spin default is a plain integer";
    return negativo ? -v : v;
}

// The options a build without the table library leaves out are where opcao_anunciada says.
constexpr bool syzygy_no_lugar() {
    // The && chain ends at the first letter that differs, so a name shorter than six letters is
    // not read past its terminator.
    for (int i = PRIMEIRA_SYZYGY; i < PRIMEIRA_SYZYGY + N_SYZYGY; i++) {
        const char* n = OPCOES[i].nome;
        if (!(n[0] == 'S' && n[1] == 'y' && n[2] == 'z' && n[3] == 'y' && n[4] == 'g' && n[5] == 'y'))
            return false;
    }
    return true;
}
// The message counts from one: SyzygyPath, option 87, has index 86. Its numbers are plain text and
// need changing by hand when the block moves.
static_assert(syzygy_no_lugar(), "the Syzygy options are options 87 to 90");

// The compile-time counterpart of valor_convertido. It does not apply the range, so a default has
// to lie within its own minimum and maximum.
constexpr int padrao_convertido(const Opcao& o) {
    switch (o.tipo) {
        case TipoOpcao::check:
            // "Mop-up" has the default "true" and is inverted, so comparing with "false" gives 0
            // and SEM_MOPUP starts as false.
            return o.invertido ? iguais(o.padrao, "false") : iguais(o.padrao, "true");
        case TipoOpcao::spin:
            // The factor counts here too: the default "10" of "Vertical margin" becomes 100.
            return inteiro_do_padrao(o.padrao) * o.fator;
        case TipoOpcao::combo:
            return o.combo(o.padrao);
        case TipoOpcao::string:
        case TipoOpcao::button:
            break;
    }
    // Reached for a string or a button, so asking for the default of "Book file" fails the build.
    throw "this option has no global";
}

// The starting value of the global of the option named `nome`: its default. The option is found
// by name, not by the table's pointer, because a comparison with a null pointer is no constant
// expression where null-pointer checks are kept (the sanitizer builds).
constexpr const Opcao& opcao_padrao(const char* nome) {
    // The comparison is exact, case included, and does not look at the aliases. The search is done
    // by the compiler and costs nothing at start-up.
    for (const Opcao& o : OPCOES)
        if (iguais(o.nome, nome)) return o;
    // A misspelt name in one of the definitions below ends here and stops the build.
    throw "no option of this name";
}
// The type asked for is not checked against the option's: padrao_int on a check option would
// compile and give 0 or 1. The caller picks the function that fits the global.
constexpr bool padrao_bool(const char* nome) { return padrao_convertido(opcao_padrao(nome)) != 0; }
constexpr int padrao_int(const char* nome) { return padrao_convertido(opcao_padrao(nome)); }
constexpr char padrao_char(const char* nome) { return char(padrao_convertido(opcao_padrao(nome))); }

}  // namespace

// The option globals of every layer, in the table's order. Their declarations are the layers'
// own (search/ajustes.h, eval/ajustes.h, quarn/quarn.h, book/livro.h, board/fen.h).
constinit int N_THREADS = padrao_int("Threads");
// constinit refuses a definition that would need code at start-up, so the globals hold their
// defaults before static objects of other files are built. The name given here and the pointer in
// the table are two separate links and must belong to the same option; otherwise the global starts
// from another option's default. inicia_motor makes the first hash table from this value.
constinit int HASH_MB = padrao_int("Hash");
constinit bool MELHOR_POR_PROF = padrao_bool("Best thread by depth");
constinit bool OWN_BOOK = padrao_bool("OwnBook");
// The type has to repeat the one in the global's declaration; the static_assert at the top lets
// the table point to it as an int.
constinit std::int32_t USO_TEMPO = padrao_int("Time usage");
constinit std::int32_t MOVE_OVERHEAD = padrao_int("Move Overhead");
constinit bool TEMPO_PECAS = padrao_bool("Time by pieces");
constinit bool TEMPO_DINAMICO = padrao_bool("Dynamic time");
constinit std::int32_t DT_FORCA = padrao_int("Dynamic time strength");
constinit bool TEMPO_ADV = padrao_bool("Opponent clock");
constinit bool NULL_MOVE = padrao_bool("Null move");
constinit bool MOB_SEGURA = padrao_bool("Safe mobility");
constinit bool MOB_LEGAL = padrao_bool("Safe mobility pins and checks");
constinit int MOB_LANCES = padrao_int("Moves mobility");
constinit bool AVAL_LOG = padrao_bool("Log evaluation");
constinit int LOG_CURVA = padrao_int("Log curvature");
// "ln" passes through forma_log and gives 0.
constinit int LOG_FORMA = padrao_int("Log formula");
constinit int RATIO_PESO = padrao_int("Ratio weight");
constinit bool EV_ILHAS = padrao_bool("Pawn islands");
constinit bool EV_CONECT = padrao_bool("Connected pawns");
constinit bool EV_POSTOS = padrao_bool("Outposts");
constinit bool EV_TORRE7 = padrao_bool("Rook on seventh");
constinit bool EV_TORRES_DOBR = padrao_bool("Doubled rooks");
constinit bool EV_DAMA_TORRE = padrao_bool("Queen rook connection");
constinit bool EV_PAR_REGRA = padrao_bool("Bishop pair rule");
constinit int MOB_NORMAL = padrao_int("Normal mobility weight");
constinit bool SHASHIN = padrao_bool("Shashin");
constinit bool SH_S3 = padrao_bool("Shashin S 3 params");
constinit int SH_WMOB = padrao_int("Shashin mobility weight");
constinit int SH_WREI = padrao_int("Shashin king safety weight");
constinit int SH_RAZAO = padrao_int("Shashin style ratio");
constinit int SH_N1M = padrao_int("Shashin level 1 weight");
constinit int SH_RAZAO1 = padrao_int("Shashin level 1 style ratio");
constinit bool SH_SEGURA = padrao_bool("Shashin safe mobility");
constinit bool SH_REI_ANTIGO = padrao_bool("Shashin old king safety");
constinit bool FILTRO_VERTICAL = padrao_bool("Vertical filter");
// Starts at 100, not at the announced 10, because padrao_convertido applies the factor.
constinit int VMARGEM = padrao_int("Vertical margin");
constinit int VPROF = padrao_int("Vertical depth");
constinit bool TURBO = padrao_bool("Turbo search");
constinit bool TURBO_EXATO = padrao_bool("Turbo exact");
constinit bool TURBO_DEGRAUS = padrao_bool("Turbo stages");
constinit int TURBO_DPROF = padrao_int("Turbo stages depth");
constinit bool USA_LMR = padrao_bool("LMR");
constinit bool USA_EMR = padrao_bool("Early move reductions");
constinit int EMR_MODO = padrao_int("EMR mode");
constinit bool EMR_SURPRESA = padrao_bool("EMR surprise");
constinit int EMR_INICIO = padrao_int("EMR start level");
constinit bool USA_FUT = padrao_bool("Futility pruning");
constinit int FUT_PROF = padrao_int("Futility depth");
constinit int FUT_MARGEM = padrao_int("Futility margin");
constinit int FUT_LADO = padrao_int("Futility side");
constinit bool USA_LMP = padrao_bool("Late move pruning");
constinit int LMP_PROF = padrao_int("LMP depth");
constinit int LMP_LADO = padrao_int("LMP side");
constinit bool USA_RFP = padrao_bool("Reverse futility");
constinit int RFP_PROF = padrao_int("RFP depth");
constinit int RFP_MARGEM = padrao_int("RFP margin");
constinit int RFP_LADO = padrao_int("RFP side");
constinit bool USA_ASP = padrao_bool("Aspiration windows");
constinit int ASP_JANELA = padrao_int("Aspiration window");
constinit int ASP_PROF = padrao_int("Aspiration depth");
constinit bool USA_SEE = padrao_bool("SEE");
constinit int SEE_LADO = padrao_int("SEE side");
constinit bool SEE_ORDEM = padrao_bool("SEE ordering");
constinit bool USA_CM = padrao_bool("Countermove");
constinit bool USA_SE = padrao_bool("Singular extensions");
constinit int SE_PROF = padrao_int("SE depth");
constinit int SE_MARGEM = padrao_int("SE margin");
constinit bool USA_PVS = padrao_bool("PVS");
// "kelto" passes through modo_aval and gives 1.
constinit int AVAL_MODO = padrao_int("Evaluation");
// qs_quarn turns "quarn" into 1, hence true.
constinit bool QS_QUARN = padrao_bool("Leaf quiescence");
// Starts at 0, the code of "custom", so the five weights below apply from the start.
constinit char PERSONALIDADE = padrao_char("Personality");
constinit int EST_AGRES = padrao_int("Aggressiveness");
constinit int EST_PRX = padrao_int("Attack to King proximity");
constinit int EST_MOB = padrao_int("Mobility");
constinit int EST_PM = padrao_int("Positional relevance");
constinit int EST_MQ = padrao_int("Material quociente");
// The qualifier is needed: the using directive lets the table find the name, but a definition
// without the qualifier would create a second, global variable.
constinit int QuarnEval::roque_v = padrao_int("Castle value");
constinit bool QuarnEval::SEM_MOPUP = padrao_bool("Mop-up");
constinit bool CHESS960 = padrao_bool("UCI_Chess960");
constinit int MULTI_PV = padrao_int("MultiPV");
constinit bool LIMITA_FORCA = padrao_bool("UCI_LimitStrength");
constinit int ELO_ALVO = padrao_int("UCI_Elo");
constinit bool MOSTRA_WDL = padrao_bool("UCI_ShowWDL");
constinit int SYZYGY_PROF = padrao_int("SyzygyProbeDepth");
constinit bool SYZYGY_50 = padrao_bool("Syzygy50MoveRule");
constinit int SYZYGY_LIMITE = padrao_int("SyzygyProbeLimit");
constinit bool MODO_ANALISE = padrao_bool("UCI_AnalyseMode");

// The words are those of the UCI protocol. There is no default label, so a compiler that warns
// about unhandled enumerators points here when TipoOpcao grows.
const char* nome_tipo(TipoOpcao t) {
    switch (t) {
        case TipoOpcao::check: return "check";
        case TipoOpcao::spin: return "spin";
        case TipoOpcao::combo: return "combo";
        case TipoOpcao::string: return "string";
        case TipoOpcao::button: return "button";
    }
    return "";
}

// "Hash" gives "option name Hash type spin default 64 min 1 max 4096". The numbers come from the
// table in the announced unit, so the line stays the same after a setoption.
std::string linha_opcao(const Opcao& o) {
    std::string l = std::string("option name ") + o.nome + " type " + nome_tipo(o.tipo);
    // Returns before padrao is read, which botao does not set.
    if (o.tipo == TipoOpcao::button) return l;
    l += std::string(" default ") + o.padrao;
    if (o.tipo == TipoOpcao::spin)
        l += " min " + std::to_string(o.minimo) + " max " + std::to_string(o.maximo);
    if (o.tipo == TipoOpcao::combo)
        for (const char* v : o.vars)
            if (v) l += std::string(" var ") + v;
    return l;
}

void anuncia_opcoes() {
    for (int i = 0; i < N_OPCOES; i++)
        if (opcao_anunciada(i)) escreve_linha(linha_opcao(OPCOES[i]));
}

namespace {

// Handles the ASCII letters alone, whatever the locale; other bytes pass unchanged.
char minuscula(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool iguais_sem_caixa(std::string_view a, std::string_view b) {
    // The loop below indexes b by the length of a, so the lengths have to agree first.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

using Compara = bool (*)(std::string_view, std::string_view);

// Gives exact comparison the same function type as iguais_sem_caixa, so procura_com can take
// either.
bool iguais_exatos(std::string_view a, std::string_view b) { return a == b; }

// One pass with one way of comparing, used for the alias and for the option. The pointer returned
// goes into the table, so it stays valid, and null means not found.
const Opcao* procura_com(const std::string& nome, Compara iguais) {
    std::string_view alvo = nome;
    for (const AliasOpcao& a : ALIASES)
        if (iguais(nome, a.nome)) alvo = a.opcao;
    // An option this build does not announce is skipped, so setting it has the same result as an
    // unknown name.
    for (int i = 0; i < N_OPCOES; i++)
        if (opcao_anunciada(i) && iguais(alvo, OPCOES[i].nome)) return &OPCOES[i];
    return nullptr;
}

}  // namespace

const Opcao* procura_opcao(const std::string& nome) {
    // GUIs do not all spell the names as announced (Scid sends "MultiPv"); the exact name
    // is tried first.
    const Opcao* o = procura_com(nome, iguais_exatos);
    // The second pass starts only after the exact one has gone through the aliases and the table,
    // so a differently spelt match cannot win over an exact one.
    return o ? o : procura_com(nome, iguais_sem_caixa);
}

// Takes the number at the start of the text: "12abc" gives 12, while "abc" and an empty text give
// 0. strtoll saturates at its own limits, and the result is then held within int, so "99999999999"
// gives INT_MAX.
int inteiro_inicial(const std::string& s) {
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// Returns the value in the form the global stores, without writing anything. Options without a
// number, strings and buttons, give 0.
int valor_convertido(const Opcao& o, const std::string& valor) {
    switch (o.tipo) {
        case TipoOpcao::check:
            // The text has to match exactly: "True" or "1" turns a normal check off. An inverted
            // one stores true for "false" alone, so "Mop-up" stays on for any other word.
            return o.invertido ? valor == "false" : valor == "true";
        case TipoOpcao::spin: {
            // Wider than int so that the product with the factor below, itself an int, cannot
            // overflow. An empty value reads as 0, which for "Threads" is then raised to 1.
            long long v = inteiro_inicial(valor);
            if (o.prende_min && v < o.minimo) v = o.minimo;
            if (o.prende_max && v > o.maximo) v = o.maximo;
            // After the limits, which are in the announced unit. "Vertical margin" is not limited,
            // so 60 becomes 600 even though 50 is announced as the maximum.
            v *= o.fator;
            // A huge unclamped value times the factor saturates rather than wraps.
            if (v > INT_MAX) v = INT_MAX;
            if (v < INT_MIN) v = INT_MIN;
            return int(v);
        }
        case TipoOpcao::combo:
            return o.combo(valor);
        case TipoOpcao::string:
        case TipoOpcao::button:
            break;
    }
    return 0;
}

// Reads the stored form, not the announced one: with "Mop-up" on this gives 0, and "Vertical
// margin" at 10 gives 100. An option without a global, such as "Ponder" or a string, gives 0.
int valor_atual(const Opcao& o) {
    if (o.g_bool) return *o.g_bool;
    if (o.g_int) return *o.g_int;
    if (o.g_char) return *o.g_char;
    return 0;
}

// Sets the option without asking whether it is announced; procura_opcao has settled that for
// setoption.
void aplica_opcao(const Opcao& o, const std::string& valor) {
    const int v = valor_convertido(o, valor);
    // A null pointer means the option does not use that type of global. For "Ponder" all three are
    // null and there is no effect, so the value is dropped.
    if (o.g_bool) *o.g_bool = v != 0;
    if (o.g_int) *o.g_int = v;
    if (o.g_char) *o.g_char = char(v);
    // Last, because realoca_hash and estilo work from the globals just written. It runs even if
    // the value is the same as before, so repeating "Hash" reallocates the table again.
    if (o.efeito) o.efeito(valor);
}

namespace {

// True when some option name is `nome` or continues it with further words, case apart, as
// procura_opcao finds names.
bool inicio_de_nome(const std::string& nome) {
    // Aliases are not looked at, which is enough because none of them contains the word "value".
    for (const Opcao& o : OPCOES) {
        const std::string_view n = o.nome;
        // A longer name must go on with a space, so "Castle val" does not count as the start of
        // "Castle value". The length is compared first, which keeps the index for that space
        // inside the name.
        if (iguais_sem_caixa(n, nome) ||
            (n.size() > nome.size() && n[nome.size()] == ' ' &&
             iguais_sem_caixa(n.substr(0, nome.size()), nome)))
            return true;
    }
    return false;
}

}  // namespace

// For "name Castle value value 4", "Castle" starts the name and the first "value" joins it,
// because "Castle value" is an option. The second does not, as no name begins with "Castle value
// value", so it ends the name and 4 is the value.
void trata_setoption(std::istringstream& args) {
    std::string palavra, nome, valor;
    args >> palavra;  // meant to be "name"; any word is taken
    while (args >> palavra) {
        // "value" ends the name, except inside a name that holds the word ("Castle value").
        if (palavra == "value" && !(!nome.empty() && inicio_de_nome(nome + " value"))) break;
        // Words are joined by a single space, so extra spaces in the line do not prevent a match.
        if (!nome.empty()) nome += ' ';
        nome += palavra;
    }
    // Takes one word. If the line ended without "value", the stream has already failed and valor
    // stays empty: a button still works, while a normal check is turned off.
    args >> valor;
    const Opcao* o = procura_opcao(nome);
    // An unknown name is ignored without a reply.
    if (!o) return;
    if (o->tipo == TipoOpcao::string) {
        // A file path may hold spaces: the rest of the line belongs to the value.
        std::string resto;
        // The word read above ended before its space, so the rest begins with it: "my books/a.bin"
        // is read as "my" and " books/a.bin" and joined back unchanged. Spaces at the end of the
        // line stay in the value.
        std::getline(args, resto);
        valor += resto;
    }
    aplica_opcao(*o, valor);
}
