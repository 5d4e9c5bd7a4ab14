#pragma once
// The small operating-system layer: console lines, clocks, threads, executable path.
#include <cstdint>
#include <string>
#include <vector>

// Reads one line from standard input (without the newline); false at end of input.
bool le_linha(std::string& linha);
// True when a whole line, or the end of input, can be read now without blocking.
bool linha_disponivel();
// Writes one whole line (a newline is added) with a single write; thread-safe.
void escreve_linha(const std::string& linha);

std::int64_t agora_ms();  // monotonic milliseconds
std::int64_t agora_ns();  // monotonic nanoseconds

// Directory of the running executable with a trailing '/', or "".
std::string pasta_exe();

// Starts a detached thread with a stack of pilha_mb megabytes; false when it could not be
// created. With cpu >= 0 the thread runs on that processor only (anywhere, if the system
// refuses it).
bool cria_thread(void (*funcao)(void*), void* arg, int cpu = -1, int pilha_mb = 64);
// The processors the calling thread may run on (the process's, unless the thread was held to
// fewer), in ascending order (empty when unknown), and the one it is running on (-1 when
// unknown).
std::vector<int> processadores();
int processador_atual();
// Those processors other than the calling thread's: where to start the
// helpers of a short burst of work. Left to choose, the system here put a new thread on its
// creator's processor, and the creator then stood still for milliseconds until the load was
// spread. Empty when there is no other.
std::vector<int> outros_processadores();
void dorme_ms(int ms);
void dorme_us(int us);
