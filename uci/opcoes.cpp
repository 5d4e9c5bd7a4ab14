#include "uci/opcoes.h"
#include <climits>
#include <cstdlib>
#include "board/fen.h"
#include "book/livro.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "eval/estilo.h"
#include "quarn/quarn.h"
#include "search/fio.h"
#include "search/pesquisa.h"
#include "search/smp.h"
#include "search/tempo.h"
#include "search/tt.h"

namespace {

static_assert(sizeof(int) == 4, "spin options are 32-bit");

enum Limite { LIVRE, SO_BAIXO, AMBOS };

constexpr Opcao verif(const char* nome, const char* padrao, bool* g) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::check;
    o.padrao = padrao;
    o.g_bool = g;
    return o;
}

constexpr Opcao numero(const char* nome, const char* padrao, int minimo, int maximo, int* g,
                       Limite lim) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::spin;
    o.padrao = padrao;
    o.minimo = minimo;
    o.maximo = maximo;
    o.g_int = g;
    o.prende_min = lim != LIVRE;
    o.prende_max = lim == AMBOS;
    return o;
}

constexpr Opcao lista(const char* nome, const char* padrao, int (*converte)(const std::string&),
                      const char* v0, const char* v1, const char* v2 = nullptr,
                      const char* v3 = nullptr, const char* v4 = nullptr) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::combo;
    o.padrao = padrao;
    o.vars[0] = v0;
    o.vars[1] = v1;
    o.vars[2] = v2;
    o.vars[3] = v3;
    o.vars[4] = v4;
    o.combo = converte;
    return o;
}

constexpr Opcao com_bool(Opcao o, bool* g) {
    o.g_bool = g;
    return o;
}
constexpr Opcao com_int(Opcao o, int* g) {
    o.g_int = g;
    return o;
}
constexpr Opcao com_char(Opcao o, char* g) {
    o.g_char = g;
    return o;
}
constexpr Opcao com_efeito(Opcao o, void (*efeito)(const std::string&)) {
    o.efeito = efeito;
    return o;
}
constexpr Opcao invertida(Opcao o) {
    o.invertido = true;
    return o;
}
constexpr Opcao vezes(Opcao o, int fator) {
    o.fator = fator;
    return o;
}

constexpr Opcao texto(const char* nome, const char* padrao, void (*efeito)(const std::string&)) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::string;
    o.padrao = padrao;
    o.efeito = efeito;
    return o;
}

constexpr Opcao botao(const char* nome, void (*efeito)(const std::string&)) {
    Opcao o{};
    o.nome = nome;
    o.tipo = TipoOpcao::button;
    o.efeito = efeito;
    return o;
}

int forma_log(const std::string& v) { return v == "ratio" ? 1 : 0; }
int modo_aval(const std::string& v) { return v == "simple" ? 0 : v == "quarn" ? 2 : 1; }
int qs_quarn(const std::string& v) { return v == "classic" ? 0 : 1; }
int letra_personalidade(const std::string& v) {
    if (v.empty()) return 0;
    char c = v[0];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return c == 'd' || c == 'h' || c == 'p' || c == 'r' ? c : 0;
}

void realoca_hash(const std::string&) { tt_aloca(HASH_MB); }
void limpa_hash(const std::string&) { limpa_memoria_pesquisa(); }
void estilo(const std::string&) { aplica_estilo(); }

struct Alias {
    const char* nome;
    const char* opcao;
};
const Alias ALIASES[] = {
    {"Own book", "OwnBook"},
    {"Legal mobility", "Safe mobility pins and checks"},
    {"Shashin level 1 max", "Shashin level 1 weight"},
    {"Legal moves mobility", "Moves mobility"},
};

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

}  // namespace

using namespace QuarnEval;

