/*
 * Checks the UCI options at each stage: the announced text, the value that setoption stores, and
 * the effect on hash, book, clock, evaluation and search. Tests inside the process send command
 * lines through comandos() to the engine's own dispatcher and then read the option globals, or a
 * result computed from them. Tests of whole searches start the engine program through Motor or
 * corre_motor and compare what it prints. The globals, the hash table, the workers and the book
 * are shared by the whole test process, so the Opcoes fixture puts the options back before and
 * after each of its tests. The reference for that is VALORES_INICIAIS, taken before a command can
 * change a value.
 */
#include <gtest/gtest.h>
#include "sanitizador.h"
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include "board/fen.h"
#include "board/lances.h"
#include "book/livro.h"
#include "captura.h"
#include "eval/contexto.h"
#include "eval/estilo.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "inicio.h"
#include "motor.h"
#include "platform/linhas.h"
#include "quarn/quarn.h"
#include "search/controlo.h"
#include "search/fio.h"
#include "search/smp.h"
#include "search/tempo.h"
#include "search/tt.h"
#include "uci/comandos.h"
#include "uci/opcoes.h"

namespace {

using Linhas = std::vector<std::string>;

// The option lines of the "uci" reply, written out from the published option table.
const char* const LINHAS_UCI[N_OPCOES] = {
    "option name Threads type spin default 1 min 1 max 8",
    "option name Hash type spin default 64 min 1 max 4096",
    "option name Best thread by depth type check default true",
    "option name OwnBook type check default true",
    "option name Book file type string default <internal>",
    "option name Clear Hash type button",
    "option name Time usage type spin default 3 min 1 max 9",
    "option name Move Overhead type spin default 50 min 0 max 5000",
    "option name Ponder type check default false",
    "option name Time by pieces type check default true",
    "option name Dynamic time type check default true",
    "option name Dynamic time strength type spin default 10 min 0 max 100",
    "option name Opponent clock type check default true",
    "option name Null move type check default true",
    "option name Safe mobility type check default true",
    "option name Safe mobility pins and checks type check default true",
    "option name Moves mobility type spin default 0 min 0 max 100",
    "option name Log evaluation type check default true",
    "option name Log curvature type spin default 100 min 10 max 1000",
    "option name Log formula type combo default ln var ln var ratio",
    "option name Ratio weight type spin default 50 min 0 max 200",
    "option name Pawn islands type check default true",
    "option name Connected pawns type check default true",
    "option name Outposts type check default true",
    "option name Rook on seventh type check default true",
    "option name Doubled rooks type check default true",
    "option name Queen rook connection type check default true",
    "option name Bishop pair rule type check default true",
    "option name Normal mobility weight type spin default 50 min 0 max 300",
    "option name Shashin type check default true",
    "option name Shashin S 3 params type check default false",
    "option name Shashin mobility weight type spin default 50 min 0 max 100",
    "option name Shashin king safety weight type spin default 50 min 0 max 100",
    "option name Shashin style ratio type spin default 1 min 0 max 100",
    "option name Shashin level 1 weight type spin default 1 min 0 max 30",
    "option name Shashin level 1 style ratio type spin default 10 min 0 max 200",
    "option name Shashin safe mobility type check default true",
    "option name Shashin old king safety type check default true",
    "option name Vertical filter type check default true",
    "option name Vertical margin type spin default 10 min 0 max 50",
    "option name Vertical depth type spin default 3 min 1 max 3",
    "option name Turbo search type check default true",
    "option name Turbo exact type check default false",
    "option name Turbo stages type check default true",
    "option name Turbo stages depth type spin default 9 min 5 max 20",
    "option name LMR type check default true",
    "option name Early move reductions type check default true",
    "option name EMR mode type spin default 2 min 0 max 3",
    "option name EMR surprise type check default false",
    "option name EMR start level type spin default 4 min 2 max 30",
    "option name Futility pruning type check default true",
    "option name Futility depth type spin default 3 min 1 max 6",
    "option name Futility margin type spin default 120 min 20 max 600",
    "option name Futility side type spin default 0 min 0 max 2",
    "option name Late move pruning type check default true",
    "option name LMP depth type spin default 3 min 1 max 6",
    "option name LMP side type spin default 0 min 0 max 2",
    "option name Reverse futility type check default true",
    "option name RFP depth type spin default 5 min 1 max 10",
    "option name RFP margin type spin default 100 min 20 max 500",
    "option name RFP side type spin default 0 min 0 max 2",
    "option name Aspiration windows type check default true",
    "option name Aspiration window type spin default 50 min 10 max 500",
    "option name Aspiration depth type spin default 5 min 2 max 20",
    "option name SEE type check default true",
    "option name SEE side type spin default 0 min 0 max 2",
    "option name SEE ordering type check default true",
    "option name Countermove type check default true",
    "option name Singular extensions type check default true",
    "option name SE depth type spin default 8 min 4 max 20",
    "option name SE margin type spin default 3 min 1 max 20",
    "option name PVS type check default true",
    "option name Evaluation type combo default kelto var kelto var quarn var simple",
    "option name Leaf quiescence type combo default quarn var quarn var classic",
    "option name Personality type combo default custom var custom var hyper-romantic var romantic "
    "var dynamic var positional",
    "option name Aggressiveness type spin default 1 min 0 max 9",
    "option name Attack to King proximity type spin default 1 min 0 max 9",
    "option name Mobility type spin default 5 min 0 max 9",
    "option name Positional relevance type spin default 5 min 0 max 9",
    "option name Material quociente type spin default 5 min 0 max 9",
    "option name Castle value type spin default 3 min 0 max 9",
    "option name Mop-up type check default true",
    "option name UCI_Chess960 type check default false",
    "option name MultiPV type spin default 1 min 1 max 256",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1350 min 600 max 1975",
    "option name SyzygyPath type string default <empty>",
    "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
    "option name Syzygy50MoveRule type check default true",
    "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
    "option name UCI_AnalyseMode type check default false",
    "option name UCI_ShowWDL type check default false",
};

// Every option global as it stands before any test has run (the globals are constant-initialised).
const std::vector<int> VALORES_INICIAIS = [] {
    // Entry i belongs to OPCOES[i]. repoe_padroes and GlobaisComecamNoPadraoAnunciado index both
    // lists together, so the order must stay that of the table.
    std::vector<int> v;
    for (const Opcao& o : OPCOES) v.push_back(valor_atual(o));
    return v;
}();

// An option uses at most one of the three pointers, which SoQuatroOpcoesSemGlobal checks, so a
// single non-null one means there is a variable to compare with the default.
bool tem_global(const Opcao& o) { return o.g_bool || o.g_int || o.g_char; }

// Throwing turns a misspelt name in a case table into a failure of that test with the name in its
// message, instead of a null pointer being read.
const Opcao& opcao(const std::string& nome) {
    const Opcao* o = procura_opcao(nome);
    if (!o) throw std::runtime_error("no option " + nome);
    return *o;
}

// Same order as VALORES_INICIAIS. Two of these snapshots being equal shows that a command touched
// no option variable; it says nothing of the options that have none.
std::vector<int> valores_atuais() {
    std::vector<int> v;
    for (const Opcao& o : OPCOES) v.push_back(valor_atual(o));
    return v;
}

// Runs command lines through the dispatcher and returns what they printed.
Linhas comandos(const std::string& texto) {
    // The position outlives the call, so a position command would still hold for the next call. It
    // is set up on first use, with garante_inicio before the FEN is read.
    static Posicao pos;
    static bool pronta = false;
    if (!pronta) {
        garante_inicio();
        le_fen(pos, FEN_INICIAL);
        pronta = true;
    }
    return captura_saida([&] {
        // The text is cut at line ends, so "a\nb" runs two commands in order and an empty string
        // runs none. The cases with no preliminary settings rely on the latter.
        std::istringstream in(texto);
        std::string l;
        while (std::getline(in, l)) {
            limpa_fim(l);
            trata_comando(pos, l);
        }
    });
}

// Puts every option global back to its compiled-in value, with the side effects that matter.
void repoe_padroes() {
    // The values are written straight into the globals and not sent through setoption, because
    // they are already in stored form. Vertical margin shows why: a typed 7 is stored as 70, so
    // sending a stored value through the command again would scale it twice.
    for (std::size_t i = 0; i < std::size(OPCOES); i++) {
        const Opcao& o = OPCOES[i];
        if (o.g_bool) *o.g_bool = VALORES_INICIAIS[i] != 0;
        if (o.g_int) *o.g_int = VALORES_INICIAIS[i];
        if (o.g_char) *o.g_char = char(VALORES_INICIAIS[i]);
    }
    // "custom" keeps the sacrifice bound of the last personality: the start's is the dynamic one's.
    QuarnEval::aplica_personalidade('d');
    // Must come after the loop above: the figures that QuarnEval works with are derived from the
    // style options, so writing the options alone would leave the old style in force.
    // EstiloRecalculado checks that agres and MOB come back.
    aplica_estilo();
    // Reallocating only when the entry count differs spares a new table for each row of the case
    // tables. The comparison is exact because the default of 64 MB is a power of two; a size such
    // as 3 MB is rounded down and would look different each time. When the size matches, the
    // entries stay, so a test that needs an empty table has to clear it.
    if (tt_entradas() != (std::size_t(HASH_MB) << 20) / sizeof(EntradaTT)) tt_aloca(HASH_MB);
}

// Restores the options on both sides of a test: before it, because a test outside this fixture may
// have changed them, and after it, so that a test that stops at a failed ASSERT leaves nothing
// behind for the next. Workers and book contents are not covered, so the tests that alter those
// put them back themselves.
class Opcoes : public ::testing::Test {
protected:
    void SetUp() override {
        garante_inicio();
        repoe_padroes();
    }
    void TearDown() override { repoe_padroes(); }
};

// ---------------------------------------------------------------------------------------------
// Announcement and defaults

TEST(OpcoesUci, RespostaCompletaLinhaALinha) {
    const Linhas l = corre_motor("uci\n");
    // Three lines besides the options: two id lines in front and uciok at the end. This is an
    // ASSERT because the checks below index into the reply.
    ASSERT_EQ(l.size(), std::size_t(N_OPCOES_ANUNCIADAS + 3));
    EXPECT_EQ(l[0], "id name Kelto 0.8 64bit");
    EXPECT_EQ(l[1], "id author Vendramel");
    // A build without the table library skips the Syzygy lines and goes on with the next.
    std::size_t j = 2;
    // i walks the option table and j the reply; they drift apart as soon as one option is not
    // announced. The failure message counts options from 1.
    for (int i = 0; i < N_OPCOES; i++) {
        if (opcao_anunciada(i)) {
            EXPECT_EQ(l[j++], LINHAS_UCI[i]) << "option " << i + 1;
        }
    }
    // j started at 2 and moved once for each announced option, so standing on the last line means
    // that opcao_anunciada and N_OPCOES_ANUNCIADAS agree on how many there are.
    EXPECT_EQ(j, l.size() - 1);
    EXPECT_EQ(l.back(), "uciok");
}

// The default in an option line is the compiled-in one, whatever has been set since. The six
// setoption lines print nothing themselves, so the two outputs can be compared whole.
TEST(OpcoesUci, MostraSempreOsPadroesCompilados) {
    const Linhas antes = corre_motor("uci\n");
    const Linhas depois = corre_motor(
        "setoption name Threads value 4\nsetoption name Evaluation value quarn\n"
        "setoption name Hash value 2\nsetoption name Personality value romantic\n"
        "setoption name Vertical margin value 30\nsetoption name UCI_Chess960 value true\nuci\n");
    EXPECT_EQ(depois, antes);
}

TEST(OpcoesUci, GlobaisComecamNoPadraoAnunciado) {
    ASSERT_EQ(VALORES_INICIAIS.size(), std::size_t(N_OPCOES));
    for (int i = 0; i < N_OPCOES; i++) {
        const Opcao& o = OPCOES[i];
        if (tem_global(o)) {
            // The announced text is converted before it is compared, since the stored form can be
            // another one: personalities are held as a letter, and a Vertical margin of 7 is held
            // as 70.
            EXPECT_EQ(VALORES_INICIAIS[std::size_t(i)], valor_convertido(o, o.padrao)) << o.nome;
        }
    }
}

// Keeps the list of options without a variable explicit. A new table entry whose pointer was left
// out fails here until it gets one or is named in the set, and an option with two pointers fails
// the count.
TEST(OpcoesUci, SoQuatroOpcoesSemGlobal) {
    std::set<std::string> sem;
    for (const Opcao& o : OPCOES) {
        const int n = (o.g_bool != nullptr) + (o.g_int != nullptr) + (o.g_char != nullptr);
        EXPECT_LE(n, 1) << o.nome;
        if (n == 0) sem.insert(o.nome);
    }
    EXPECT_EQ(sem, (std::set<std::string>{"Book file", "Clear Hash", "Ponder", "SyzygyPath"}));
}

TEST(OpcoesUci, PadroesDentroDoAnunciado) {
    for (const Opcao& o : OPCOES) {
        if (o.tipo == TipoOpcao::spin) {
            // The default is stored as text, so it is read as a number before being held against
            // the announced range.
            const int v = inteiro_inicial(o.padrao);
            EXPECT_GE(v, o.minimo) << o.nome;
            EXPECT_LE(v, o.maximo) << o.nome;
        }
        if (o.tipo == TipoOpcao::combo) {
            bool achou = false;
            // An entry of vars may be null, so v is tested before a std::string is built from it,
            // which must not be given a null pointer. The match is exact, letter case included.
            for (const char* v : o.vars) achou = achou || (v && std::string(v) == o.padrao);
            EXPECT_TRUE(achou) << o.nome;
        }
    }
}

TEST(OpcoesUci, InteiroInicial) {
    // Only an integer at the very start of the text counts, and it stops at the limits of int
    // rather than wrapping. No digits gives 0, also when a space parts the sign from the digit.
    // This is why "setoption name Hash" without a value ends at 1 in CASOS: 0 is read and then
    // raised to the minimum.
    const std::pair<const char*, int> casos[] = {
        {"128abc", 128}, {"abc", 0}, {"", 0}, {"-7", -7}, {"+5", 5}, {"007", 7}, {"12.9", 12},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"- 3", 0},
    };
    for (auto [t, v] : casos) EXPECT_EQ(inteiro_inicial(t), v) << t;
}

