#pragma once
// Input polling while a search runs (main thread only).

// True when a line, or the end of input, can be read now without blocking
// (lines already held by the engine's own line reader count).
bool entrada_disponivel();

// Enforces the hard limit (and after a ponderhit, what a normal move would spend), then handles
// every line that is waiting: isready is answered, stop / quit / ponderhit change the search
// flags, anything else is queued in `pendentes`.
void verifica_entrada();
