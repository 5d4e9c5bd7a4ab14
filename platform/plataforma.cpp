/*
 * Wraps the POSIX calls for console lines, clocks, threads and processor sets. Input goes through
 * one shared buffer: the line reader and the availability test both fill it from fd 0, so bytes
 * read while testing are kept for the next line. That buffer has no lock, whereas output lines are
 * serialized by a mutex.
 */
#include "platform/plataforma.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Bytes read from fd 0 but not yet handed out as lines.
std::string buffer_entrada;
// Set on end of input or a read error and not cleared again; buffered text is still handed out
// afterwards.
bool fim_entrada = false;

// Reads whatever is available (blocking once); false at end of input or error.
bool enche_buffer() {
    char bloco[65536];
    for (;;) {
        ssize_t n = ::read(0, bloco, sizeof bloco);
        if (n > 0) {
            buffer_entrada.append(bloco, size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        fim_entrada = true;
        return false;
    }
}

std::mutex trinco_saida;

// The global object's constructor runs during static initialization, so the signal is already
// ignored when main starts.
struct IgnoraSigpipe {
    // A GUI that closes our output must not kill us with a signal; writes then fail instead.
    IgnoraSigpipe() { ::signal(SIGPIPE, SIG_IGN); }
} ignora_sigpipe;

std::int64_t relogio_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Heap-allocated by cria_thread; the new thread frees it, or cria_thread does when no thread was
// created.
struct Arranque {
    void (*funcao)(void*);
    void* arg;
};

// Copies the start data and frees it before the call, so nothing leaks even if the function never
// returns.
void* corre_thread(void* p) {
    Arranque a = *static_cast<Arranque*>(p);
    delete static_cast<Arranque*>(p);
    a.funcao(a.arg);
    return nullptr;
}

}  // namespace

bool le_linha(std::string& linha) {
    for (;;) {
        const size_t nl = buffer_entrada.find('\n');
        if (nl != std::string::npos) {
            linha.assign(buffer_entrada, 0, nl);
            buffer_entrada.erase(0, nl + 1);
            return true;
        }
        if (fim_entrada || !enche_buffer()) {
            // A last line without a newline still counts.
            if (buffer_entrada.empty()) return false;
            linha.swap(buffer_entrada);
            buffer_entrada.clear();
            return true;
        }
    }
}

bool linha_disponivel() {
    if (buffer_entrada.find('\n') != std::string::npos || fim_entrada) return true;
    for (;;) {
        pollfd pfd{0, POLLIN, 0};
        int r = ::poll(&pfd, 1, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        if (pfd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            // A hang-up or error ends here: the read fails, and le_linha can then answer without
            // blocking.
            if (!enche_buffer()) return true;
            if (buffer_entrada.find('\n') != std::string::npos) return true;
            continue;  // a partial line: see whether the rest is there too
        }
        return false;
    }
}

void escreve_linha(const std::string& linha) {
    std::string s = linha;
    s += '\n';
    std::lock_guard<std::mutex> g(trinco_saida);
    const char* p = s.data();
    size_t falta = s.size();
    // A write may accept only part of the line; the lock is held until the rest is out, so lines
    // from two threads cannot mix.
    while (falta > 0) {
        ssize_t n = ::write(1, p, falta);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(0);  // nobody is listening any more
        p += n;
        falta -= size_t(n);
    }
}

std::int64_t agora_ms() { return relogio_ns() / 1000000; }
std::int64_t agora_ns() { return relogio_ns(); }

std::string pasta_exe() {
    char caminho[4096];
    ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    // readlink adds no terminator, so the string is built from the returned length.
    if (n <= 0) return "";
    std::string s(caminho, size_t(n));
    const size_t barra = s.find_last_of("/\\");
    if (barra == std::string::npos) return "";
    return s.substr(0, barra + 1);
}

bool cria_thread(void (*funcao)(void*), void* arg, int cpu, int pilha_mb) {
    auto* a = new Arranque{funcao, arg};
    // Stays a failure code if the attributes cannot even be initialized.
    int r = EAGAIN;
    // A processor outside this process's set (its affinity changed meanwhile): anywhere.
    for (const int c : {cpu, -1}) {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) break;
        // Megabytes to bytes: 64 << 20 is 67108864.
        pthread_attr_setstacksize(&attr, size_t(pilha_mb) << 20);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        if (c >= 0 && c < CPU_SETSIZE) {
            cpu_set_t um;
            CPU_ZERO(&um);
            CPU_SET(c, &um);
            pthread_attr_setaffinity_np(&attr, sizeof um, &um);
        }
        pthread_t t;
        r = pthread_create(&t, &attr, corre_thread, a);
        pthread_attr_destroy(&attr);
        // Only EINVAL on a pinned attempt leads to the second, unpinned pass; success or another
        // error stops here.
        if (r != EINVAL || c < 0) break;
    }
    if (r != 0) {
        delete a;
        return false;
    }
    return true;
}

void dorme_ms(int ms) { dorme_us(ms * 1000); }

void dorme_us(int us) {
    timespec ts{us / 1000000, long(us % 1000000) * 1000L};
    // An interrupted nanosleep stores the remaining time in ts, so the retry sleeps only what is
    // left.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

std::vector<int> processadores() {
    std::vector<int> v;
    cpu_set_t s;
    if (sched_getaffinity(0, sizeof s, &s) != 0) return v;
    for (int c = 0; c < CPU_SETSIZE; c++)
        if (CPU_ISSET(c, &s)) v.push_back(c);
    return v;
}

int processador_atual() { return sched_getcpu(); }

std::vector<int> outros_processadores() {
    std::vector<int> v = processadores();
    const int aqui = processador_atual();
    // An unknown current processor (-1) matches nothing, leaving the list whole.
    std::erase(v, aqui);
    return v;
}