// ---------------------------------------------------------------------------------------------
// setoption: parsing, conversion, clamps

struct CasoOpcao {
    const char* linhas;  // one or more command lines
    const char* opcao;   // option whose global is read afterwards
    // In stored form, not as typed: 0 or 1 for a check, a small code for most combos, and for
    // Personality its letter, with 0 for custom.
    int esperado;
};

// Limits differ by option and are part of what is checked. Hash is held on both sides (0 gives 1,
// 100000 gives 4096), Turbo stages depth only from below (2 gives 5, but 50 stays although 20 is
// announced), and Aggressiveness keeps -3. Vertical margin is multiplied by 10 and stops at
// INT_MAX instead of overflowing. An unknown combo word selects a fixed choice, not the value held
// before: Evaluation set to simple and then to anything ends as 1, which is kelto.
const CasoOpcao CASOS[] = {
    {"setoption name Hash value 0", "Hash", 1},
    {"setoption name Hash value 100000", "Hash", 4096},
    {"setoption name Hash value 128abc", "Hash", 128},
    {"setoption name Hash", "Hash", 1},
    {"setoption name Threads value 16", "Threads", 8},
    {"setoption name Threads value 0", "Threads", 1},
    {"setoption name Threads value -3", "Threads", 1},
    {"setoption name Threads value 4\nsetoption name Threads", "Threads", 1},
    {"setoption name Vertical margin value 7", "Vertical margin", 70},
    {"setoption name Vertical margin value 999999999", "Vertical margin", INT_MAX},
    {"setoption name Futility margin value 5", "Futility margin", 20},
    {"setoption name Futility margin value 700", "Futility margin", 600},
    {"setoption name Log curvature value 3", "Log curvature", 10},
    {"setoption name Log curvature value 5000", "Log curvature", 5000},
    {"setoption name Turbo stages depth value 50", "Turbo stages depth", 50},
    {"setoption name Turbo stages depth value 2", "Turbo stages depth", 5},
    {"setoption name Ratio weight value 1000", "Ratio weight", 1000},
    {"setoption name Ratio weight value 99999999999", "Ratio weight", INT_MAX},
    {"setoption name Aggressiveness value -3", "Aggressiveness", -3},
    {"setoption name Move Overhead value -10", "Move Overhead", 0},
    {"setoption name SE margin value 21", "SE margin", 20},
    {"setoption name Mop-up value False", "Mop-up", 0},
    {"setoption name Mop-up value false", "Mop-up", 1},
    {"setoption name Mop-up value false\nsetoption name Mop-up value 0", "Mop-up", 0},
    {"setoption name Mop-up value false\nsetoption name Mop-up", "Mop-up", 0},
    {"setoption name LMR value TRUE", "LMR", 0},
    {"setoption name Null move value TRUE", "Null move", 0},
    {"setoption name Turbo exact value true", "Turbo exact", 1},
    {"setoption name Turbo exact value 1", "Turbo exact", 0},
    {"setoption name Pawn islands", "Pawn islands", 0},
    {"setoption name UCI_Chess960 value true", "UCI_Chess960", 1},
    {"setoption name MultiPV value 3", "MultiPV", 3},
    {"setoption name MultiPV value 0", "MultiPV", 1},
    {"setoption name MultiPV value 1000", "MultiPV", 256},
    {"setoption name UCI_LimitStrength value true", "UCI_LimitStrength", 1},
    {"setoption name UCI_LimitStrength value True", "UCI_LimitStrength", 0},
    {"setoption name UCI_Elo value 1000", "UCI_Elo", 1000},
    {"setoption name UCI_Elo value 599", "UCI_Elo", 600},
    {"setoption name UCI_Elo value -5", "UCI_Elo", 600},
    {"setoption name UCI_Elo value 1777", "UCI_Elo", 1777},
    {"setoption name UCI_Elo value 99999", "UCI_Elo", 1975},
    {"setoption name Personality value Romantic", "Personality", 'r'},
    {"setoption name Personality value Hyper-romantic", "Personality", 'h'},
    {"setoption name Personality value dynamic", "Personality", 'd'},
    {"setoption name Personality value positional", "Personality", 'p'},
    {"setoption name Personality value romantic\nsetoption name Personality value custom", "Personality", 0},
    {"setoption name Personality value romantic\nsetoption name Personality value xyz", "Personality", 0},
    {"setoption name Personality value romantic\nsetoption name Personality", "Personality", 0},
    {"setoption name Evaluation value quarn", "Evaluation", 2},
    {"setoption name Evaluation value simple", "Evaluation", 0},
    {"setoption name Evaluation value simple\nsetoption name Evaluation value anything", "Evaluation", 1},
    {"setoption name Evaluation value Quarn", "Evaluation", 1},
    {"setoption name Leaf quiescence value classic", "Leaf quiescence", 0},
    {"setoption name Leaf quiescence value classic\nsetoption name Leaf quiescence value Classic",
     "Leaf quiescence", 1},
    {"setoption name Log formula value ratio", "Log formula", 1},
    {"setoption name Log formula value ratio\nsetoption name Log formula value xyz", "Log formula", 0},
    // Names: runs of spaces, aliases, case, the discarded first word.
    {"setoption  name   Null   move   value false", "Null move", 0},
    {"setoption name Own book value false", "OwnBook", 0},
    {"setoption name Legal mobility value false", "Safe mobility pins and checks", 0},
    {"setoption name Shashin level 1 max value 7", "Shashin level 1 weight", 7},
    {"setoption name Legal moves mobility value 9", "Moves mobility", 9},
    // Failing the exact name, the name in any letter case (GUIs spell them their own way);
    // values keep their rules.
    {"setoption name threads value 4", "Threads", 4},
    {"setoption name THREADS value 4", "Threads", 4},
    {"setoption name MultiPv value 3", "MultiPV", 3},
    {"setoption name multipv value 300", "MultiPV", 256},
    {"setoption name uci_limitstrength value true", "UCI_LimitStrength", 1},
    {"setoption name uci_limitstrength value True", "UCI_LimitStrength", 0},
    {"setoption name null MOVE value false", "Null move", 0},
    {"setoption name own book value false", "OwnBook", 0},
    {"setoption name mop-up value False", "Mop-up", 0},
    {"setoption name castle value value 7", "Castle value", 7},
    {"setoption name CASTLE VALUE value 6", "Castle value", 6},
    {"setoption name Threadss value 4", "Threads", 1},
    {"setoption name uci_showwdl value true", "UCI_ShowWDL", 1},
    {"setoption name UCI_ShowWDL value true", "UCI_ShowWDL", 1},
    {"setoption name UCI_ShowWDL value true\nsetoption name UCI_ShowWDL value maybe", "UCI_ShowWDL", 0},
    {"setoption name UCI_ShowWDL value true\nsetoption name UCI_ShowWDL value TRUE", "UCI_ShowWDL", 0},
    {"setoption name UCI_ShowWDL value true\nsetoption name UCI_ShowWDL", "UCI_ShowWDL", 0},
    {"setoption name UCI_ShowWDL value 1", "UCI_ShowWDL", 0},
    {"setoption Threads value 4", "Threads", 1},
    {"setoption nome Threads value 4", "Threads", 4},
    {"setoption value 4", "Threads", 1},
    {"setoption name Threads val 4", "Threads", 1},
    {"setoption name Threads value 4 5", "Threads", 4},
    // "value" inside an option name is part of the name; the next "value" starts the value.
    {"setoption name Castle value value 7", "Castle value", 7},
    {"setoption name Castle value value", "Castle value", 0},
    {"setoption name Castle value 7", "Castle value", 3},
    {"setoption name Castle value value 7 value 8", "Castle value", 7},
    {"setoption name Null move value false extra", "Null move", 0},
    {"setoption", "Threads", 1},
};

