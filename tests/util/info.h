#pragma once
// Reading the engine's "info depth ... pv ..." lines.
#include <optional>
#include <string>
#include <vector>

struct Info {
    int prof = 0;
    int seldepth = 0;
    int multipv = 0;         // 0: the line has no "multipv"
    std::string valor;       // "cp 12" / "mate 3" / "mate -2"
    std::string limite;      // "", "lowerbound" or "upperbound"
    long long nos = -1;
    int hashfull = -1;       // -1: absent
    std::vector<int> wdl;    // win, draw, loss per mille; empty: absent
    long long tbhits = -1;   // -1: absent
    std::vector<std::string> pv;

    // The score on one scale for comparisons: mates beyond every centipawn score, shorter ones higher.
    int ordem() const;
    // Moves to mate of a "mate k" score with k > 0; 0 otherwise.
    int mate() const;
};

// A line "info depth D ... score ... pv ..." read, or nothing for other lines (currmove,
// strings, the node line).
std::optional<Info> le_info(const std::string& linha);

// The line without the words that change from run to run: time, nps and hashfull with their values.
std::string sem_tempo(const std::string& linha);

// Every info depth line among the lines, in order.
std::vector<Info> infos(const std::vector<std::string>& linhas);

// The move of the last line when it is "bestmove ..."; "" otherwise.
std::string bestmove(const std::vector<std::string>& linhas);
