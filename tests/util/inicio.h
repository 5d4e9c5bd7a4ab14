#pragma once
// Builds the engine's global tables once per test program, as start-up does.
void garante_inicio();