// Each row starts from the defaults, so rows can be added or moved freely. Rows with two lines
// first take the option away from its default, so that the fallback of the second line can be
// seen: Threads goes to 4 and a line without a value brings it to 1. The output must be empty as
// well, so a name that is not found is passed over in silence.
TEST_F(Opcoes, CasosDeSetoption) {
    for (const CasoOpcao& c : CASOS) {
        repoe_padroes();
        EXPECT_TRUE(comandos(c.linhas).empty()) << c.linhas;
        EXPECT_EQ(valor_atual(opcao(c.opcao)), c.esperado) << c.linhas;
    }
}

// A name read without regard to case must still name one option only.
TEST(OpcoesUci, NomesDistintosSemContarACaixa) {
    std::map<std::string, std::string> vistos;  // lower-case name -> option or alias
    // Options and aliases go into one map because a typed name may match either, so an alias must
    // not clash with an option or with another alias.
    auto junta = [&](const std::string& nome) {
        std::string m = nome;
        // The cast to unsigned char is needed because tolower is undefined for a negative char
        // other than EOF.
        for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
        // emplace does not overwrite, so on a clash vistos[m] still holds the earlier name and the
        // message shows both.
        EXPECT_TRUE(vistos.emplace(m, nome).second) << nome << " and " << vistos[m];
    };
    for (const Opcao& o : OPCOES) junta(o.nome);
    for (const AliasOpcao& a : ALIASES) junta(a.nome);
}

