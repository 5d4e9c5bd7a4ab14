// kelto: starts the fastest of the three engine builds that this processor runs, found
// beside this program. It replaces itself with the engine (exec), so the GUI talks to the
// engine's own standard input and output.
#include <cpuid.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <string>

namespace {

struct Cpuid {
    unsigned a = 0, b = 0, c = 0, d = 0;
    bool ok = false;
};

Cpuid cpuid(unsigned folha, unsigned sub = 0) {
    Cpuid r;
    // GCC's header returns unsigned, clang's int.
    if (static_cast<unsigned>(__get_cpuid_max(folha & 0x80000000u, nullptr)) < folha) return r;
    __cpuid_count(folha, sub, r.a, r.b, r.c, r.d);
    r.ok = true;
    return r;
}

// The registers the operating system saves on a thread switch (XCR0).
unsigned long long xcr0() {
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<unsigned long long>(hi) << 32) | lo;
}

bool bit(unsigned r, int n) { return (r >> n) & 1u; }

// What the popcnt build is compiled for: SSE up to 4.2 and POPCNT.
bool corre_popcnt() {
    const Cpuid f1 = cpuid(1);
    return f1.ok && bit(f1.d, 26) && bit(f1.c, 0) && bit(f1.c, 9) && bit(f1.c, 19) && bit(f1.c, 20) &&
           bit(f1.c, 23);
}

// The avx2 build targets Haswell: AVX, AVX2, FMA, F16C, MOVBE, BMI1/2 and LZCNT, with
// the AVX registers enabled by the operating system.
bool corre_avx2() {
    if (!corre_popcnt()) return false;
    const Cpuid f1 = cpuid(1);
    if (!bit(f1.c, 27) || !bit(f1.c, 28) || !bit(f1.c, 12) || !bit(f1.c, 29) || !bit(f1.c, 22)) return false;
    if ((xcr0() & 0x6) != 0x6) return false;  // SSE and AVX state
    const Cpuid f7 = cpuid(7, 0);
    if (!f7.ok || !bit(f7.b, 5) || !bit(f7.b, 3) || !bit(f7.b, 8)) return false;
    const Cpuid e1 = cpuid(0x80000001u);
    return e1.ok && bit(e1.c, 5);
}

// The directory of this program, with its final slash.
std::string pasta_propria() {
    char caminho[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", caminho, sizeof(caminho) - 1);
    if (n <= 0) return "./";
    std::string s(caminho, static_cast<size_t>(n));
    const auto barra = s.rfind('/');
    return barra == std::string::npos ? "./" : s.substr(0, barra + 1);
}

}  // namespace

int main(int, char** argv) {
    const char* builds[3];
    int n = 0;
    if (corre_avx2()) builds[n++] = "kelto-64bit-avx2";
    if (corre_popcnt()) builds[n++] = "kelto-64bit-popcnt";
    builds[n++] = "kelto-64bit";

    const std::string pasta = pasta_propria();
    for (int i = 0; i < n; i++) {
        const std::string exe = pasta + builds[i];
        if (access(exe.c_str(), X_OK) != 0) continue;  // not installed: the next one down
        argv[0] = const_cast<char*>(exe.c_str());
        execv(exe.c_str(), argv);
        // An executable that cannot be started (a broken file): try the next one.
    }
    std::fprintf(stderr, "kelto: no engine build found in %s\n", pasta.c_str());
    return 127;
}
