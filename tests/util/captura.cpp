/*
 * Points fd 1 at a pipe while f runs, collects the text on a second thread, then splits it into
 * lines.
 */
#include "captura.h"
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <thread>

std::vector<std::string> captura_saida(const std::function<void()>& f) {
    std::fflush(stdout);
    int tubo[2];
    if (pipe(tubo) != 0) std::abort();
    const int antigo = dup(1);
    dup2(tubo[1], 1);
    close(tubo[1]);
    std::string texto;
    // Drain the pipe while f runs so large outputs cannot block.
    std::thread leitor([&] {
        char b[4096];
        ssize_t n;
        while ((n = read(tubo[0], b, sizeof b)) > 0) texto.append(b, size_t(n));
    });
    f();
    std::fflush(stdout);
    // Replaces the last write end this function holds, so the reader sees end of file and join can
    // return.
    dup2(antigo, 1);
    close(antigo);
    leitor.join();
    close(tubo[0]);
    std::vector<std::string> linhas;
    size_t i = 0;
    while (i < texto.size()) {
        size_t nl = texto.find('\n', i);
        // Keeps a last line without a newline.
        if (nl == std::string::npos) nl = texto.size();
        linhas.push_back(texto.substr(i, nl - i));
        i = nl + 1;
    }
    return linhas;
}