// Covers an unknown name, a lower-case known name with a word too many, an empty name, and Ponder,
// which is accepted but holds no value. Comparing all the variables also catches a line that lands
// on the wrong option.
TEST_F(Opcoes, LinhaIgnoradaNaoMudaNada) {
    const auto antes = valores_atuais();
    for (const char* l : {"setoption name Nothing value 3", "setoption name hash es value 3", "setoption name",
                          "setoption name Ponder value true", "setoption name Ponder value false"}) {
        EXPECT_TRUE(comandos(l).empty()) << l;
        EXPECT_EQ(valores_atuais(), antes) << l;
    }
}

TEST_F(Opcoes, HashRealocaELimpa) {
    comandos("setoption name Hash value 1");
    EXPECT_EQ(tt_entradas(), (std::size_t(1) << 20) / sizeof(EntradaTT));
    comandos("setoption name Hash value 3");  // largest power of two of entries that fits
    EXPECT_EQ(tt_entradas(), (std::size_t(2) << 20) / sizeof(EntradaTT));
    const u64 chave = 0x123456789abcdefULL;
    SondaTT r;
    tt_grava(chave, 0, 5, 42, 0, -INFINITO, INFINITO);
    // The entry has to be found first; otherwise the check after the clearing would pass on a
    // table that never held it.
    ASSERT_TRUE(tt_sonda(chave, 0, r));
    comandos("setoption name Hash value 3");  // same size: the table is still cleared
    EXPECT_FALSE(tt_sonda(chave, 0, r));
    // Stored again because the line before has just shown the table empty. The second probe needs
    // an entry that Ponder could have wiped.
    tt_grava(chave, 0, 5, 42, 0, -INFINITO, INFINITO);
    comandos("setoption name Ponder value true");
    EXPECT_TRUE(tt_sonda(chave, 0, r)) << "Ponder must change nothing";
}

