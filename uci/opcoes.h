#pragma once
// The engine options: one description per option drives the "uci" announcement, the
// "setoption" parsing and the compiled-in defaults. Each option global is defined beside the
// table (uci/opcoes.cpp) and starts at the value of its option's default text, worked out when
// the program is compiled; a default is written nowhere else.
#include <sstream>
#include <string>
#include <string_view>

enum class TipoOpcao { check, spin, combo, string, button };

constexpr int N_OPCOES = 92;
// Options 87 to 90, the Syzygy table options, are announced and accepted only by a build with
// the table library (search/syzygy.h).
constexpr int PRIMEIRA_SYZYGY = 86, N_SYZYGY = 4;
#ifdef KELTO_SYZYGY
constexpr bool COM_SYZYGY = true;
#else
constexpr bool COM_SYZYGY = false;
#endif
constexpr int N_OPCOES_ANUNCIADAS = COM_SYZYGY ? N_OPCOES : N_OPCOES - N_SYZYGY;
// Whether OPCOES[i] is announced and accepted by this build.
constexpr bool opcao_anunciada(int i) {
    return COM_SYZYGY || i < PRIMEIRA_SYZYGY || i >= PRIMEIRA_SYZYGY + N_SYZYGY;
}
constexpr int MAX_VARS = 5;

struct Opcao {
    const char* nome;
    TipoOpcao tipo;
    const char* padrao;                // announced default text (nullptr for the button)
    int minimo = 0, maximo = 0;        // announced range of a spin
    const char* vars[MAX_VARS] = {};   // combo values in announcement order
    // Where the value goes: at most one of these is set ("Book file", "Clear Hash" and
    // "Ponder" have none).
    bool* g_bool = nullptr;
    int* g_int = nullptr;
    char* g_char = nullptr;
    // Spin clamps, at the announced bounds; most spins store out-of-range values unchanged.
    bool prende_min = false, prende_max = false;
    int fator = 1;                     // stored value = option value * fator
    bool invertido = false;            // check stored true only for the exact text "false"
    int (*combo)(std::string_view) = nullptr;         // combo text -> stored value
    void (*efeito)(const std::string&) = nullptr;     // run after storing, with the raw value
    const char* sentido = nullptr;     // one line on what the option does, for the README's table
};

extern const Opcao OPCOES[N_OPCOES];

// Names "setoption" accepts without announcing them, each standing for an announced option.
struct AliasOpcao {
    const char* nome;
    const char* opcao;
};
constexpr int N_ALIASES = 4;
extern const AliasOpcao ALIASES[N_ALIASES];

// "check", "spin", "combo", "string" or "button".
const char* nome_tipo(TipoOpcao t);
// Line of the "uci" reply for one option.
std::string linha_opcao(const Opcao& o);
// The announced option lines, in announcement order.
void anuncia_opcoes();

// The announced option with this exact name, or with this unannounced alias; failing that, the
// one whose name or alias is this name in other letter case; nullptr when none.
const Opcao* procura_opcao(const std::string& nome);

// The C library's reading of a leading decimal integer ("128abc" -> 128, "abc" -> 0),
// saturated to the int range instead of overflowing.
int inteiro_inicial(const std::string& s);

// The value a global of the option takes for this value text (0/1 for bools, the letter
// code for a char). Meaningless for options without a global.
int valor_convertido(const Opcao& o, const std::string& valor);
// The current value of the option's global, in the same form.
int valor_atual(const Opcao& o);

// Stores the value and runs the option's side effect.
void aplica_opcao(const Opcao& o, const std::string& valor);
// "setoption": the stream after the command word. Prints nothing.
void trata_setoption(std::istringstream& args);
