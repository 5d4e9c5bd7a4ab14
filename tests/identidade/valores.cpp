/*
 * Computes evaluation values for positions and their children under a list of option settings, and
 * writes and reads them as a text table. calcula_valores parses the cases once; then for each
 * setting it restores the defaults, applies the options through the UCI handler and lets
 * valores_de append the values selected by the setting's mask. The options and the root analysis
 * live in globals of the engine, so settings and cases run strictly one after another and the root
 * state is rebuilt for each case.
 */
#include "valores.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>
#include "bench/comum/posicoes_eval.h"
#include "board/fen.h"
#include "board/lances.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/kelto.h"
#include "eval/shashin.h"
#include "quarn/quarn.h"
#include "uci/comandos.h"
#include "uci/opcoes.h"

namespace {

// What a setting records.
enum : unsigned {
    KELTO = 1,         // avalia_kelto of the position and of its child
    RAIZ = 2,          // the combined value and style coordinate of the root analysis
    FATORES = 4,       // the five root factors
    NIVEL1 = 8,        // the level-1 bonus of the child move
    MEDIDAS = 16,      // avalia_kelto with a measures record, and the record, position and child
    COM_REGISTO = 32,  // avalia_kelto with a record, the score only
    QUARN = 64,        // avalia_quarn of the position and of its child, full window
    JANELAS = 128,     // avalia_quarn with narrow windows (the early exit on material)
    SIMPLES = 256,     // avalia and the legal move counts of the root analysis
};

// valores is an OR of the flags above. Options a setting leaves out are at their defaults, because
// repoe_padroes runs before each one.
struct Ajuste {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> opcoes;  // UCI option name, value
    unsigned valores;
};

// Each setting switches one family of code paths away from the default.
const std::vector<Ajuste>& ajustes() {
    // The order of this list fixes the column order of the golden file, and the setting's name is
    // the prefix of its columns, as in padrao.kelto, so moving or renaming an entry changes the
    // header.
    static const std::vector<Ajuste> a = {
        {"padrao", {}, KELTO | RAIZ | FATORES | NIVEL1 | MEDIDAS | QUARN | JANELAS | SIMPLES},
        {"sem_shashin", {{"Shashin", "false"}}, KELTO | RAIZ | COM_REGISTO},
        {"sem_log", {{"Log evaluation", "false"}}, KELTO},
        {"inteiro", {{"Shashin", "false"}, {"Log evaluation", "false"}}, KELTO | COM_REGISTO},
        {"ratio",
         {{"Log formula", "ratio"}, {"Ratio weight", "80"}, {"Log curvature", "160"}, {"Normal mobility weight", "120"}},
         KELTO | RAIZ | NIVEL1},
        {"termos",
         {{"Safe mobility pins and checks", "false"},
          {"Connected pawns", "false"},
          {"Outposts", "false"},
          {"Rook on seventh", "false"},
          {"Queen rook connection", "false"},
          {"Bishop pair rule", "false"},
          {"Pawn islands", "false"},
          {"Doubled rooks", "false"},
          {"Shashin old king safety", "false"}},
         KELTO},
        // Without measuring nothing computes pins: the switch of legal mobility alone decides.
        {"termos_inteiro",
         {{"Safe mobility pins and checks", "false"},
          {"Bishop pair rule", "false"},
          {"Shashin", "false"},
          {"Log evaluation", "false"}},
         KELTO},
        {"sem_mob_segura", {{"Safe mobility", "false"}}, KELTO},
        {"sh_pesos",
         {{"Shashin mobility weight", "85"},
          {"Shashin king safety weight", "20"},
          {"Shashin style ratio", "40"},
          {"Shashin safe mobility", "false"},
          {"Shashin S 3 params", "true"},
          {"Shashin level 1 weight", "7"},
          {"Shashin level 1 style ratio", "150"}},
         KELTO | RAIZ | NIVEL1},
        {"sem_estilo", {{"Shashin style ratio", "0"}}, KELTO},
        {"mob_lances", {{"Shashin", "false"}, {"Moves mobility", "40"}}, KELTO},
        {"mob_lances_ratio",
         {{"Shashin", "false"}, {"Moves mobility", "70"}, {"Log formula", "ratio"}, {"Log evaluation", "false"}},
         KELTO},
        {"hiper", {{"Personality", "hyper-romantic"}}, KELTO | QUARN | JANELAS},
        {"romantico", {{"Personality", "romantic"}}, QUARN},
        {"posicional", {{"Personality", "positional"}}, KELTO | QUARN},
        {"custom",
         {{"Aggressiveness", "4"},
          {"Attack to King proximity", "6"},
          {"Mobility", "2"},
          {"Positional relevance", "0"},
          {"Material quociente", "8"}},
         KELTO | QUARN},
        {"roque_mopup", {{"Castle value", "9"}, {"Mop-up", "false"}}, QUARN},
    };
    return a;
}

void opcao(const std::string& nome, const std::string& valor) {
    std::istringstream args("name " + nome + " value " + valor);
    trata_setoption(args);
}

// Every option an evaluation can read back at its default.
void repoe_padroes() {
    // "custom" alone keeps the bound of the last personality; a personality first resets it.
    opcao("Personality", "dynamic");
    for (const Opcao& o : OPCOES) {
        // A button has no value to put back, and a null default could not become the std::string
        // that opcao takes.
        if (o.tipo == TipoOpcao::button || !o.padrao) continue;
        const std::string nome = o.nome;
        if (nome == "Hash" || nome == "Book file") continue;
        opcao(nome, o.padrao);
    }
}

// Eight hex digits of the bit pattern compare exactly where decimals would round: 1.0f gives
// 3f800000, and 0.0f and -0.0f come out different.
std::string hex(float x) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", (unsigned)std::bit_cast<std::uint32_t>(x));
    return b;
}

