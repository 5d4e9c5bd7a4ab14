#pragma once
// Drives the built engine binary through pipes, as a GUI would.
#include <optional>
#include <string>
#include <vector>
#include <sys/types.h>

class Motor {
public:
    explicit Motor(const std::string& exe = KELTO_EXE);
    // Another program on the same pipes (an adaptor in front of the engine), with arguments,
    // optionally started in its own working directory (for programs that write files there).
    Motor(const std::string& exe, const std::vector<std::string>& args, const std::string& pasta = "");
    // Closes the input and waits for the end; a process that does not end, or ends with a
    // non-zero status or a signal (a sanitizer's report at exit does), fails the running test,
    // unless the test has already taken the status with espera_fim.
    ~Motor();
    Motor(const Motor&) = delete;
    Motor& operator=(const Motor&) = delete;

    void envia(const std::string& linha);          // writes the line and a newline
    void envia_bruto(const std::string& bytes);    // writes the bytes as they are
    std::optional<std::string> linha(int timeout_ms = 10000);
    // Reads lines until one starts with `prefixo`; returns all lines read, that one last.
    std::vector<std::string> ate(const std::string& prefixo, int timeout_ms = 30000);
    void fecha_entrada();
    // Waits for the process to end; returns its exit code, -1 on timeout, -2 if killed by a signal.
    int espera_fim(int timeout_ms = 10000);
    // How the process ended, in words ("exit status 1", "signal 11").
    std::string fim_texto() const;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int entrada_ = -1, saida_ = -1;
    std::string buffer_;
    std::string exe_;
    bool terminou_ = false;
    int codigo_ = 0;
    int estado_ = 0;
};

// Runs the engine with the given input (closed at the end) and returns all its output lines;
// an end other than exit status 0 fails the running test.
std::vector<std::string> corre_motor(const std::string& entrada, int timeout_ms = 30000);
