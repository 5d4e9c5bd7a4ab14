/*
 * Runs a program as a child process, its standard input and output joined to the test by two
 * pipes. Bytes read gather in buffer_, from which linha cuts whole lines and ate builds lists.
 * espera_fim collects the end status once and keeps it for fim_texto and the destructor.
 */
#include "motor.h"
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <stdexcept>

namespace {
// A steady clock keeps deadlines right when the wall clock is changed.
long long agora() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Motor::Motor(const std::string& exe) : Motor(exe, {}) {}

Motor::Motor(const std::string& exe, const std::vector<std::string>& args, const std::string& pasta)
    : exe_(exe) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    int para_motor[2], do_motor[2];
    if (pipe(para_motor) != 0 || pipe(do_motor) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(para_motor[0], 0);
        dup2(do_motor[1], 1);
        close(para_motor[0]);
        // A child still holding the write end of its own input would never see that input end.
        close(para_motor[1]);
        close(do_motor[0]);
        close(do_motor[1]);
        // The folder changes before execv, so a relative exe path is resolved from pasta. _exit
        // leaves the exit handlers and stream buffers copied from the test alone.
        if (!pasta.empty() && chdir(pasta.c_str()) != 0) _exit(127);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(para_motor[0]);
    // While the parent held this write end, read could not report end of file after the child
    // ended.
    close(do_motor[1]);
    entrada_ = para_motor[1];
    saida_ = do_motor[0];
}

Motor::~Motor() {
    if (entrada_ >= 0) close(entrada_);
    if (!terminou_ && pid_ > 0) {
        if (espera_fim(10000) == -1) {
            // SIGKILL cannot be caught, so the waitpid after it returns and leaves no zombie.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            ADD_FAILURE() << exe_ << " did not end within 10 s of its input closing";
        } else if (codigo_ != 0) {
            ADD_FAILURE() << exe_ << " ended with " << fim_texto();
        }
    }
    if (saida_ >= 0) close(saida_);
}

std::string Motor::fim_texto() const {
    if (!terminou_) return "no end yet";
    if (WIFSIGNALED(estado_)) return "signal " + std::to_string(WTERMSIG(estado_));
    return "exit status " + std::to_string(codigo_);
}

void Motor::envia_bruto(const std::string& bytes) {
    size_t feito = 0;
    while (feito < bytes.size()) {
        // A pipe may take only part of the bytes. With SIGPIPE ignored, a closed reader makes
        // write return -1, and the rest is dropped.
        ssize_t n = write(entrada_, bytes.data() + feito, bytes.size() - feito);
        if (n <= 0) return;
        feito += size_t(n);
    }
}

void Motor::envia(const std::string& linha) { envia_bruto(linha + "\n"); }

std::optional<std::string> Motor::linha(int timeout_ms) {
    const long long fim = agora() + timeout_ms;
    for (;;) {
        // One read may bring several lines, so the buffer is searched before waiting. A timeout
        // and the end of output both give nullopt.
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string l = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return l;
        }
        long long resta = fim - agora();
        if (resta <= 0) return std::nullopt;
        pollfd pfd{saida_, POLLIN, 0};
        if (poll(&pfd, 1, int(resta)) <= 0) continue;
        char bloco[4096];
        ssize_t n = read(saida_, bloco, sizeof bloco);
        if (n <= 0) return std::nullopt;
        buffer_.append(bloco, size_t(n));
    }
}

std::vector<std::string> Motor::ate(const std::string& prefixo, int timeout_ms) {
    std::vector<std::string> linhas;
    // One deadline covers all the lines, each wait getting what remains.
    const long long fim = agora() + timeout_ms;
    for (;;) {
        long long resta = fim - agora();
        if (resta <= 0) break;
        auto l = linha(int(resta));
        if (!l) break;
        linhas.push_back(*l);
        if (l->rfind(prefixo, 0) == 0) break;
    }
    return linhas;
}

void Motor::fecha_entrada() {
    if (entrada_ >= 0) close(entrada_);
    // -1 keeps the destructor from closing a number that may since belong to another file.
    entrada_ = -1;
}

int Motor::espera_fim(int timeout_ms) {
    // waitpid can report an ended child only once.
    if (terminou_) return codigo_;
    const long long fim = agora() + timeout_ms;
    for (;;) {
        int estado = 0;
        pid_t r = waitpid(pid_, &estado, WNOHANG);
        if (r == pid_) {
            terminou_ = true;
            estado_ = estado;
            codigo_ = WIFEXITED(estado) ? WEXITSTATUS(estado) : -2;
            return codigo_;
        }
        if (agora() >= fim) return -1;
        usleep(2000);
    }
}

std::vector<std::string> corre_motor(const std::string& entrada, int timeout_ms) {
    Motor m;
    m.envia_bruto(entrada);
    m.fecha_entrada();
    std::vector<std::string> linhas;
    while (auto l = m.linha(timeout_ms)) linhas.push_back(*l);
    // a timeout is left to the destructor, which kills the process and reports it
    const int codigo = m.espera_fim(timeout_ms);
    if (codigo != 0 && codigo != -1)
        ADD_FAILURE() << "the engine ended with " << m.fim_texto() << " after: " << entrada.substr(0, 200);
    return linhas;
}
