// Fuzz target: the book parser, then the book probe on the position of every line whose key
// is a legal game from the start position, as the go command would probe it.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/posicao.h"
#include "book/livro.h"
#include "uci/comandos.h"

namespace {

constexpr int CHAVES_MAX = 64;  // keys probed per input
constexpr int SORTEIOS = 4;     // draws per key

void exige(bool condicao) {
    if (!condicao) std::abort();
}

bool sem_branco(const std::string& s) {
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// The position after the key's moves from the start, as "position startpos moves" sets it;
// false when some move is not legal there.
bool joga_chave(const std::string& chave, Posicao& pos) {
    le_fen(pos, FEN_INICIAL);
    std::istringstream in(chave);
    std::string w;
    Posicao temp;
    while (in >> w) {
        unsigned lance = 0;
        if (!texto_para_lance(pos, w, lance)) return false;
        executa_lance(pos, temp, lance);
        pos = temp;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Posicao p;
    inicia_motor(p);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(dados), tamanho));
    TabelaLivro tabela;
    const int aceites = livro_le(in, tabela);

    // What the parser promises about the table it builds.
    long long contadas = 0;
    for (const auto& [chave, opcoes] : tabela) {
        exige(livro_limpa(chave) == chave);
        exige(!opcoes.empty());
        for (const OpcaoLivro& o : opcoes) {
            exige(!o.lance.empty() && sem_branco(o.lance));
            exige(o.peso >= 1);
        }
        contadas += static_cast<long long>(opcoes.size());
    }
    exige(contadas == aceites);

    livro_tab = std::move(tabela);
    livro_iniciado = true;
    livro_sorte = 0x5EED;
    OWN_BOOK = true;
    jogo_desde_inicio = true;

    int provadas = 0;
    for (const auto& [chave, opcoes] : livro_tab) {
        if (provadas++ == CHAVES_MAX) break;
        Posicao pos;
        if (!joga_chave(chave, pos)) continue;
        lances_jogo = chave;
        for (int i = 0; i < SORTEIOS; i++) {
            Lance lance = 0;
            if (!livro_sonda(pos, PedidoGo{}, lance)) continue;
            // A book move is a legal move of the position.
            Posicao filho;
            executa_lance(pos, filho, lance);
            exige(lance_legal(filho));
            unsigned lido = 0;
            exige(texto_para_lance(pos, lance_txt(pos, lance), lido));
        }
    }
    livro_tab.clear();
    return 0;
}
