// Runs a test program built for a processor level only where the processor has that level;
// elsewhere it stands in for the program as one skipped test, so that neither the test listing
// at build time nor ctest runs instructions the processor lacks. Built for any x86-64.
//   so_processador LEVEL PROGRAM [ARGUMENTS...]
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "processador.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: so_processador LEVEL PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    if (processador_corre(argv[1])) {
        execv(argv[2], argv + 2);
        std::perror(argv[2]);
        return 127;
    }
    for (int i = 3; i < argc; i++) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            std::printf("ProcessadorSem_%s.\n  salta\n", argv[1]);
            return 0;
        }
    }
    std::printf("[  SKIPPED ] this processor lacks what the %s build needs: %s not run\n", argv[1], argv[2]);
    return 0;
}
