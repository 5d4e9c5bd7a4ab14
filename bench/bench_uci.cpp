// Drives the built engine through pipes as a GUI would and measures how fast it answers
// during a search: isready -> readyok, stop -> bestmove, quit -> exit; and its resident memory.
// Usage: bench_uci [engine] [threads] [hash MB]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts the engine as a child process and times its replies with a monotonic clock in
// microseconds. Each round in main builds a Motor, sends options and a position, starts an
// infinite search, probes it with isready, then ends it with stop or quit. envia writes one
// command; ate reads the output and throws away lines until the awaited one, so waits must follow
// the order in which the engine answers. The times gather in three vectors that resume turns into
// a summary.
long long agora_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Owns the child and the parent's two pipe ends. The destructor kills and reaps the child unless
// pid has been set to -1.
struct Motor {
    pid_t pid = -1;
    int entrada = -1, saida = -1;
    std::string buf;

    explicit Motor(const std::string& exe) {
        int a[2], b[2];
        if (pipe(a) != 0 || pipe(b) != 0) std::exit(1);
        pid = fork();
        if (pid == 0) {
            dup2(a[0], 0);
            dup2(b[1], 1);
            close(a[0]);
            close(a[1]);
            close(b[0]);
            close(b[1]);
            execl(exe.c_str(), exe.c_str(), (char*)nullptr);
            // Reached only if execl fails. _exit skips the stdio flush, so output text inherited
            // from the parent isn't written into the pipe.
            _exit(127);
        }
        // The parent must drop the child's ends: while it held b[1] open, read would never report
        // end of file after the engine died.
        close(a[0]);
        close(b[1]);
        entrada = a[1];
        saida = b[0];
    }
    ~Motor() {
        if (entrada >= 0) close(entrada);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(saida);
    }
    void envia(const std::string& l) {
        const std::string s = l + "\n";
        if (write(entrada, s.data(), s.size()) != ssize_t(s.size())) std::exit(1);
    }
    // Next line starting with `prefixo`, or "" after the timeout.
    std::string ate(const std::string& prefixo, int timeout_ms = 30000) {
        const long long fim = agora_us() + timeout_ms * 1000LL;
        for (;;) {
            size_t nl;
            // Only whole lines are taken: from "info x\nready" the first is removed and "ready"
            // stays in buf until its newline arrives.
            while ((nl = buf.find('\n')) != std::string::npos) {
                std::string l = buf.substr(0, nl);
                buf.erase(0, nl + 1);
                if (l.rfind(prefixo, 0) == 0) return l;
            }
            const long long resta = (fim - agora_us()) / 1000;
            if (resta <= 0) return "";
            pollfd p{saida, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the deadline test above.
            if (poll(&p, 1, int(resta)) <= 0) continue;
            char b[65536];
            const ssize_t n = read(saida, b, sizeof b);
            // End of file or a read error gives "" at once, without waiting for the deadline.
            if (n <= 0) return "";
            buf.append(b, size_t(n));
        }
    }
    long rss_kb() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        std::string l;
        while (std::getline(f, l))
            if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
        return -1;
    }
};

// Sorts its own copy; v must not be empty. With 60 samples the median is v[30] and p90 is v[54].
void resume(const char* nome, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%-28s n %3zu  median %7.2f ms  p90 %7.2f ms  max %7.2f ms\n", nome, v.size(),
                v[v.size() / 2], v[v.size() * 9 / 10], v.back());
}

const char* const POSICOES[] = {
    "position startpos",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

}  // namespace

int main(int argc, char** argv) {
    std::string exe = argc > 1 ? argv[1] : "";
    const int fios = argc > 2 ? std::atoi(argv[2]) : 1;
    const int hash = argc > 3 ? std::atoi(argv[3]) : 64;
    if (exe.empty()) {
        char c[4096];
        const ssize_t n = readlink("/proc/self/exe", c, sizeof c - 1);
        std::string d = n > 0 ? std::string(c, size_t(n)) : "";
        d = d.substr(0, d.find_last_of('/'));
        exe = d + "/../kelto-64bit";
    }
    // Writing to a dead engine then fails with an error that envia turns into exit code 1, where
    // the signal would kill the benchmark.
    signal(SIGPIPE, SIG_IGN);
    std::printf("engine %s, Threads %d, Hash %d MB\n", exe.c_str(), fios, hash);

    std::vector<double> isready, stop, quit;
    long rss_max = 0;
    int falhas = 0, codigos_maus = 0;
    // Twelve rounds pair each of the four positions with two stops and one quit, since r % 4 and r
    // % 3 repeat together only after twelve.
    for (int r = 0; r < 12; r++) {
        Motor m(exe);
        m.envia("setoption name Threads value " + std::to_string(fios));
        m.envia("setoption name Hash value " + std::to_string(hash));
        // Start-up is not timed: wait until the engine is idle in its loop.
        m.envia("isready");
        if (m.ate("readyok", 10000).empty()) falhas++;
        m.envia(POSICOES[r % 4]);
        m.envia("go infinite");
        for (int k = 0; k < 5; k++) {
            // The pauses grow from 60 to 208 ms, so the probes meet the search at different
            // stages.
            std::this_thread::sleep_for(std::chrono::milliseconds(60 + 37 * k));
            const long long t0 = agora_us();
            m.envia("isready");
            if (m.ate("readyok", 5000).empty()) falhas++;
            isready.push_back((agora_us() - t0) / 1000.0);
        }
        rss_max = std::max(rss_max, m.rss_kb());
        const long long t0 = agora_us();
        m.envia(r % 3 == 2 ? "quit" : "stop");
        if (m.ate("bestmove", 5000).empty()) falhas++;
        const double d = (agora_us() - t0) / 1000.0;
        if (r % 3 == 2) {
            int estado = 0;
            for (int i = 0; i < 500 && waitpid(m.pid, &estado, WNOHANG) == 0; i++) usleep(2000);
            if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) codigos_maus++;
            m.pid = -1;
            // Read again after the wait, so it covers the exit as well as bestmove, in polling
            // steps of about 2 ms.
            quit.push_back((agora_us() - t0) / 1000.0);
        } else {
            stop.push_back(d);
        }
    }
    resume("isready -> readyok", isready);
    resume("stop -> bestmove", stop);
    resume("quit -> bestmove and exit", quit);
    std::printf("resident memory during search: max %ld kB\n", rss_max);
    std::printf("missing answers %d, quit with a bad exit %d\n", falhas, codigos_maus);
    return 0;
}