TEST_F(Opcoes, ClearHashLimpaTabelaEHistoria) {
    // The workers must exist before their history is written to below.
    aloca_fios();
    const u64 chave = 0xfeedbeefcafeULL;
    for (const char* linha : {"setoption name Clear Hash", "setoption name Clear Hash value x", "ucinewgame"}) {
        SondaTT r;
        tt_grava(chave, 0, 5, 42, 0, -INFINITO, INFINITO);
        // Marks the workers up to MAX_FIOS and not only the one that Threads uses by default,
        // since history left in an idle worker would come back when Threads is raised. The values
        // differ by worker and none is 0, the value expected after the clearing.
        for (int i = 0; i < MAX_FIOS; i++) fios[i]->hist[1][12][28] = 77 + i;
        const auto antes = valores_atuais();
        EXPECT_TRUE(comandos(linha).empty());
        EXPECT_FALSE(tt_sonda(chave, 0, r)) << linha;
        for (int i = 0; i < MAX_FIOS; i++) EXPECT_EQ(fios[i]->hist[1][12][28], 0) << linha << " worker " << i;
        // Clearing the tables, or starting a new game, must leave the settings the user made as
        // they are.
        EXPECT_EQ(valores_atuais(), antes);
    }
}

TEST_F(Opcoes, EstiloRecalculado) {
    // Read after SetUp, so these are the figures of the default style; the end of the test
    // compares with them.
    const float agres0 = QuarnEval::agres, mob0 = QuarnEval::MOB;
    comandos("setoption name Aggressiveness value 7");
    EXPECT_EQ(QuarnEval::agres, 7.0f);
    comandos("setoption name Attack to King proximity value 6");
    EXPECT_EQ(QuarnEval::agresprxrei, 6.0f);
    comandos("setoption name Mobility value 2");
    EXPECT_EQ(QuarnEval::MOB, 2.0f);
    comandos("setoption name Positional relevance value 8");
    EXPECT_EQ(QuarnEval::PM, 8.0f);
    comandos("setoption name Material quociente value 9");
    EXPECT_EQ(QuarnEval::MQ, 9.0f);
    // A personality overrides the five style values; back to custom they apply again.
    comandos("setoption name Personality value hyper-romantic");
    const float agres_h = QuarnEval::agres;
    EXPECT_NE(agres_h, 7.0f);
    // The option variables keep 7 and 9 while a personality is active, so going back to custom has
    // to derive the figures from them again and not leave those of hyper-romantic.
    comandos("setoption name Personality value custom");
    EXPECT_EQ(QuarnEval::agres, 7.0f);
    EXPECT_EQ(QuarnEval::MQ, 9.0f);
    repoe_padroes();
    EXPECT_EQ(QuarnEval::agres, agres0);
    EXPECT_EQ(QuarnEval::MOB, mob0);
}

// A book in a folder whose name holds a space.
struct LivroTemporario {
    std::filesystem::path pasta;
    std::string ficheiro;
    explicit LivroTemporario(const std::string& texto) {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal. The name is unique, which lets several test processes
        // run at once.
        char modelo[] = "/tmp/kelto_opcoes_XXXXXX";
        pasta = mkdtemp(modelo);
        // The space checks that the path is taken to the end of the line. For a number only the
        // first word counts: "4 5" gives 4 in CASOS.
        std::filesystem::create_directory(pasta / "my books");
        ficheiro = (pasta / "my books" / "kelto_livro.txt").string();
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before anything reads it.
        std::ofstream(ficheiro) << texto;
    }
    // Runs also when a failed ASSERT leaves the test early. The error_code form is used so that a
    // failed removal does not throw out of a destructor.
    ~LivroTemporario() {
        std::error_code e;
        std::filesystem::remove_all(pasta, e);
    }
};

TEST_F(Opcoes, BookFileComEspacoChegaAoLivro) {
    // The moves played so far stand left of the arrow and the reply right of it. The first line
    // therefore lands under the empty key, and the second under "a2a4".
    LivroTemporario livro("-> a2a4 5\na2a4 -> h7h5\n");
    EXPECT_TRUE(comandos("setoption name Book file value " + livro.ficheiro).empty());
    auto it = livro_tab.find("");
    ASSERT_NE(it, livro_tab.end());
    ASSERT_EQ(it->second.size(), 1u);
    EXPECT_EQ(it->second[0].lance, "a2a4");
    EXPECT_EQ(livro_tab.count("a2a4"), 1u);
    // Besides being checked, this puts the internal book back for later tests, because
    // repoe_padroes does not touch the book.
    comandos("setoption name Book file value <internal>");
    // Looked up again, since loading another book changes the table and the earlier iterator may
    // no longer be valid.
    it = livro_tab.find("");
    ASSERT_NE(it, livro_tab.end());
    EXPECT_EQ(it->second[0].lance, "e2e4");
}

TEST_F(Opcoes, MelhorFioPorProfundidade) {
    aloca_fios();
    // Both workers get the same move and the same count of moves seen, which leaves the depth as
    // their only difference: 8 against 6 selects worker 1, and with the option off the choice is
    // worker 0.
    for (int i = 0; i < 2; i++) {
        fios[i]->melhor = faz_lance(12, 28);
        fios[i]->lances_vistos = 20;
    }
    fios[0]->prof = 6;
    fios[1]->prof = 8;
    EXPECT_EQ(escolhe_fio(2), 1);
    comandos("setoption name Best thread by depth value false");
    EXPECT_EQ(escolhe_fio(2), 0);
    // The workers are shared with the other tests and the fixture does not reset them.
    for (int i = 0; i < 2; i++) fios[i]->melhor = fios[i]->prof = fios[i]->lances_vistos = 0;
}

TEST_F(Opcoes, Chess960MudaOTextoDoRoque) {
    // Castling is held as the king moving to its rook's square: with a1 as 0, 4 is e1 and 7 is h1.
    // The option changes only how this move is written, e1g1 or e1h1, not the move itself.
    const unsigned roque = faz_lance(4, 7, LANCE_ROQUE);
    Posicao p;
    le_fen(p, FEN_INICIAL);
    EXPECT_EQ(lance_txt(p, roque), "e1g1");
    comandos("setoption name UCI_Chess960 value true");
    EXPECT_EQ(lance_txt(p, roque), "e1h1");
}

// Time options: each changes the limits of a timed search.
struct CasoTempo {
    const char* linha;
    std::int64_t T, I, OT;
};

// Both limits are returned together, so an option passes if it moves either of them.
std::pair<std::int64_t, std::int64_t> limites(const CasoTempo& c) {
    Posicao p;
    le_fen(p, FEN_INICIAL);
    const LimitesTempo lim = calcula_tempo(p, c.T, c.I, 0, 0, c.OT);
    // An unstable search stretches the soft limit.
    return {limite_suave(lim, 250), lim.duro};
}

