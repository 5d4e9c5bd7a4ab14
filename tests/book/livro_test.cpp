/*
 * Tests the opening book at three levels: parsing text into a table, choosing a move from that
 * table, and the whole engine run as a separate process. A book key is the game's moves from the
 * start position joined by single spaces, and it maps to weighted move texts. The loading and
 * probing tests share global state (table, started flag, random state, game moves), which the
 * Livro fixture resets around every test. The built-in text is also checked as data: its layout,
 * its stated figures, and the legality of each key and option. The program tests tell a book move
 * from a search by the lines printed before bestmove.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "book/livro.h"
#include "inicio.h"
#include "motor.h"
#include "uci/comandos.h"

namespace fs = std::filesystem;

namespace {

using Opcoes = std::vector<std::pair<std::string, int>>;

// Turns the entries into plain pairs that can be compared with a literal list. An absent key gives
// an empty list, and find is used because operator[] would insert the key and is not available on
// a const table.
Opcoes opcoes_de(const TabelaLivro& t, const std::string& chave) {
    Opcoes r;
    auto it = t.find(chave);
    if (it == t.end()) return r;
    for (const auto& o : it->second) r.push_back({o.lance, o.peso});
    return r;
}

// When given, n receives the parser's count of accepted options, which may be larger than the
// number of keys.
TabelaLivro le_texto(const std::string& texto, int* n = nullptr) {
    std::istringstream in(texto);
    TabelaLivro t;
    int c = livro_le(in, t);
    if (n) *n = c;
    return t;
}

TabelaLivro tabela_interna() { return le_texto(LIVRO_INTERNO); }

// Replays a key from the start position; false at the first move that is not legal.
bool joga(const std::string& chave, Posicao& pos) {
    garante_inicio();
    if (!le_fen(pos, FEN_INICIAL)) return false;
    std::istringstream ss(chave);
    std::string w;
    while (ss >> w) {
        unsigned l = 0;
        // Each move text is read against the position reached so far, so the same text can be
        // legal at one point of a key and illegal at another. An empty key never enters the loop
        // and leaves the start position.
        if (!texto_para_lance(pos, w, l)) return false;
        Posicao q;
        executa_lance(pos, q, l);
        pos = q;
    }
    return true;
}

// A private directory, removed at the end of the test.
struct PastaTemp {
    fs::path p;
    explicit PastaTemp(const std::string& nome) {
        // The process id keeps test processes running at the same time out of each other's
        // directories; leftovers under the same name are removed before the directory is created.
        p = fs::temp_directory_path() / (nome + "_" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
    }
    ~PastaTemp() {
        // The error_code form of remove_all reports a failed removal without a filesystem
        // exception, which must not leave a destructor.
        std::error_code ec;
        fs::remove_all(p, ec);
    }
};

void escreve(const fs::path& f, const std::string& texto) {
    // Binary mode writes the line ends exactly as given. The stream closes on return, so the text
    // is on file before a test loads it.
    std::ofstream o(f, std::ios::binary);
    o << texto;
}

// Every test starts and ends with the book as the program starts and a go line with a clock.
class Livro : public ::testing::Test {
protected:
    // Static so that the captureless lambdas in ProbeConditions can change it without a fixture
    // object.
    static inline PedidoGo pedido;
    void SetUp() override { repoe(); }
    void TearDown() override { repoe(); }
    static void repoe() {
        livro_tab.clear();
        livro_iniciado = false;
        // Zero marks the generator as not yet seeded. A test that needs a repeatable draw sets its
        // own non-zero value after this reset.
        livro_sorte = 0;
        OWN_BOOK = true;
        pedido = PedidoGo{};
        jogo_desde_inicio = true;
        lances_jogo.clear();
    }
    // Sets up the game as the position command would, from the start position.
    static Posicao jogo(const std::string& lances) {
        Posicao p;
        EXPECT_TRUE(joga(lances, p)) << lances;
        // The probe looks up this text, not the position, so both must describe the same game.
        lances_jogo = lances;
        jogo_desde_inicio = true;
        return p;
    }
    static void usa_tabela(const std::string& texto) {
        livro_tab = le_texto(texto);
        // Without this flag the first probe would run the lazy start and replace the table just
        // set.
        livro_iniciado = true;
    }
};

TEST(LivroLimpa, NormalisesWhitespace) {
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n\v\f", ""},
        {"e2e4", "e2e4"},
        {"  e2e4   e7e5 ", "e2e4 e7e5"},
        {"e2e4\te7e5\r", "e2e4 e7e5"},
        {"a\n\nb", "a b"},
        {"/dir com  espacos/x.txt ", "/dir com espacos/x.txt"},
    };
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(livro_limpa(entrada), saida) << '"' << entrada << '"';
}

TEST(LivroLe, FormatEdgeCases) {
    struct Caso {
        const char* nome;
        const char* texto;
        // Counts options, not lines: "-> e2e4 | d2d4 3" is one line and gives 2.
        int aceites;
        std::vector<std::pair<std::string, Opcoes>> esperado;  // every key of the table
    };
    // Two weight rules are easy to confuse: a weight that cannot be read as an int counts as 1,
    // while one that reads as zero or less drops the option. A key whose options are all dropped
    // must not appear in the table at all.
    const Caso casos[] = {
        {"messy key and no space after the arrow", "  e2e4   e7e5->g1f3\n", 1, {{"e2e4 e7e5", {{"g1f3", 1}}}}},
        {"tidy line with weight 1", "e2e4 e7e5 -> g1f3 1\n", 1, {{"e2e4 e7e5", {{"g1f3", 1}}}}},
        {"start position", "-> e2e4 | d2d4 3\n", 2, {{"", {{"e2e4", 1}, {"d2d4", 3}}}}},
        {"start position, spaces before the arrow", "   \t -> e2e4\n", 1, {{"", {{"e2e4", 1}}}}},
        {"weight 0 dropped, no key", "e2e4 -> e7e5 0\n", 0, {}},
        {"negative weight dropped", "e2e4 -> e7e5 -4 | c7c5 2\n", 1, {{"e2e4", {{"c7c5", 2}}}}},
        {"letter weight reads as 1", "e2e4 -> e7e5 x\n", 1, {{"e2e4", {{"e7e5", 1}}}}},
        {"only the first number counts", "e2e4 -> e7e5 5 7\n", 1, {{"e2e4", {{"e7e5", 5}}}}},
        {"weight beyond 32 bits reads as 1", "e2e4 -> e7e5 99999999999\n", 1, {{"e2e4", {{"e7e5", 1}}}}},
        {"plus sign", "e2e4 -> e7e5 +4\n", 1, {{"e2e4", {{"e7e5", 4}}}}},
        {"empty segment", "e2e4 -> e7e5 || c7c5\n", 2, {{"e2e4", {{"e7e5", 1}, {"c7c5", 1}}}}},
        {"trailing bar", "e2e4 -> e7e5 2 |\n", 1, {{"e2e4", {{"e7e5", 2}}}}},
        {"no arrow", "e2e4 e7e5 g1f3\n", 0, {}},
        {"options after the comment sign", "e2e4 -> # e7e5 3\n", 0, {}},
        {"arrow inside a comment", "e2e4 e7e5 # -> g1f3\n", 0, {}},
        {"comment after the options", "e2e4 -> c7c5 9 # e7e5\n", 1, {{"e2e4", {{"c7c5", 9}}}}},
        {"only the first arrow", "e2e4 -> e7e5 -> x\n", 1, {{"e2e4", {{"e7e5", 1}}}}},
        {"key on two lines, in line order", "d2d4 -> c7c5\nd2d4 -> d7d5\n", 2,
         {{"d2d4", {{"c7c5", 1}, {"d7d5", 1}}}}},
        {"same move twice counts twice", "d2d4 -> d7d5 | d7d5 2\n", 2, {{"d2d4", {{"d7d5", 1}, {"d7d5", 2}}}}},
        {"move text kept as written", "e2e4 -> zz9 4\n", 1, {{"e2e4", {{"zz9", 4}}}}},
        {"carriage return is whitespace", "e2e4 -> e7e5 7\r\n", 1, {{"e2e4", {{"e7e5", 7}}}}},
        {"last line without a line feed", "e2e4 -> e7e5", 1, {{"e2e4", {{"e7e5", 1}}}}},
        {"blank lines and headings", "\n# BRANCAS\nAbertura\n\n", 0, {}},
    };
    for (const auto& c : casos) {
        // Starts at a value no case expects, so a count that was never written shows up as a
        // failure.
        int n = -1;
        TabelaLivro t = le_texto(c.texto, &n);
        EXPECT_EQ(n, c.aceites) << c.nome;
        // The size check catches keys that should not exist; the loop after it only looks at the
        // expected ones.
        EXPECT_EQ(t.size(), c.esperado.size()) << c.nome;
        for (const auto& [chave, ops] : c.esperado) EXPECT_EQ(opcoes_de(t, chave), ops) << c.nome;
    }
}

TEST(LivroLe, AppendsToATableThatHoldsEntries) {
    TabelaLivro t;
    std::istringstream a("e2e4 -> e7e5 2\n"), b("e2e4 -> c7c5 3\nd2d4 -> d7d5\n");
    EXPECT_EQ(livro_le(a, t), 1);
    // The return value covers this call alone, 2 and not 3, although the table now holds entries
    // from both streams. Options for a key already present go after the older ones.
    EXPECT_EQ(livro_le(b, t), 2);
    EXPECT_EQ(opcoes_de(t, "e2e4"), (Opcoes{{"e7e5", 2}, {"c7c5", 3}}));
    EXPECT_EQ(opcoes_de(t, "d2d4"), (Opcoes{{"d7d5", 1}}));
}

// ---------------------------------------------------------------- the built-in book

TEST(LivroInterno, EmbeddedTextIsTheSourceFile) {
    // Read in binary so that the comparison with the embedded text is byte for byte, line ends
    // included.
    std::ifstream f(std::string(KELTO_SOURCE_DIR) + "/book/livro_interno.txt", std::ios::binary);
    ASSERT_TRUE(f.is_open());
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(LIVRO_INTERNO, ss.str());
}

TEST(LivroInterno, LayoutAndFiguresOfTheHeader) {
    std::istringstream in(LIVRO_INTERNO);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    ASSERT_GE(linhas.size(), 11u);
    // rfind with position 0 can only match at the start, so this tests for a leading '#'.
    for (int i = 0; i < 10; i++) EXPECT_EQ(linhas[i].rfind("#", 0), 0u) << "header line " << i + 1;
    EXPECT_EQ(linhas[10].find("#"), std::string::npos) << "the header has ten lines";

    // The sections appear in this order.
    std::size_t desde = 0;
    for (const char* titulo : {"BRANCAS", "PRETAS", "contra 1.e4", "contra 1.d4", "contra outras primeiras jogadas",
                               "Linhas secundárias"}) {
        // Each search begins where the previous title was found, so a title that occurs only
        // earlier in the text gives npos and fails.
        std::size_t p = LIVRO_INTERNO.find(titulo, desde);
        ASSERT_NE(p, std::string::npos) << titulo;
        desde = p;
    }

    // The header states the figures; the parser must find exactly those.
    std::smatch m;
    const std::regex re(R"(Este texto: (\d+) chaves, (\d+) opções, a chave mais longa com (\d+) lances)");
    // The match results point into linhas[9], so that string must stay unchanged while m is in
    // use.
    ASSERT_TRUE(std::regex_search(linhas[9], m, re)) << linhas[9];
    int n = 0;
    TabelaLivro t = le_texto(LIVRO_INTERNO, &n);
    EXPECT_EQ(t.size(), std::stoul(m[1]));
    EXPECT_EQ(n, std::stoi(m[2]));
    std::size_t maior = 0;
    // Keys are joined by single spaces, so the number of moves is the spaces plus one: "e2e4 e7e5"
    // has one space and two moves. The empty key needs its own case, or it would count as one
    // move.
    for (const auto& [chave, ops] : t)
        maior = std::max<std::size_t>(maior, chave.empty() ? 0 : std::count(chave.begin(), chave.end(), ' ') + 1);
    EXPECT_EQ(maior, std::stoul(m[3]));
}

TEST(LivroInterno, EveryEntryLineHasItsOwnKeyAndSaneWeights) {
    std::istringstream in(LIVRO_INTERNO);
    std::set<std::string> vistas;
    int entradas = 0, comentadas = 0;
    bool no_bloco = false;
    for (std::string l; std::getline(in, l);) {
        // Stays set once the title is seen, so all later entries are held to the side-line rules.
        if (l.find("Linhas secundárias") != std::string::npos) no_bloco = true;
        const std::size_t cardinal = l.find('#');
        // Without a '#', cardinal is npos and substr returns the whole line.
        const std::string corpo = l.substr(0, cardinal);
        const std::size_t seta = corpo.find("->");
        if (seta == std::string::npos) continue;
        entradas++;
        const std::string chave = livro_limpa(corpo.substr(0, seta));
        // The parser merges repeated keys into one entry without complaint, so a duplicate has to
        // be caught here, line by line.
        EXPECT_TRUE(vistas.insert(chave).second) << "repeated key: " << chave;
        // Parsing the line alone gives a table of exactly one key, or of none if every option was
        // dropped.
        TabelaLivro uma = le_texto(corpo);
        ASSERT_EQ(uma.size(), 1u) << l;
        const auto& ops = uma.begin()->second;
        if (no_bloco) {
            EXPECT_EQ(cardinal, std::string::npos) << "the side lines carry no comments: " << l;
            for (const auto& o : ops) {
                EXPECT_TRUE(o.peso >= 2 && o.peso <= 66 && o.peso % 2 == 0) << l;
            }
        } else {
            comentadas++;
            EXPECT_NE(cardinal, std::string::npos) << "opening name missing: " << l;
            long soma = 0;
            for (const auto& o : ops) soma += o.peso;
            // In the commented part the weights of a choice read as percentages, for example 70
            // and 30.
            if (ops.size() > 1) EXPECT_EQ(soma, 100) << l;
            else {
                // The parser gives weight 1 whether it was written or not, so only the raw text
                // after the two characters of the arrow can show that a lone move has no number.
                std::istringstream seg(corpo.substr(seta + 2));
                int tokens = 0;
                for (std::string w; seg >> w;) tokens++;
                EXPECT_EQ(tokens, 1) << "a single move carries no weight: " << l;
            }
        }
        for (const auto& o : ops) EXPECT_TRUE(o.peso >= 1 && o.peso <= 80) << l;
    }
    EXPECT_EQ(entradas, static_cast<int>(vistas.size()));
    // Both parts must contain entries; otherwise the rules of one branch above would pass without
    // having been applied.
    EXPECT_GT(comentadas, 0);
    EXPECT_GT(entradas, comentadas);
}

TEST(LivroInterno, StartPositionPlaysE4Only) {
    TabelaLivro t = tabela_interna();
    EXPECT_EQ(opcoes_de(t, ""), (Opcoes{{"e2e4", 1}}));
}

// Keys must be real games in the move text the position command receives, and every
// option a legal move after them; the book would otherwise silently never be used.
TEST(LivroInterno, EveryKeyAndOptionIsLegal) {
    TabelaLivro t = tabela_interna();
    // A floor on the size, so that the loop cannot pass by running over an almost empty table.
    ASSERT_GT(t.size(), 1000u);
    int brancas = 0, pretas = 0;
    for (const auto& [chave, ops] : t) {
        Posicao p;
        // Fatal, because after a failed replay p is not the position the options belong to.
        ASSERT_TRUE(joga(chave, p)) << "illegal key: " << chave;
        (p.vez == BRANCAS ? brancas : pretas)++;
        for (const auto& o : ops) {
            unsigned l = 0;
            EXPECT_TRUE(texto_para_lance(p, o.lance, l)) << chave << " -> " << o.lance;
            // The text must be the engine's own notation, not merely accepted by it.
            if (texto_para_lance(p, o.lance, l)) {
                EXPECT_EQ(lance_txt(p, l), o.lance) << chave;
            }
        }
    }
    EXPECT_GT(brancas, 0);
    EXPECT_GT(pretas, 0);
}

// ---------------------------------------------------------------- sources

TEST_F(Livro, OptionLoadsTheBuiltInBook) {
    const TabelaLivro interna = tabela_interna();
    for (const char* valor : {"", "   ", "<internal>", "  <internal>\t", "/no/such/dir/kelto_nenhum.txt",
                              "kelto_livro_que_nao_existe.txt"}) {
        usa_tabela("-> d2d4\n");
        // Undoes the flag that usa_tabela set. With a foreign table and a cleared flag, both
        // checks below can only pass through the work of livro_opcao.
        livro_iniciado = false;
        livro_opcao(valor);
        EXPECT_TRUE(livro_iniciado) << valor;
        EXPECT_TRUE(livro_tab == interna) << '"' << valor << '"';
    }
}

TEST_F(Livro, FileWithoutValidOptionsLeavesThePreviousBook) {
    PastaTemp d("kelto_livro_vazio");
    const fs::path f = d.p / "vazio.txt";
    // None of the three lines gives an option: a comment, a line without an arrow, and a weight of
    // 0.
    escreve(f, "# nada aqui\ne2e4 e7e5\ne2e4 -> e7e5 0\n");
    usa_tabela("-> d2d4 7\n");
    // A failed load must return false and leave the table alone, so the same d2d4 entry is looked
    // for after each of the three failures.
    EXPECT_FALSE(livro_carrega_ficheiro(f.string()));
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"d2d4", 7}}));
    EXPECT_FALSE(livro_carrega_ficheiro((d.p / "nao_existe.txt").string()));
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"d2d4", 7}}));
    EXPECT_FALSE(livro_carrega_ficheiro(d.p.string()));  // a directory is no book
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"d2d4", 7}}));

    // Through the option, such a file ends with the built-in book in force.
    livro_opcao(f.string());
    EXPECT_TRUE(livro_tab == tabela_interna());
}

TEST_F(Livro, FileReplacesTheWholeTable) {
    PastaTemp d("kelto_livro_troca");
    const fs::path f = d.p / "livro.txt";
    // Shares only the empty key with the table in force. The old "d2d4" key must vanish and the
    // size be 2, which tells replacing apart from the appending that livro_le does.
    escreve(f, "-> c2c4 5\nc2c4 -> e7e5\n");
    usa_tabela("-> d2d4\nd2d4 -> d7d5\n");
    ASSERT_TRUE(livro_carrega_ficheiro(f.string()));
    EXPECT_EQ(livro_tab.size(), 2u);
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"c2c4", 5}}));
    EXPECT_EQ(opcoes_de(livro_tab, "d2d4"), Opcoes{});
}

TEST_F(Livro, PathWithSpacesWorks) {
    PastaTemp d("kelto livro com espacos");
    const fs::path f = d.p / "o meu livro.txt";
    escreve(f, "-> g1f3 3\n");
    // Padding and a carriage return around the value must go, while the spaces inside the path
    // must stay.
    livro_opcao("  " + f.string() + " \r");
    EXPECT_TRUE(livro_iniciado);
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"g1f3", 3}}));
}

TEST_F(Livro, NameWithoutDirectoryIsTriedBesideTheExecutable) {
    const std::string pasta = livro_pasta_exe();
    ASSERT_FALSE(pasta.empty());
    // The file name is appended directly to this path, so the trailing slash is part of the
    // contract.
    EXPECT_EQ(pasta.back(), '/');
    ASSERT_TRUE(fs::is_directory(pasta));
    const std::string nome = "kelto_livro_teste_" + std::to_string(::getpid()) + ".txt";
    escreve(pasta + nome, "-> b2b3 4\n");
    PastaTemp outra("kelto_livro_cwd");
    const fs::path antes = fs::current_path();
    // Moves to an empty directory, so the bare name cannot be found relative to the working
    // directory. The old directory is restored before any check and before the temporary one is
    // removed.
    fs::current_path(outra.p);
    livro_opcao(nome);
    fs::current_path(antes);
    fs::remove(pasta + nome);
    EXPECT_EQ(opcoes_de(livro_tab, ""), (Opcoes{{"b2b3", 4}}));
}

// ---------------------------------------------------------------- probe and draw

TEST_F(Livro, ProbeConditions) {
    struct Caso {
        const char* nome;
        // A plain function pointer: the lambdas capture nothing and act on globals and the static
        // pedido.
        void (*prepara)();
        bool livro;
    };
    const Caso casos[] = {
        {"clock only", [] {}, true},
        {"OwnBook off", [] { OWN_BOOK = false; }, false},
        {"game set up from a FEN", [] { jogo_desde_inicio = false; }, false},
        {"go infinite", [] { pedido.infinito = true; }, false},
        {"go ponder", [] { pedido.ponder = true; }, false},
        {"go depth", [] { pedido.prof = 3; }, false},
        {"key absent", [] { lances_jogo = "e2e4 e7e5"; }, false},
        {"extra spaces in the game's moves", [] { lances_jogo = "  e2e4 "; }, true},
    };
    for (const auto& c : casos) {
        // The previous case changed shared state, such as OWN_BOOK, so each case begins from the
        // defaults.
        repoe();
        usa_tabela("e2e4 -> c7c5\n");
        Posicao p = jogo("e2e4");
        // Must come after jogo, which sets lances_jogo and jogo_desde_inicio and would overwrite
        // what the case prepares.
        c.prepara();
        Lance l = 0;
        EXPECT_EQ(livro_sonda(p, pedido, l), c.livro) << c.nome;
        if (c.livro) {
            EXPECT_EQ(lance_txt(p, l), "c7c5") << c.nome;
        }
    }
}

TEST_F(Livro, IllegalBookMoveMeansSearch) {
    // After e2e4 it is Black's turn. The first text starts from a square that is now empty, the
    // second is no pawn move, the third is no move text, and the last belongs to White.
    for (const char* texto : {"e2e4 -> e2e4\n", "e2e4 -> e7e4\n", "e2e4 -> lixo\n", "e2e4 -> e1g1\n"}) {
        repoe();
        usa_tabela(texto);
        Posicao p = jogo("e2e4");
        Lance l = 0;
        EXPECT_FALSE(livro_sonda(p, pedido, l)) << texto;
    }
    // An empty list (possible only when a table is built by hand) is no book move either.
    repoe();
    livro_iniciado = true;
    // The key is found here, but there is nothing to draw from, so the probe has to refuse before
    // using an index.
    livro_tab["e2e4"] = {};
    Posicao p = jogo("e2e4");
    Lance l = 0;
    EXPECT_FALSE(livro_sonda(p, pedido, l));
}

TEST_F(Livro, CastlingOptionIsPlayed) {
    usa_tabela("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 -> e1g1\n");
    Posicao p = jogo("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5");
    Lance l = 0;
    ASSERT_TRUE(livro_sonda(p, pedido, l));
    // The type is checked as well as the text, since a king move from e1 to g1 must be carried out
    // as castling to bring the rook along.
    EXPECT_EQ(lance_tipo(l), LANCE_ROQUE);
    EXPECT_EQ(lance_txt(p, l), "e1g1");
}

TEST_F(Livro, LazyStartLoadsTheBuiltInBookOnce) {
    ASSERT_FALSE(livro_iniciado);
    Posicao p = jogo("");
    Lance l = 0;
    ASSERT_TRUE(livro_sonda(p, pedido, l));
    EXPECT_TRUE(livro_iniciado);
    EXPECT_EQ(lance_txt(p, l), "e2e4");
    // Holds as long as no kelto_livro.txt lies beside the test executable, because the lazy start
    // would read that file instead.
    EXPECT_TRUE(livro_tab == tabela_interna());

    // Once a book is in force the lazy start never runs again.
    usa_tabela("-> d2d4\n");
    // The position is still the start position, so only the table has changed between the two
    // probes.
    ASSERT_TRUE(livro_sonda(p, pedido, l));
    EXPECT_EQ(lance_txt(p, l), "d2d4");
}

TEST_F(Livro, NoLazyStartWhenTheProbeCannotUseTheBook) {
    OWN_BOOK = false;
    Posicao p = jogo("");
    Lance l = 0;
    EXPECT_FALSE(livro_sonda(p, pedido, l));
    // The refusal comes before any loading, so an engine with the book switched off never pays for
    // parsing it.
    EXPECT_FALSE(livro_iniciado);
    EXPECT_TRUE(livro_tab.empty());
}

TEST_F(Livro, DrawFollowsTheWeights) {
    const std::vector<OpcaoLivro> ops = {{"e7e5", 70}, {"c7c5", 30}};
    livro_sorte = 0x1234567ULL;  // fixed seed: the counts below are the same on every run
    const int N = 100000;
    int primeiro = 0;
    // The comparison adds 1 whenever the first option is drawn.
    for (int i = 0; i < N; i++) primeiro += livro_sorteia(ops) == 0;
    // Expected 70000, standard deviation about 145.
    EXPECT_NEAR(primeiro, 70000, 1000);

    const std::vector<OpcaoLivro> tres = {{"a", 1}, {"b", 98}, {"c", 1}};
    int conta[3] = {0, 0, 0};
    for (int i = 0; i < N; i++) conta[livro_sorteia(tres)]++;
    // With probability 0.01 the standard deviation is about 31, so 200 leaves more than six. Light
    // options at both ends also show that the first and last weights are neither lost nor widened.
    EXPECT_NEAR(conta[0], 1000, 200);
    EXPECT_NEAR(conta[1], 98000, 400);
    EXPECT_NEAR(conta[2], 1000, 200);

    const std::vector<OpcaoLivro> so_um = {{"x", 5}};
    for (int i = 0; i < 100; i++) EXPECT_EQ(livro_sorteia(so_um), 0u);
}

TEST_F(Livro, ProbeDrawsInProportion) {
    usa_tabela("e2e4 -> e7e5 70 | c7c5 30\n");
    Posicao p = jogo("e2e4");
    // A non-zero state counts as seeded, so the draws repeat from run to run.
    livro_sorte = 42;
    int e5 = 0, c5 = 0;
    for (int i = 0; i < 20000; i++) {
        Lance l = 0;
        ASSERT_TRUE(livro_sonda(p, pedido, l));
        const std::string t = lance_txt(p, l);
        e5 += t == "e7e5";
        c5 += t == "c7c5";
    }
    // No probe may return anything but the two listed moves.
    EXPECT_EQ(e5 + c5, 20000);
    EXPECT_NEAR(e5, 14000, 400);  // about six standard deviations
}

TEST_F(Livro, GeneratorIsSeededOnceAndNeverReseeded) {
    const std::vector<OpcaoLivro> ops = {{"a", 1}, {"b", 1}};
    ASSERT_EQ(livro_sorte, 0u);
    livro_sorteia(ops);
    // This is the state after the first draw, not before it.
    const u64 semente = livro_sorte;
    EXPECT_NE(semente, 0u);
    livro_sorteia(ops);
    // One draw moves the state by exactly this constant, wrapping modulo 2^64. A second seeding,
    // or an extra step in the draw, would give another value.
    EXPECT_EQ(livro_sorte, semente + 0x9E3779B97F4A7C15ULL);
}

// ---------------------------------------------------------------- through the program

std::vector<std::string> ate_bestmove(Motor& m, const std::vector<std::string>& comandos) {
    // Waiting for readyok first consumes the start-up output, so the returned lines come only from
    // the commands sent after it.
    m.envia("isready");
    m.ate("readyok");
    for (const auto& c : comandos) m.envia(c);
    return m.ate("bestmove");
}

TEST(LivroPrograma, StartPositionIsPlayedFromTheBook) {
    Motor m;
    auto ls = ate_bestmove(m, {"position startpos", "go wtime 60000 btime 60000"});
    // Equality with the whole list also proves that no search line was printed before the move.
    EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove e2e4"}));
}

TEST(LivroPrograma, SearchesWhenTheBookMayNotBeUsed) {
    const std::vector<std::vector<std::string>> casos = {
        {"position startpos", "go depth 2"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go wtime 60000 btime 60000"},
        {"position startpos moves a2a3 h7h6 h2h3", "go wtime 60000 btime 60000"},  // not in the book
        {"setoption name OwnBook value false", "position startpos", "go wtime 60000 btime 60000"},
    };
    for (const auto& c : casos) {
        // A fresh process for each case, so that an option such as OwnBook cannot carry over to
        // the next.
        Motor m;
        auto ls = ate_bestmove(m, c);
        ASSERT_FALSE(ls.empty());
        for (const auto& l : ls) EXPECT_NE(l, "info string livro") << c[0] << " / " << c[1];
        // The absence of the book line is not enough: at least one "info depth" line shows that a
        // search really produced the move.
        EXPECT_GT(std::count_if(ls.begin(), ls.end(), [](const std::string& l) { return l.rfind("info depth", 0) == 0; }), 0)
            << c[0] << " / " << c[1];
    }
}

// The lazy start reads kelto_livro.txt beside the executable, not in the working directory.
TEST(LivroPrograma, BookFileBesideTheExecutable) {
    PastaTemp d("kelto_livro_exe");
    const fs::path exe = d.p / "kelto";
    // The engine looks beside its own executable, so it is copied to a directory where the test
    // can place a book file.
    fs::copy_file(KELTO_EXE, exe);
    fs::permissions(exe, fs::perms::owner_all);
    escreve(d.p / "kelto_livro.txt", "-> d2d4\nd2d4 d7d5 -> c2c4\n");
    {
        Motor m(exe.string());
        auto ls = ate_bestmove(m, {"position startpos", "go wtime 60000 btime 60000"});
        EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove d2d4"}));
        // The same process answers from a longer key, which shows that the table stays loaded
        // between go commands.
        ls = ate_bestmove(m, {"position startpos moves d2d4 d7d5", "go wtime 60000 btime 60000"});
        EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove c2c4"}));
        // The file replaced the built-in book: its lines are gone.
        ls = ate_bestmove(m, {"position startpos moves e2e4", "go depth 1"});
        for (const auto& l : ls) EXPECT_NE(l, "info string livro");
    }

    // Once "Book file" has been set, the file beside the executable is ignored unless named.
    {
        Motor m(exe.string());
        // The option arrives before the first go, so the lazy start never runs and the file's d2d4
        // is not used although the file is there.
        auto ls = ate_bestmove(m, {"setoption name Book file value <internal>", "position startpos",
                                   "go wtime 60000 btime 60000"});
        EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove e2e4"}));
        ls = ate_bestmove(m, {"setoption name Book file value kelto_livro.txt", "position startpos",
                              "go wtime 60000 btime 60000"});
        EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove d2d4"}));
    }

    // The same file in the working directory of an engine elsewhere changes nothing.
    PastaTemp cwd("kelto_livro_cwd2");
    escreve(cwd.p / "kelto_livro.txt", "-> d2d4\n");
    const fs::path antes = fs::current_path();
    fs::current_path(cwd.p);
    // Declared outside the block so that the check can wait until the engine has ended and the
    // working directory is back, before cwd is removed.
    std::vector<std::string> ls;
    {
        Motor m;
        ls = ate_bestmove(m, {"position startpos", "go wtime 60000 btime 60000"});
    }
    fs::current_path(antes);
    EXPECT_EQ(ls, (std::vector<std::string>{"info string livro", "bestmove e2e4"}));
}

}  // namespace
