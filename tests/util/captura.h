#pragma once
// Captures what a function writes to standard output (fd 1), as lines.
#include <functional>
#include <string>
#include <vector>

std::vector<std::string> captura_saida(const std::function<void()>& f);