TEST_F(Opcoes, OpcoesDeTempoMudamOsLimites) {
    // Opponent clock is the only row with a nonzero last figure; the other rows leave it at 0.
    const CasoTempo casos[] = {
        {"setoption name Move Overhead value 5000", 60000, 0, 0},
        {"setoption name Time usage value 9", 60000, 0, 0},
        {"setoption name Time by pieces value false", 60000, 0, 0},
        {"setoption name Opponent clock value false", 20000, 0, 5000},
        {"setoption name Dynamic time value false", 60000, 0, 0},
        {"setoption name Dynamic time strength value 100", 60000, 0, 0},
    };
    for (const CasoTempo& c : casos) {
        repoe_padroes();
        // Computed again for each row, since the figures passed to calcula_tempo belong to the
        // row. Only the option line comes between the two calls, so a difference is due to it.
        const auto padrao = limites(c);
        comandos(c.linha);
        EXPECT_NE(limites(c), padrao) << c.linha;
    }
}

// ---------------------------------------------------------------------------------------------
// Evaluation options: each changes a score, the root zone or the root-move bonus somewhere.

const char* const POSICOES_AVAL[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2r2rk1/1R3ppp/p3p3/3pP3/3P4/P3BQ2/2q2PPP/5RK1 b - - 0 24",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4k3/pp4pp/2p1p3/3pP3/1P1P4/P1P3P1/6KP/8 w - - 0 30",
    "6k1/5pp1/4p2p/3pP3/1r1P1P2/1Pq1Q2P/6P1/2R3K1 w - - 0 35",
    "rn2kb1r/pp2pppp/2p2n2/q4b2/2BP4/2N2N2/PPP2PPP/R1BQK2R w KQkq - 4 7",
    "8/3k4/2p1p3/1pPpPp2/1P1P1P2/3K4/8/8 w - - 0 50",
    "3r2k1/2q2ppp/p3b3/1p1nN3/3P4/1B5P/PP1Q1PP1/2R3K1 w - - 0 25",
    "2kr3r/ppp2ppp/2n5/2b1P3/5Bb1/2N2N2/PPP2PPP/R3K2R w KQ - 0 12",
    "6k1/1p3ppp/p7/3N4/4P3/8/PP1R1PPP/3R2K1 w - - 0 25",  // outpost, doubled rooks
};

// Where the effect of an option is looked for. An option that leaves the kelto score alone needs
// one of the others: the quarn score, the zone found at the root, or the bonus given to root
// moves.
enum Medida { KELTO, QUARN, ZONA, NIVEL1 };

// The two root calls come first on each measurement because they prepare shared state for the
// position, such as SH_LNS, which is read below. Without them a result could come from the
// previous position or from the settings before the change.
int medida(const Posicao& p, Medida m) {
    contexto_raiz(p);
    shashin_raiz(p);
    switch (m) {
        case KELTO: return avalia_kelto(p);
        case QUARN: return avalia_quarn(p, -32000, 32000);
        // Scaled before the cut to int so that small changes survive: 0.25 and 0.75 would both
        // become 0, but here give 250000 and 750000.
        case ZONA: return int(SH_LNS * 1e6f);
        case NIVEL1: {
            ListaLances l;
            l.n = 0;
            gera_lances(p, l, false);
            int soma = 0;
            for (int i = 0; i < l.n; i++) {
                Posicao f;
                executa_lance(p, f, l.lances[i]);
                // A move can be judged legal only once it has been made, so the test is on the
                // resulting position. Weighting by place in the list shows a bonus that merely
                // passes to another move: bonuses of 5 and 0 give 5, while 0 and 5 give 10, where
                // a plain sum would give 5 both times.
                if (lance_legal(f)) soma += sh_nivel1(p, f) * (i + 1);
            }
            return soma;
        }
    }
    return 0;
}

// One value per position, in the order given. Comparing whole vectors means that an option passes
// if it changes the result in a single position.
std::vector<int> medidas(Medida m, const std::vector<std::string>& fens) {
    std::vector<int> v;
    for (const auto& f : fens) {
        Posicao p;
        le_fen(p, f);
        v.push_back(medida(p, m));
    }
    return v;
}

struct CasoAval {
    // Used where the option depends on another or is clearer without it. Ratio weight, for
    // instance, is tried with the ratio formula already chosen in both runs, so that the
    // difference comes from the weight and not from the formula.
    const char* antes;  // settings both runs share ("" for none)
    const char* linha;  // the option under test
    Medida m;
};

const CasoAval CASOS_AVAL[] = {
    {"", "setoption name Safe mobility value false", KELTO},
    {"setoption name Shashin value false", "setoption name Safe mobility pins and checks value false", KELTO},
    {"setoption name Shashin value false", "setoption name Moves mobility value 50", KELTO},
    {"", "setoption name Log evaluation value false", KELTO},
    {"", "setoption name Log curvature value 400", KELTO},
    {"", "setoption name Log formula value ratio", KELTO},
    {"setoption name Log formula value ratio", "setoption name Ratio weight value 150", KELTO},
    {"", "setoption name Pawn islands value false", KELTO},
    {"", "setoption name Connected pawns value false", KELTO},
    {"", "setoption name Outposts value false", KELTO},
    {"", "setoption name Rook on seventh value false", KELTO},
    {"", "setoption name Doubled rooks value false", KELTO},
    {"", "setoption name Queen rook connection value false", KELTO},
    {"", "setoption name Bishop pair rule value false", KELTO},
    {"", "setoption name Normal mobility weight value 200", KELTO},
    {"", "setoption name Shashin value false", KELTO},
    {"", "setoption name Shashin S 3 params value true", ZONA},
    {"", "setoption name Shashin mobility weight value 100", KELTO},
    {"", "setoption name Shashin king safety weight value 100", KELTO},
    {"", "setoption name Shashin style ratio value 50", KELTO},
    {"", "setoption name Shashin level 1 weight value 20", NIVEL1},
    {"", "setoption name Shashin level 1 style ratio value 150", NIVEL1},
    {"", "setoption name Shashin safe mobility value false", KELTO},
    {"", "setoption name Shashin old king safety value false", KELTO},
    {"", "setoption name Personality value hyper-romantic", QUARN},
    {"", "setoption name Aggressiveness value 9", QUARN},
    {"", "setoption name Attack to King proximity value 9", QUARN},
    {"", "setoption name Mobility value 0", QUARN},
    {"", "setoption name Positional relevance value 0", QUARN},
    {"", "setoption name Material quociente value 0", QUARN},
};

TEST_F(Opcoes, OpcoesDeAvaliacaoMudamOValor) {
    const std::vector<std::string> fens(std::begin(POSICOES_AVAL), std::end(POSICOES_AVAL));
    for (const CasoAval& c : CASOS_AVAL) {
        // The order matters: defaults, shared settings, reference values, and only then the option
        // under test. Measuring before the shared settings would credit their effect to the
        // option.
        repoe_padroes();
        comandos(c.antes);
        const auto padrao = medidas(c.m, fens);
        comandos(c.linha);
        EXPECT_NE(medidas(c.m, fens), padrao) << c.linha;
    }
}