constinit const Opcao OPCOES[N_OPCOES] = {
    numero("Threads", "1", 1, 8, &N_THREADS, AMBOS),
    com_efeito(numero("Hash", "64", 1, 4096, &HASH_MB, AMBOS), realoca_hash),
    verif("Best thread by depth", "true", &MELHOR_POR_PROF),
    verif("OwnBook", "true", &OWN_BOOK),
    texto("Book file", "<internal>", livro_opcao),
    botao("Clear Hash", limpa_hash),
    numero("Time usage", "3", 1, 9, &USO_TEMPO, AMBOS),
    numero("Move Overhead", "50", 0, 5000, &MOVE_OVERHEAD, AMBOS),
    verif("Ponder", "false", nullptr),
    verif("Time by pieces", "true", &TEMPO_PECAS),
    verif("Dynamic time", "true", &TEMPO_DINAMICO),
    numero("Dynamic time strength", "10", 0, 100, &DT_FORCA, AMBOS),
    verif("Opponent clock", "true", &TEMPO_ADV),
    verif("Null move", "true", &NULL_MOVE),
    verif("Safe mobility", "true", &MOB_SEGURA),
    verif("Safe mobility pins and checks", "true", &MOB_LEGAL),
    numero("Moves mobility", "0", 0, 100, &MOB_LANCES, LIVRE),
    verif("Log evaluation", "true", &AVAL_LOG),
    numero("Log curvature", "100", 10, 1000, &LOG_CURVA, SO_BAIXO),
    com_int(lista("Log formula", "ln", forma_log, "ln", "ratio"), &LOG_FORMA),
    numero("Ratio weight", "50", 0, 200, &RATIO_PESO, LIVRE),
    verif("Pawn islands", "true", &EV_ILHAS),
    verif("Connected pawns", "true", &EV_CONECT),
    verif("Outposts", "true", &EV_POSTOS),
    verif("Rook on seventh", "true", &EV_TORRE7),
    verif("Doubled rooks", "true", &EV_TORRES_DOBR),
    verif("Queen rook connection", "true", &EV_DAMA_TORRE),
    verif("Bishop pair rule", "true", &EV_PAR_REGRA),
    numero("Normal mobility weight", "50", 0, 300, &MOB_NORMAL, LIVRE),
    verif("Shashin", "true", &SHASHIN),
    verif("Shashin S 3 params", "false", &SH_S3),
    numero("Shashin mobility weight", "50", 0, 100, &SH_WMOB, LIVRE),
    numero("Shashin king safety weight", "50", 0, 100, &SH_WREI, LIVRE),
    numero("Shashin style ratio", "1", 0, 100, &SH_RAZAO, LIVRE),
    numero("Shashin level 1 weight", "1", 0, 30, &SH_N1M, LIVRE),
    numero("Shashin level 1 style ratio", "10", 0, 200, &SH_RAZAO1, LIVRE),
    verif("Shashin safe mobility", "true", &SH_SEGURA),
    verif("Shashin old king safety", "true", &SH_REI_ANTIGO),
    verif("Vertical filter", "true", &FILTRO_VERTICAL),
    vezes(numero("Vertical margin", "10", 0, 50, &VMARGEM, LIVRE), 10),
    numero("Vertical depth", "3", 1, 3, &VPROF, AMBOS),
    verif("Turbo search", "true", &TURBO),
    verif("Turbo exact", "false", &TURBO_EXATO),
    verif("Turbo stages", "true", &TURBO_DEGRAUS),
    numero("Turbo stages depth", "9", 5, 20, &TURBO_DPROF, SO_BAIXO),
    verif("LMR", "true", &USA_LMR),
    verif("Early move reductions", "true", &USA_EMR),
    numero("EMR mode", "2", 0, 3, &EMR_MODO, AMBOS),
    verif("EMR surprise", "false", &EMR_SURPRESA),
    numero("EMR start level", "4", 2, 30, &EMR_INICIO, AMBOS),
    verif("Futility pruning", "true", &USA_FUT),
    numero("Futility depth", "3", 1, 6, &FUT_PROF, AMBOS),
    numero("Futility margin", "120", 20, 600, &FUT_MARGEM, AMBOS),
    numero("Futility side", "0", 0, 2, &FUT_LADO, AMBOS),
    verif("Late move pruning", "true", &USA_LMP),
    numero("LMP depth", "3", 1, 6, &LMP_PROF, AMBOS),
    numero("LMP side", "0", 0, 2, &LMP_LADO, AMBOS),
    verif("Reverse futility", "true", &USA_RFP),
    numero("RFP depth", "5", 1, 10, &RFP_PROF, AMBOS),
    numero("RFP margin", "100", 20, 500, &RFP_MARGEM, AMBOS),
    numero("RFP side", "0", 0, 2, &RFP_LADO, AMBOS),
    verif("Aspiration windows", "true", &USA_ASP),
    numero("Aspiration window", "50", 10, 500, &ASP_JANELA, AMBOS),
    numero("Aspiration depth", "5", 2, 20, &ASP_PROF, AMBOS),
    verif("SEE", "true", &USA_SEE),
    numero("SEE side", "0", 0, 2, &SEE_LADO, AMBOS),
    verif("SEE ordering", "true", &SEE_ORDEM),
    verif("Countermove", "true", &USA_CM),
    verif("Singular extensions", "true", &USA_SE),
    numero("SE depth", "8", 4, 20, &SE_PROF, AMBOS),
    numero("SE margin", "3", 1, 20, &SE_MARGEM, AMBOS),
    verif("PVS", "true", &USA_PVS),
    com_int(lista("Evaluation", "kelto", modo_aval, "kelto", "quarn", "simple"), &AVAL_MODO),
    com_bool(lista("Leaf quiescence", "quarn", qs_quarn, "quarn", "classic"), &QS_QUARN),
    com_efeito(com_char(lista("Personality", "custom", letra_personalidade, "custom",
                              "hyper-romantic", "romantic", "dynamic", "positional"),
                        &PERSONALIDADE),
               estilo),
    com_efeito(numero("Aggressiveness", "1", 0, 9, &EST_AGRES, LIVRE), estilo),
    com_efeito(numero("Attack to King proximity", "1", 0, 9, &EST_PRX, LIVRE), estilo),
    com_efeito(numero("Mobility", "5", 0, 9, &EST_MOB, LIVRE), estilo),
    com_efeito(numero("Positional relevance", "5", 0, 9, &EST_PM, LIVRE), estilo),
    com_efeito(numero("Material quociente", "5", 0, 9, &EST_MQ, LIVRE), estilo),
    numero("Castle value", "3", 0, 9, &roque_v, LIVRE),
    invertida(verif("Mop-up", "true", &SEM_MOPUP)),
    verif("UCI_Chess960", "false", &CHESS960),
};

