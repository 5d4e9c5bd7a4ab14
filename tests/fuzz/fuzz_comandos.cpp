// Fuzz target: the command loop fed an arbitrary sequence of lines.
//
// The lines reach the engine as they do in play: through a pipe on standard input, read by
// the platform layer's line reader, so that the input poller of "go" sees the lines that
// follow it. The write end stays open, so input never ends and the loop stops when every
// line has been read. Work per input is bounded here, in the target: perft and search
// depth, search time or nodes, hash size and the number of costly commands; a search that
// still runs after a second and a half (a quiescence explosion at depth 3) is sent "stop",
// as a GUI would, and no line starts after four seconds. Output goes to /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/posicao.h"
#include "book/livro.h"
#include "eval/estilo.h"
#include "eval/logaritmo.h"
#include "platform/linhas.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "search/smp.h"
#include "search/tempo.h"
#include "search/tt.h"
#include "uci/comandos.h"
#include "uci/opcoes.h"

namespace {

constexpr int PROF_MAX = 3;                    // perft and search depth
constexpr int HASH_MAX = 16;                   // megabytes
constexpr std::int64_t NOS_MAX = 20000;        // node limit of a search without a small depth
constexpr std::int64_t DURO_MAX = 60;          // hard time limit of a clock search, ms
constexpr int PESADOS_MAX = 12;                // costly commands per input
constexpr std::size_t ENTRADA_MAX = 1 << 19;   // bytes of an input that are used
constexpr std::int64_t GO_MAX_MS = 1500;       // a go running longer is sent "stop"
constexpr std::int64_t ENTRADA_MAX_MS = 4000;  // no further line after this

std::atomic<std::int64_t> go_desde{-1};  // start of the running go command, ms; -1 = none

Posicao pos;
int escrita = -1;  // write end of the pipe on fd 0
bool livro_mexido = false;

void escreve_tubo(const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::write(escrita, p, n);
        if (r <= 0) std::abort();  // the pipe is sized for the largest input
        p += r;
        n -= std::size_t(r);
    }
}

std::string primeira(const std::string& linha) {
    std::istringstream in(linha);
    std::string w;
    in >> w;
    return w;
}

bool tem_palavra(const std::string& linha, const std::string& palavra) {
    std::istringstream in(linha);
    std::string w;
    while (in >> w)
        if (w == palavra) return true;
    return false;
}

int legais(const Posicao& p) {
    ListaLances l;
    l.n = 0;
    gera_lances(p, l, false);
    int n = 0;
    Posicao f;
    for (int i = 0; i < l.n; i++) {
        executa_lance(p, f, l.lances[i]);
        if (lance_legal(f)) n++;
    }
    return n;
}

// Deepest perft whose leaf count, estimated from the root's legal moves, stays small.
int perft_max() {
    const long long n = legais(pos) + 1;
    int d = 1;
    long long folhas = n;
    while (d < PROF_MAX && folhas * n <= 200000) {
        folhas *= n;
        d++;
    }
    return d;
}

// What the go command's parser makes of a line: the same reads in the same order.
struct Go {
    std::int64_t wtime = -1, btime = -1, winc = 0, binc = 0, movetime = -1;
    std::int32_t movestogo = 0;
    std::int64_t nos = 0;
    std::int32_t mate = 0;
    int prof = 0;
    bool infinito = false, ponder = false, perft = false;
    int prof_perft = 1;
};

Go le_go(const std::string& linha) {
    std::istringstream args(linha);
    std::string tok;
    args >> tok;
    Go g;
    while (args >> tok) {
        if (tok == "wtime") {
            args >> g.wtime;
            if (g.wtime < 0) g.wtime = 0;
        } else if (tok == "btime") {
            args >> g.btime;
            if (g.btime < 0) g.btime = 0;
        } else if (tok == "winc") {
            args >> g.winc;
        } else if (tok == "binc") {
            args >> g.binc;
        } else if (tok == "movestogo") {
            args >> g.movestogo;
        } else if (tok == "movetime") {
            args >> g.movetime;
        } else if (tok == "depth") {
            args >> g.prof;
        } else if (tok == "nodes") {
            if (args >> g.nos) g.nos = std::max<std::int64_t>(g.nos, 1);
        } else if (tok == "mate") {
            args >> g.mate;
        } else if (tok == "infinite") {
            g.infinito = true;
        } else if (tok == "ponder") {
            g.ponder = true;
        } else if (tok == "perft") {
            if (!(args >> g.prof_perft)) g.prof_perft = 1;
            g.perft = true;
            return g;
        }
    }
    if (g.mate > 0) {
        const int teto = 2 * std::min(g.mate, 63);
        g.prof = g.prof > 0 ? std::min(g.prof, teto) : teto;
    }
    return g;
}

// True when the search this line starts ends by itself within the bounds.
bool go_limitado(const Go& g) {
    if (g.perft) return g.prof_perft <= perft_max();
    if (g.nos >= 1 && g.nos <= NOS_MAX) return true;
    if (g.prof >= 1) return g.prof <= PROF_MAX;
    if (g.infinito || g.ponder) return false;
    // A clock search: its hard limit, as the go command would compute it.
    const bool brancas = pos.vez == BRANCAS;
    const std::int64_t duro = calcula_tempo(pos, brancas ? g.wtime : g.btime, brancas ? g.winc : g.binc,
                                            g.movestogo, g.movetime, brancas ? g.btime : g.wtime).duro;
    return duro >= 0 && duro <= DURO_MAX;
}