struct Legal {
    unsigned lance;
    std::string texto;
};

std::vector<Legal> legais(const Posicao& pos) {
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    std::vector<Legal> r;
    Posicao filho;
    for (int i = 0; i < lista.n; i++) {
        // The generator also returns moves that leave the mover's king attacked; that shows only
        // on the child, so each move is made before it is tested.
        executa_lance(pos, filho, lista.lances[i]);
        if (lance_legal(filho)) r.push_back({lista.lances[i], lance_txt(pos, lista.lances[i])});
    }
    return r;
}

Posicao le(const std::string& fen) {
    // Zeroed first, so a field the parser does not write has a fixed value instead of stack
    // contents.
    Posicao p{};
    le_fen(p, fen);
    return p;
}

// The child reached by the move text; the position itself for "-" or an unknown move.
Posicao filho_de(const Posicao& pos, const std::string& lance) {
    for (const Legal& l : legais(pos))
        if (l.texto == lance) {
            Posicao f;
            executa_lance(pos, f, l.lance);
            return f;
        }
    return pos;
}

// Appends the values of one case; the names are taken from the first case.
struct Linha {
    TabelaValores& t;
    std::size_t i;
    std::string prefixo;
    void poe(const std::string& nome, const std::string& valor) {
        // Row 0 alone names the columns, so each later case has to append the same values in the
        // same order for the columns to line up.
        if (i == 0) t.colunas.push_back(prefixo + "." + nome);
        t.linhas[i].push_back(valor);
    }
    void inteiro(const std::string& nome, int v) { poe(nome, std::to_string(v)); }
    void real(const std::string& nome, float v) { poe(nome, hex(v)); }
    void medidas(const std::string& nome, const MedidasSH& m) {
        const char* const lado[2] = {".b", ".p"};
        for (int c = 0; c < 2; c++) {
            real(nome + ".mobilidade" + lado[c], m.mobilidade[c]);
            real(nome + ".seguranca_rei" + lado[c], m.seguranca_rei[c]);
            real(nome + ".material_banda" + lado[c], m.material_banda[c]);
            real(nome + ".ataque" + lado[c], m.ataque[c]);
            real(nome + ".defesa" + lado[c], m.defesa[c]);
            real(nome + ".espaco" + lado[c], m.espaco[c]);
        }
    }
};

void valores_de(Linha& l, unsigned que, const Posicao& p, const Posicao& f) {
    // As at the start of a search from p.
    contexto_raiz(p);
    // The child is scored under the root state of p too; the SH_ values read below are what this
    // analysis left, so both calls come before the first value.
    shashin_raiz(p);
    if (que & SIMPLES) {
        l.inteiro("avalia", avalia(p));
        l.inteiro("avalia.filho", avalia(f));
        l.inteiro("sh_lances.b", sh_lances(p, 0));
        l.inteiro("sh_lances.p", sh_lances(p, 1));
    }
    if (que & RAIZ) {
        l.real("SH_LNS", SH_LNS);
        l.real("SH_S", SH_S);
    }
    if (que & FATORES)
        for (int k = 0; k < 5; k++) l.real("SH_F" + std::to_string(k), SH_F[k]);
    if (que & KELTO) {
        l.inteiro("kelto", avalia_kelto(p));
        l.inteiro("kelto.filho", avalia_kelto(f));
    }
    if (que & NIVEL1) l.inteiro("nivel1", sh_nivel1(p, f));
    if (que & MEDIDAS) {
        // Value-initialised, so a measure left unwritten is recorded as zero rather than as a
        // random pattern.
        MedidasSH m{};
        l.inteiro("kelto.registo", avalia_kelto(p, &m));
        l.medidas("medidas", m);
        MedidasSH mf{};
        l.inteiro("kelto.registo.filho", avalia_kelto(f, &mf));
        l.medidas("medidas.filho", mf);
    }
    if (que & COM_REGISTO) {
        // Uses the column name kelto.registo as MEDIDAS does; no setting in ajustes asks for both,
        // which keeps names unique under a prefix.
        MedidasSH m{};
        l.inteiro("kelto.registo", avalia_kelto(p, &m));
    }
    if (que & QUARN) {
        l.inteiro("quarn", avalia_quarn(p, -32000, 32000));
        l.inteiro("quarn.filho", avalia_quarn(f, -32000, 32000));
        // Castled in the tree: the search marks it in the position for the castling term.
        Posicao rocou = p;
        // Unequal marks are needed: equal ones would cancel in the castling term and the column
        // would show nothing new.
        rocou.rocou[0] = 8;
        rocou.rocou[1] = 3;
        l.inteiro("quarn.rocou", avalia_quarn(rocou, -32000, 32000));
    }
    if (que & JANELAS) {
        l.inteiro("quarn.janela", avalia_quarn(p, -40, 40));
        l.inteiro("quarn.janela.filho", avalia_quarn(f, 200, 260));
    }
}

}  // namespace