std::string linha_opcao(const Opcao& o) {
    std::string l = std::string("option name ") + o.nome + " type " + nome_tipo(o.tipo);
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
    for (const Opcao& o : OPCOES) escreve_linha(linha_opcao(o));
}

const Opcao* procura_opcao(const std::string& nome) {
    std::string alvo = nome;
    for (const Alias& a : ALIASES)
        if (nome == a.nome) alvo = a.opcao;
    for (const Opcao& o : OPCOES)
        if (alvo == o.nome) return &o;
    return nullptr;
}

int inteiro_inicial(const std::string& s) {
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

int valor_convertido(const Opcao& o, const std::string& valor) {
    switch (o.tipo) {
        case TipoOpcao::check:
            return o.invertido ? valor == "false" : valor == "true";
        case TipoOpcao::spin: {
            long long v = inteiro_inicial(valor);
            if (o.prende_min && v < o.minimo) v = o.minimo;
            if (o.prende_max && v > o.maximo) v = o.maximo;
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

int valor_atual(const Opcao& o) {
    if (o.g_bool) return *o.g_bool;
    if (o.g_int) return *o.g_int;
    if (o.g_char) return *o.g_char;
    return 0;
}

void aplica_opcao(const Opcao& o, const std::string& valor) {
    const int v = valor_convertido(o, valor);
    if (o.g_bool) *o.g_bool = v != 0;
    if (o.g_int) *o.g_int = v;
    if (o.g_char) *o.g_char = char(v);
    if (o.efeito) o.efeito(valor);
}

namespace {

// True when some option name is `nome` or continues it with further words.
bool inicio_de_nome(const std::string& nome) {
    for (const Opcao& o : OPCOES) {
        const std::string n = o.nome;
        if (n == nome || n.rfind(nome + " ", 0) == 0) return true;
    }
    return false;
}

}  // namespace

void trata_setoption(std::istringstream& args) {
    std::string palavra, nome, valor;
    args >> palavra;  // meant to be "name"; any word is taken
    while (args >> palavra) {
        // "value" ends the name, except inside a name that holds the word ("Castle value").
        if (palavra == "value" && !(!nome.empty() && inicio_de_nome(nome + " value"))) break;
        if (!nome.empty()) nome += ' ';
        nome += palavra;
    }
    args >> valor;
    const Opcao* o = procura_opcao(nome);
    if (!o) return;
    if (o->tipo == TipoOpcao::string) {
        // A file path may hold spaces: the rest of the line belongs to the value.
        std::string resto;
        std::getline(args, resto);
        valor += resto;
    }
    aplica_opcao(*o, valor);
}