TEST_F(Opcoes, CastleValueEMopUpNaAvaliacaoQuarn) {
    // Castle value: white has just castled in the searched line (the search marks it in rocou).
    Posicao q;
    le_fen(q, "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R4RK1 b kq - 1 9");
    // Set by hand because a FEN describes the board and the rights left, not that a side has just
    // castled.
    q.rocou[0] = 10;
    auto quarn = [&](const Posicao& x) {
        // Called for each score so that the root context is built under the settings in force at
        // that moment and for the position passed in.
        contexto_raiz(x);
        return avalia_quarn(x, -32000, 32000);
    };
    const int v0 = quarn(q);
    comandos("setoption name Castle value value 9");
    EXPECT_NE(quarn(q), v0);
    // Takes Castle value back from 9, so that it plays no part in the second half.
    repoe_padroes();
    // Mop-up drives the lone king in a won ending.
    Posicao m;
    le_fen(m, "8/8/8/3k4/8/8/1Q6/K7 w - - 0 1");
    const int m0 = quarn(m);
    comandos("setoption name Mop-up value false");
    EXPECT_NE(quarn(m), m0);
}

// ---------------------------------------------------------------------------------------------
// Search options, seen through the built program: a fixed-depth search visits another number of
// nodes (or picks another move) when the option is changed.

struct Busca {
    // Kept as text because it is only compared and printed. Empty means that no node count was
    // seen, which the test checks before it compares.
    std::string nos;
    // The last line received in full, normally the bestmove line, and so including a ponder move
    // if one is given.
    std::string lance;
    bool operator==(const Busca&) const = default;
    // googletest finds this function by its argument type and uses it to print the two searches
    // when a comparison fails.
    friend void PrintTo(const Busca& b, std::ostream* os) { *os << "nodes " << b.nos << ", " << b.lance; }
};

const char* const FEN_BUSCA[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",  // the score jumps at depth 5+
    "r1b2rk1/ppp2ppp/2n5/3qp3/1b1P4/2N2N2/PP2BPPP/R2QK2R w KQ - 0 10",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKR b - - 0 1",
};

// Starts a new engine process for each search, so that hash table, history and options cannot
// carry over from one run to the next. The run ends at a fixed depth and not by time, which makes
// node counts comparable.
Busca busca(const std::string& opcoes, int fen, int prof) {
    Motor m;
    std::istringstream in(opcoes);
    std::string l;
    // Blank lines are dropped because the caller joins two settings with a line end: with no
    // shared settings the text starts with an empty line.
    while (std::getline(in, l))
        if (!l.empty()) m.envia(l);
    m.envia(std::string("position fen ") + FEN_BUSCA[fen]);
    m.envia("go depth " + std::to_string(prof));
    const Linhas ls = m.ate("bestmove", 300000);
    // Sent only after the answer is in, so that quit cannot cut the search short.
    m.envia("quit");
    Busca r;
    for (const auto& x : ls) {
        std::istringstream s(x);
        std::string w;
        // Each line that reports nodes overwrites the one before, so the count that stays is that
        // of the last report.
        while (s >> w)
            if (w == "nodes") s >> r.nos;
    }
    if (!ls.empty()) r.lance = ls.back();
    return r;
}

struct CasoBusca {
    const char* antes;
    const char* linha;
    int fen;
    int prof;
};

// Position and depth are picked so that the option has room to act. Turbo stages starts at depth 9
// by default and is tried at 10; with its start lowered to 5, a search to 8 is enough. The
// singular extension rows lower SE depth from 8 to 4 in both runs, since a search to depth 8 would
// otherwise hardly reach it. A change to the search can make a row stop differing, and it then
// needs another position or depth.
const CasoBusca CASOS_BUSCA[] = {
    // Deep enough that the second thread surely runs before the first one ends, on a loaded machine too.
    {"", "setoption name Threads value 2", 0, 9},
    {"", "setoption name Null move value false", 0, 7},
    {"", "setoption name Turbo search value false", 0, 10},
    {"", "setoption name Turbo exact value true", 2, 8},
    {"", "setoption name Turbo stages value false", 0, 10},
    {"", "setoption name Turbo stages depth value 5", 2, 8},
    {"", "setoption name Aspiration windows value false", 0, 8},
    {"", "setoption name Aspiration window value 10", 0, 8},
    {"", "setoption name Aspiration depth value 2", 0, 6},
    {"", "setoption name SEE value false", 1, 6},
    {"", "setoption name SEE side value 1", 1, 6},
    {"", "setoption name SEE ordering value false", 1, 6},
    {"", "setoption name Countermove value false", 0, 7},
    {"", "setoption name PVS value false", 0, 7},
    {"", "setoption name Evaluation value simple", 0, 7},
    {"", "setoption name Evaluation value quarn", 0, 7},
    {"", "setoption name Leaf quiescence value classic", 1, 6},
    {"", "setoption name Vertical filter value false", 1, 6},
    {"", "setoption name Vertical margin value 30", 1, 6},
    {"", "setoption name Vertical depth value 1", 1, 6},
    {"", "setoption name LMR value false", 0, 8},
    {"", "setoption name Early move reductions value false", 3, 9},
    {"", "setoption name EMR mode value 0", 3, 9},
    {"", "setoption name EMR surprise value true", 4, 9},
    {"", "setoption name EMR start level value 8", 3, 9},
    {"", "setoption name Futility pruning value false", 0, 7},
    {"", "setoption name Futility depth value 6", 0, 7},
    {"", "setoption name Futility margin value 20", 0, 7},
    {"", "setoption name Futility side value 1", 0, 7},
    {"", "setoption name Late move pruning value false", 0, 7},
    {"", "setoption name LMP depth value 6", 0, 7},
    {"", "setoption name LMP side value 2", 0, 7},
    {"", "setoption name Reverse futility value false", 0, 7},
    {"", "setoption name RFP depth value 1", 0, 7},
    {"", "setoption name RFP margin value 20", 0, 7},
    {"", "setoption name RFP side value 1", 0, 7},
    {"setoption name SE depth value 4", "setoption name Singular extensions value false", 0, 8},
    {"", "setoption name SE depth value 4", 0, 8},
    {"setoption name SE depth value 4", "setoption name SE margin value 20", 0, 8},
    {"", "setoption name Shashin level 1 weight value 30", 0, 7},
    {"", "setoption name MultiPV value 3", 0, 7},
};

