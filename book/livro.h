#pragma once
// Opening book: text format, sources and weighted move choice.
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>
#include "board/posicao.h"

struct OpcaoLivro {
    std::string lance;
    std::int32_t peso;
    bool operator==(const OpcaoLivro&) const = default;
};
// Key: the game's moves from the start position, single-spaced ("" = start position).
using TabelaLivro = std::map<std::string, std::vector<OpcaoLivro>>;

extern TabelaLivro livro_tab;
extern bool livro_iniciado;
extern u64 livro_sorte;
extern bool OWN_BOOK;

// The built-in book text (book/livro_interno.txt, embedded at build time).
extern const std::string LIVRO_INTERNO;

std::string livro_limpa(const std::string& s);
int livro_le(std::istream& in, TabelaLivro& t);
std::string livro_pasta_exe();
void livro_carrega_interno();
bool livro_carrega_ficheiro(const std::string& caminho);
void livro_opcao(const std::string& valor);
// Index of the option drawn by weight from a non-empty list; advances livro_sorte.
std::size_t livro_sorteia(const std::vector<OpcaoLivro>& opcoes);
// What the go line asked for that keeps the book out: "infinite", "ponder" or a depth.
struct PedidoGo {
    bool infinito = false;
    bool ponder = false;
    int prof = 0;  // the depth limit ("depth"); 0 or less for none
    bool analise = false;  // "searchmoves" or "mate": a question about the position, not a move to play
};

// True when a legal book move applies to the current game (board/jogo) and to this go
// line; the go command then plays it.
bool livro_sonda(const Posicao& pos, const PedidoGo& pedido, Lance& lance);
