/*
 * Turns a chess engine's text output into values a test can compare. le_info reads one line word
 * by word into an Info, and infos keeps the lines it accepts. The score stays as text in valor,
 * which ordem and mate parse again on each call.
 */
#include "info.h"
#include <sstream>

int Info::ordem() const {
    std::istringstream ss(valor);
    std::string tipo;
    int v = 0;
    ss >> tipo >> v;
    // A shorter win ranks higher and a longer loss ranks higher: "mate 3" gives 999997, "mate -2"
    // gives -999998, "mate -5" gives -999995.
    if (tipo == "mate") return v > 0 ? 1000000 - v : -1000000 - v;
    return v;
}

int Info::mate() const {
    std::istringstream ss(valor);
    std::string tipo;
    int v = 0;
    ss >> tipo >> v;
    return tipo == "mate" && v > 0 ? v : 0;
}

std::optional<Info> le_info(const std::string& linha) {
    std::istringstream ss(linha);
    std::string w;
    if (!(ss >> w) || w != "info" || !(ss >> w) || w != "depth") return std::nullopt;
    Info r;
    ss >> r.prof;
    bool com_valor = false;
    while (ss >> w) {
        if (w == "seldepth") {
            ss >> r.seldepth;
        } else if (w == "multipv") {
            ss >> r.multipv;
        } else if (w == "score") {
            std::string tipo, v;
            ss >> tipo >> v;
            r.valor = tipo + " " + v;
            com_valor = true;
            const auto pos = ss.tellg();
            std::string b;
            if (ss >> b && (b == "lowerbound" || b == "upperbound"))
                r.limite = b;
            else {
                // The word was no bound, so it is handed back to the outer loop. In "score cp 12
                // nodes 500", "nodes" would otherwise be swallowed and 500 skipped as an unknown
                // word.
                ss.clear();
                ss.seekg(pos);
            }
        } else if (w == "nodes") {
            ss >> r.nos;
        } else if (w == "hashfull") {
            ss >> r.hashfull;
        } else if (w == "wdl") {
            int v = 0;
            // The count is tested before the read, so the word after the third number stays in the
            // stream.
            for (int i = 0; i < 3 && ss >> v; i++) r.wdl.push_back(v);
        } else if (w == "tbhits") {
            ss >> r.tbhits;
        } else if (w == "pv") {
            while (ss >> w) r.pv.push_back(w);
        }
    }
    // A depth line with no score, such as "info depth 5 currmove e2e4", is rejected here.
    if (!com_valor) return std::nullopt;
    return r;
}

std::string sem_tempo(const std::string& linha) {
    std::istringstream ss(linha);
    std::string w, r;
    while (ss >> w) {
        if (w == "time" || w == "nps" || w == "hashfull") {
            ss >> w;
            continue;
        }
        // Words are rejoined with single spaces, so differences in spacing vanish too.
        if (!r.empty()) r += ' ';
        r += w;
    }
    return r;
}

std::vector<Info> infos(const std::vector<std::string>& linhas) {
    std::vector<Info> r;
    for (const auto& l : linhas)
        if (auto i = le_info(l)) r.push_back(*i);
    return r;
}

std::string bestmove(const std::vector<std::string>& linhas) {
    // rfind from position 0 is a prefix test.
    if (linhas.empty() || linhas.back().rfind("bestmove ", 0) != 0) return "";
    std::istringstream ss(linhas.back());
    std::string w, m;
    ss >> w >> m;
    return m;
}
