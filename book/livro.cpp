/*
 * Turns book text into a table from move sequences to weighted replies, and draws a reply for the
 * current game. A load fills a fresh table and then replaces livro_tab with it. livro_iniciado
 * records that a source has been settled, so livro_sonda loads the default one only if livro_opcao
 * has not run before it. Loading and probing both pass their move sequences through livro_limpa,
 * so that the keys match.
 */
#include "book/livro.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>

#include "board/fen.h"
#include "board/jogo.h"
#include "platform/plataforma.h"

extern const char LIVRO_INTERNO_DADOS[];
extern const std::size_t LIVRO_INTERNO_TAMANHO;

const std::string LIVRO_INTERNO(LIVRO_INTERNO_DADOS, LIVRO_INTERNO_TAMANHO);

TabelaLivro livro_tab;
bool livro_iniciado = false;
u64 livro_sorte = 0;

namespace {

bool branco(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A signed decimal number at the start of the token; trailing characters are ignored,
// as a stream would. Anything unreadable or outside 32 bits counts as weight 1.
std::int32_t le_peso(const std::string& t) {
    const char* p = t.data();
    const char* fim = p + t.size();
    // from_chars takes a minus but no plus, so the plus is skipped by hand; a second sign is
    // refused here, or "+-5" would read as -5.
    if (p != fim && *p == '+') {
        ++p;
        if (p != fim && (*p == '-' || *p == '+')) return 1;
    }
    std::int32_t v = 1;
    auto r = std::from_chars(p, fim, v);
    if (r.ec != std::errc()) return 1;
    return v;
}

}  // namespace

// Drops whitespace at both ends and turns each inner run into one space: "  e2e4   e7e5 " gives
// "e2e4 e7e5".
std::string livro_limpa(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        while (i < n && branco(s[i])) ++i;
        if (i >= n) break;
        if (!r.empty()) r += ' ';
        while (i < n && !branco(s[i])) r += s[i++];
    }
    return r;
}

int livro_le(std::istream& in, TabelaLivro& t) {
    int aceites = 0;
    std::string linha;
    while (std::getline(in, linha)) {
        std::size_t cardinal = linha.find('#');
        // Cut before the arrow is sought, so an entry behind a # is skipped whole.
        if (cardinal != std::string::npos) linha.resize(cardinal);
        std::size_t seta = linha.find("->");
        if (seta == std::string::npos) continue;
        std::string chave = livro_limpa(linha.substr(0, seta));
        std::string resto = linha.substr(seta + 2);
        std::size_t ini = 0;
        while (ini <= resto.size()) {
            std::size_t barra = resto.find('|', ini);
            if (barra == std::string::npos) barra = resto.size();
            std::istringstream seg(resto.substr(ini, barra - ini));
            std::string lance, peso_txt;
            if (seg >> lance) {
                std::int32_t peso = (seg >> peso_txt) ? le_peso(peso_txt) : 1;
                // Dropping weights below 1 keeps the total in livro_sorteia above zero. A key seen
                // again adds to its earlier options.
                if (peso >= 1) {
                    t[chave].push_back({lance, peso});
                    ++aceites;
                }
            }
            ini = barra + 1;
        }
    }
    return aceites;
}

std::string livro_pasta_exe() { return pasta_exe(); }

void livro_carrega_interno() {
    std::istringstream in(LIVRO_INTERNO);
    TabelaLivro nova;
    livro_le(in, nova);
    livro_tab = std::move(nova);
}

bool livro_carrega_ficheiro(const std::string& caminho) {
    std::ifstream f(caminho);
    if (!f.is_open()) return false;
    TabelaLivro nova;
    int n = livro_le(f, nova);
    // A source without a single accepted option counts as a failure and leaves the current table
    // as it was.
    if (n < 1) return false;
    livro_tab = std::move(nova);
    return true;
}

void livro_opcao(const std::string& valor) {
    std::string v = livro_limpa(valor);
    // Otherwise the path is tried as given, then behind the program's folder, and the built-in
    // book is the last resort.
    if (v.empty() || v == "<internal>") {
        livro_carrega_interno();
    } else if (!livro_carrega_ficheiro(v) && !livro_carrega_ficheiro(livro_pasta_exe() + v)) {
        livro_carrega_interno();
    }
    livro_iniciado = true;
}

std::size_t livro_sorteia(const std::vector<OpcaoLivro>& opcoes) {
    // Zero means not yet seeded; a nonzero value set beforehand makes the draws repeatable.
    if (livro_sorte == 0) {
        int local = 0;
        u64 segundos = static_cast<u64>(std::time(nullptr));
        u64 relogio = static_cast<std::uint32_t>(std::clock());
        livro_sorte = (segundos * 1000003ULL) ^ (relogio << 32) ^
                      static_cast<u64>(reinterpret_cast<std::uintptr_t>(&local));
    }
    // SplitMix64 step.
    livro_sorte += 0x9E3779B97F4A7C15ULL;
    u64 z = livro_sorte;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);

    u64 total = 0;
    for (const auto& o : opcoes) total += static_cast<u64>(o.peso);
    // With weights 3 and 1 the total is 4: r from 0 to 2 picks index 0, while r = 3 drops to 0 and
    // picks index 1. An empty list would divide by zero here.
    u64 r = (z >> 11) % total;
    for (std::size_t i = 0; i < opcoes.size(); ++i) {
        u64 p = static_cast<u64>(opcoes[i].peso);
        if (p > r) return i;
        r -= p;
    }
    return opcoes.size() - 1;  // unreachable while every weight is at least 1
}

bool livro_sonda(const Posicao& pos, const PedidoGo& pedido, Lance& lance) {
    if (!OWN_BOOK || !jogo_desde_inicio || pedido.infinito || pedido.ponder || pedido.prof > 0 || pedido.analise)
        return false;

    if (!livro_iniciado) {
        std::string d = livro_pasta_exe();
        if (d.empty() || !livro_carrega_ficheiro(d + "kelto_livro.txt")) livro_carrega_interno();
        // Set after the fallback too, so a missing file is not looked for again at each probe.
        livro_iniciado = true;
    }

    auto it = livro_tab.find(livro_limpa(lances_jogo));
    if (it == livro_tab.end() || it->second.empty()) return false;

    const std::string& texto = it->second[livro_sorteia(it->second)].lance;
    unsigned l = 0;
    // The caller's lance is written only after the text converts, so a failed probe leaves it
    // unchanged.
    if (texto.empty() || !texto_para_lance(pos, texto, l)) return false;
    lance = l;
    return true;
}