TEST(OpcoesBusca, CadaOpcaoMudaABusca) {
    // Every run is its own engine process; a few run side by side.
    const std::size_t n = std::size(CASOS_BUSCA);
    // Rows with the same shared settings, position and depth share one reference search. The many
    // rows with no settings, position 0 and depth 7 all use the key "|0|7", so that search runs
    // once.
    std::map<std::string, Busca> padroes;
    auto chave = [](const CasoBusca& c) {
        return std::string(c.antes) + "|" + std::to_string(c.fen) + "|" + std::to_string(c.prof);
    };
    // Indexing creates every entry now. The tasks keep references into the map and run in
    // parallel, which works because no entry is added later and each task writes to its own.
    for (const CasoBusca& c : CASOS_BUSCA) padroes[chave(c)];
    std::vector<std::function<void()>> tarefas;
    for (auto& [k, b] : padroes) {
        // Any row with this key will do, because the key holds all that the reference search
        // depends on. A match is certain, as the keys were made from these same rows.
        const CasoBusca* c = nullptr;
        for (const CasoBusca& x : CASOS_BUSCA)
            if (chave(x) == k) c = &x;
        // c is captured by value because it is local to this loop step, and the task runs after
        // the loop is over. b refers to the map entry, which stays in place.
        tarefas.push_back([c, &b] { b = busca(c->antes, c->fen, c->prof); });
    }
    // Sized before the tasks start, so the elements do not move and each task writes to a
    // different one without a lock.
    std::vector<Busca> com(n);
    for (std::size_t i = 0; i < n; i++)
        tarefas.push_back([i, &com] {
            const CasoBusca& c = CASOS_BUSCA[i];
            com[i] = busca(std::string(c.antes) + "\n" + c.linha, c.fen, c.prof);
        });
    constexpr std::size_t EM_PARALELO = 4;
    // Runs the tasks in groups and waits for a whole group before starting the next, so no more
    // than four engines run together. Ten tasks would go as 0 to 3, 4 to 7, then 8 and 9.
    for (std::size_t i = 0; i < tarefas.size(); i += EM_PARALELO) {
        std::vector<std::future<void>> grupo;
        for (std::size_t j = i; j < std::min(tarefas.size(), i + EM_PARALELO); j++)
            grupo.push_back(std::async(std::launch::async, tarefas[j]));
        // get() waits for the task and also passes on an exception thrown in it, which would
        // otherwise go unnoticed.
        for (auto& g : grupo) g.get();
    }
    for (std::size_t i = 0; i < n; i++) {
        const CasoBusca& c = CASOS_BUSCA[i];
        const Busca& padrao = padroes[chave(c)];
        // Guards the comparison below: a reference search that reported nothing would differ from
        // any real result and let the row pass.
        ASSERT_FALSE(padrao.nos.empty()) << c.linha;
        // Either a different node count or a different final line is enough.
        EXPECT_NE(com[i], padrao) << c.linha;
    }
}

// The book options, through "go" on the start position.
TEST(OpcoesLivro, OwnBookEBookFile) {
    const std::string go = "position startpos\ngo wtime 2000 btime 2000\n";
    // Keeps only the mark of a book move and the move itself, since the other lines carry times
    // and counts that vary between runs.
    auto jogada = [](const Linhas& l) {
        std::vector<std::string> r;
        for (const auto& x : l)
            if (x == "info string livro" || x.rfind("bestmove", 0) == 0) r.push_back(x);
        return r;
    };
    // The settings are put directly in front of the position line, so a text that is not empty
    // must end with a line end.
    auto corre = [&](const std::string& antes) {
        Motor m;
        std::istringstream in(antes + go);
        std::string l;
        while (std::getline(in, l)) m.envia(l);
        auto ls = m.ate("bestmove", 30000);
        m.envia("quit");
        return jogada(ls);
    };
    EXPECT_EQ(corre(""), (Linhas{"info string livro", "bestmove e2e4"}));
    const auto sem = corre("setoption name OwnBook value false\n");
    // A single line means that the move came without the book mark. Which move it is stays open,
    // as it depends on the search.
    ASSERT_EQ(sem.size(), 1u);
    EXPECT_NE(sem[0].find("bestmove"), std::string::npos);
    LivroTemporario livro("-> g1f3\n");
    EXPECT_EQ(corre("setoption name Book file value " + livro.ficheiro + "\n"),
              (Linhas{"info string livro", "bestmove g1f3"}));
    // The file alone does not switch the book on: with OwnBook off, naming a book still leads to a
    // search.
    EXPECT_EQ(corre("setoption name Own book value false\nsetoption name Book file value " + livro.ficheiro + "\n")
                  .size(),
              1u);
}

// A table that cannot be had at the asked size leaves a smaller one that works.
TEST(OpcoesHash, AlocacaoFalhadaDeixaTabelaUtil) {
    // Sanitizers reserve far more address space than the limit set below allows, so the engine
    // could not even start under one.
    SALTA_SOB_SANITIZADOR();
    char modelo[] = "/tmp/kelto_limite_XXXXXX";
    const int fd = mkstemp(modelo);
    ASSERT_GE(fd, 0);
    // ulimit -v counts in units of 1024 bytes, so the engine gets about 1.4 GiB of address space,
    // well under the 4096 MB asked for below. exec replaces the shell with the engine, so the
    // limit applies to it and the exit status seen by Motor is the engine's own.
    const std::string script = std::string("#!/bin/sh\nulimit -v 1500000\nexec ") + KELTO_EXE + "\n";
    ASSERT_EQ(write(fd, script.data(), script.size()), ssize_t(script.size()));
    // Closed before it is run, because Linux refuses to execute a file that is still open for
    // writing.
    close(fd);
    // mkstemp creates the file without execute permission, which the script needs in order to be
    // started.
    chmod(modelo, 0700);
    {
        // Lives in its own block so that the engine has ended before the script is removed.
        Motor m(modelo);
        m.envia("setoption name Hash value 4096");
        m.envia(std::string("position fen ") + FEN_BUSCA[0]);
        m.envia("go depth 5");
        const Linhas l = m.ate("bestmove", 60000);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back().rfind("bestmove ", 0), 0u);
        // An answer here shows that the process is still alive and reading commands after a search
        // with the smaller table; the exit status then shows that it also ended normally.
        m.envia("isready");
        EXPECT_EQ(m.linha(), std::optional<std::string>("readyok"));
        m.envia("quit");
        EXPECT_EQ(m.espera_fim(), 0);
    }
    std::remove(modelo);
}

}  // namespace
