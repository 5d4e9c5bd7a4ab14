#pragma once
// Input polling while a search runs, and while "go infinite" waits for stop (main thread only).

// True when a line, or the end of input, can be read now without blocking
// (lines already held by the engine's own line reader count).
bool entrada_disponivel();

// Applies the clock's stop rule and the node limit, then handles the input lines: isready is
// answered, stop / quit / ponderhit change the search flags, anything else is queued in
// `pendentes`. Without `espera`, every line that is waiting; with it, one line, waiting for it
// (a ponderhit then also ends the wait of a "go infinite").
void verifica_entrada(bool espera = false);