// The go line itself when it is bounded, else the same line with a limit put in front
// (a later token may still undo it), else a plain bounded search.
std::string limita_go(const std::string& linha) {
    if (go_limitado(le_go(linha))) return linha;
    const Go g = le_go(linha);
    if (g.perft) return "go perft " + std::to_string(perft_max());
    const std::string resto = linha.substr(linha.find("go") + 2);
    const std::string frente =
        g.infinito || g.ponder ? "go depth " + std::to_string(PROF_MAX) : std::string("go movetime 20");
    if (go_limitado(le_go(frente + resto))) return frente + resto;
    return frente + (g.infinito ? " infinite" : "") + (g.ponder ? " ponder" : "");
}

std::string limita_perft(const std::string& linha) {
    std::istringstream args(linha);
    std::string cmd, w;
    args >> cmd;
    int prof = 1;
    if (args >> w) {
        std::istringstream numero(w);
        numero >> prof;
    }
    const int maximo = perft_max();
    return prof > maximo ? "perft " + std::to_string(maximo) : linha;
}

// Numbers in a line that names the Hash option are capped (a leading number is what the
// option reads); paths in a line that names the book file lose their slashes, so that only
// files of the working directory or beside the program can be named.
std::string limita_setoption(std::string linha) {
    if (tem_palavra(linha, "Hash")) {
        std::istringstream in(linha);
        std::string w, r;
        while (in >> w) {
            if (inteiro_inicial(w) > HASH_MAX) w = std::to_string(HASH_MAX);
            r += (r.empty() ? "" : " ") + w;
        }
        linha = r;
    }
    if (tem_palavra(linha, "Book")) {
        livro_mexido = true;
        std::string r;
        for (char c : linha)
            if (c != '/') r += c;
        linha = r;
    }
    return linha;
}

// Back to the state after start-up (with the fuzzing hash size), so that each input runs
// from the same state and a failure can be reproduced from its input alone.
void repoe_estado() {
    for (const Opcao& o : OPCOES) {
        if (!o.g_bool && !o.g_int && !o.g_char) continue;
        const char* padrao = o.g_int == &HASH_MB ? "1" : o.padrao;
        if (valor_atual(o) != valor_convertido(o, padrao)) aplica_opcao(o, padrao);
    }
    aplica_estilo();
    if (livro_mexido) livro_carrega_interno();
    livro_mexido = false;
    livro_iniciado = true;
    livro_sorte = 0x5EED;
    LOG_ESTAT = false;
    limpa_memoria_pesquisa();
    le_fen(pos, FEN_INICIAL);
    n_historico = 0;
    historico_jogo[0] = pos.chave();
    lances_jogo.clear();
    jogo_desde_inicio = false;
    pendentes.clear();
    sair_depois = false;
}

// Sends "stop" once to a go command that has run too long.
void vigia() {
    std::int64_t parado = -1;
    for (;;) {
        dorme_ms(50);
        const std::int64_t desde = go_desde.load();
        if (desde >= 0 && desde != parado && agora_ms() - desde > GO_MAX_MS) {
            if (::write(escrita, "stop\n", 5) != 5) std::abort();
            parado = desde;
        }
    }
}

void inicia() {
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo < 0 || ::dup2(nulo, 1) < 0) std::abort();
    ::close(nulo);
    int tubo[2];
    if (::pipe(tubo) != 0) std::abort();
    ::fcntl(tubo[1], F_SETPIPE_SZ, 1 << 20);
    if (::fcntl(tubo[1], F_GETPIPE_SZ) < int(ENTRADA_MAX) + 4096) std::abort();
    ::fcntl(tubo[1], F_SETFL, O_NONBLOCK);
    if (::dup2(tubo[0], 0) < 0) std::abort();
    ::close(tubo[0]);
    escrita = tubo[1];
    inicia_motor(pos);
    tt_aloca(1);
    HASH_MB = 1;
    livro_carrega_interno();
    std::thread(vigia).detach();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    inicia();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    repoe_estado();
    const std::size_t n = tamanho < ENTRADA_MAX ? tamanho : ENTRADA_MAX;
    escreve_tubo(reinterpret_cast<const char*>(dados), n);
    escreve_tubo("\n", 1);  // no partial line may stay behind for the next input

    int pesados = 0;
    const std::int64_t inicio = agora_ms();
    std::string linha;
    while (agora_ms() - inicio < ENTRADA_MAX_MS) {
        // The main loop: queued lines first, then standard input while a line is there.
        if (!pendentes.empty()) {
            linha = pendentes.front();
            pendentes.erase(pendentes.begin());
        } else if (!linha_disponivel() || !le_linha(linha)) {
            break;
        }
        limpa_fim(linha);
        const std::string cmd = primeira(linha);
        if (cmd == "go") {
            linha = limita_go(linha);
            const Go g = le_go(linha);
            // Infinite and ponder searches wait for "stop"; it comes after the lines sent so far.
            if (!g.perft && (g.infinito || g.ponder)) escreve_tubo("stop\n", 5);
        } else if (cmd == "perft") {
            linha = limita_perft(linha);
        } else if (cmd == "setoption") {
            linha = limita_setoption(linha);
        }
        if (cmd == "go" || cmd == "perft" || cmd == "setoption" || cmd == "ucinewgame")
            if (++pesados > PESADOS_MAX) break;
        if (cmd == "go") go_desde.store(agora_ms());
        const bool continua = trata_comando(pos, linha);
        go_desde.store(-1);
        // Whatever the line, the engine keeps a position it can play from.
        if (!posicao_utilizavel(pos) || n_historico < 0 || n_historico >= MAX_HISTORICO) std::abort();
        if (!continua) break;
    }
    // Whatever is left unread belongs to this input only.
    while (linha_disponivel() && le_linha(linha)) {
    }
    return 0;
}