void prepara_valores() {
    // A function-local static runs its initialiser on the first call and not again, so
    // escolhe_lance and calcula_valores can both call this, in either order.
    static const bool feito = [] {
        Posicao p;
        inicia_motor(p);
        return true;
    }();
    (void)feito;
}

std::vector<std::string> posicoes_identidade(const std::string& ficheiro) {
    std::vector<std::string> r(bancada::FENS_EVAL, bancada::FENS_EVAL + bancada::N_FENS_EVAL);
    // If the file cannot be opened the loop reads nothing and the benchmark positions are returned
    // alone.
    std::ifstream in(ficheiro);
    std::string linha;
    while (std::getline(in, linha)) {
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' ')) linha.pop_back();
        if (!linha.empty() && linha[0] != '#') r.push_back(linha);
    }
    return r;
}

std::string escolhe_lance(const std::string& fen) {
    prepara_valores();
    const Posicao p = le(fen);
    std::vector<Legal> l = legais(p);
    if (l.empty()) return "-";
    // Sorting by text frees the choice from the generator's order. The key of the position then
    // picks an index: a remainder of 7 over 20 moves takes the eighth in text order.
    std::sort(l.begin(), l.end(), [](const Legal& a, const Legal& b) { return a.texto < b.texto; });
    return l[p.chave() % l.size()].texto;
}

TabelaValores calcula_valores(const std::vector<CasoValores>& casos) {
    prepara_valores();
    std::vector<Posicao> ps, fs;
    for (const CasoValores& c : casos) {
        ps.push_back(le(c.fen));
        fs.push_back(filho_de(ps.back(), c.lance));
    }
    TabelaValores t;
    // Linha indexes its row directly, so all rows must be there before the first value.
    t.linhas.resize(casos.size());
    for (const Ajuste& a : ajustes()) {
        // Without this reset the options of one setting would carry over into the next.
        repoe_padroes();
        for (const auto& [nome, valor] : a.opcoes) opcao(nome, valor);
        for (std::size_t i = 0; i < casos.size(); i++) {
            Linha l{t, i, a.nome};
            valores_de(l, a.valores, ps[i], fs[i]);
        }
    }
    repoe_padroes();
    return t;
}

// Values are split by spaces and fields by '|', so no column name, value or move may contain
// either; the FEN may have spaces. t needs one row for each case.
void escreve_valores(std::ostream& out, const std::vector<CasoValores>& casos, const TabelaValores& t) {
    out << "colunas|";
    for (std::size_t k = 0; k < t.colunas.size(); k++) out << (k ? " " : "") << t.colunas[k];
    out << '\n';
    for (std::size_t i = 0; i < casos.size(); i++) {
        out << casos[i].fen << '|' << casos[i].lance << '|';
        for (std::size_t k = 0; k < t.linhas[i].size(); k++) out << (k ? " " : "") << t.linhas[i][k];
        out << '\n';
    }
}

// Replaces the columns but appends to casos and t.linhas, so pass both empty. On a malformed line
// it returns false with the earlier rows already stored.
bool le_valores(std::istream& in, std::vector<CasoValores>& casos, TabelaValores& t) {
    auto palavras = [](const std::string& s) {
        std::vector<std::string> r;
        std::istringstream ss(s);
        std::string w;
        while (ss >> w) r.push_back(w);
        return r;
    };
    std::string linha;
    if (!std::getline(in, linha) || linha.rfind("colunas|", 0) != 0) return false;
    t.colunas = palavras(linha.substr(8));
    while (std::getline(in, linha)) {
        if (linha.empty()) continue;
        const std::size_t a = linha.find('|');
        // The second search runs only if the first found a bar; otherwise npos passes through, and
        // one test covers both.
        const std::size_t b = a == std::string::npos ? a : linha.find('|', a + 1);
        if (b == std::string::npos) return false;
        casos.push_back({linha.substr(0, a), linha.substr(a + 1, b - a - 1)});
        t.linhas.push_back(palavras(linha.substr(b + 1)));
    }
    return true;
}
