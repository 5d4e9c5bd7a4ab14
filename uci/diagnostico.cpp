/*
 * Describes a position as text for people and scripts, and prints the statistics of the
 * logarithmic evaluation. The Shashin texts run contexto_raiz and then shashin_raiz, and format
 * what these leave in the shared SH_ globals; trata_d keeps that order by printing the Shashin
 * line before the evaluations. The game state comes from the legal moves, the fifty-move counter
 * and the key history.
 */
#include "uci/diagnostico.h"
#include <cstdio>
#include <string>
#include "board/fen.h"
#include "board/jogo.h"
#include "board/lances.h"
#include "board/perft.h"
#include "board/see.h"
#include "eval/avaliacao.h"
#include "eval/contexto.h"
#include "eval/kelto.h"
#include "eval/logaritmo.h"
#include "eval/shashin.h"
#include "platform/plataforma.h"
#include "quarn/quarn.h"

namespace {

// Default stream format of a double: up to six significant digits.
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Two decimals, rounded; no "-0.00".
std::string duas_casas(double v) {
    // -0.004 is formatted as "-0.00" and loses its sign here, while -0.01 keeps it.
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return std::string(b) == "-0.00" ? "0.00" : b;
}

// How often the current position occurred since the last irreversible move, itself included.
int repeticoes(const Posicao& pos) {
    const u64 k = pos.chave();
    int n = 0;
    // With n_historico 40 and regra50 6 the walk visits slots 40 down to 34. A FEN can bring a
    // counter larger than the recorded history, so the index is also held at 0 or above.
    for (int i = n_historico; i >= 0 && i >= n_historico - pos.regra50; i--)
        if (i < MAX_HISTORICO && historico_jogo[i] == k) n++;
    return n;
}

}  // namespace

// " t ..  m ..  ks ..  dk ..  mv .." of the last root analysis.
std::string fatores() {
    static const char* const ROTULOS[] = {"t ", "  m ", "  ks ", "  dk ", "  mv "};
    std::string s;
    for (int i = 0; i < 5; i++) s += ROTULOS[i] + num(SH_F[i]);
    return s;
}

std::string texto_shashin(const Posicao& pos) {
    contexto_raiz(pos);
    shashin_raiz(pos);
    std::string s = "Shashin: ";
    s += fatores();
    s += "  lnS " + num(SH_LNS);
    s += " (";
    s += sh_zona_txt();
    return s += ")";
}

std::string texto_shashin_analise(const Posicao& pos) {
    contexto_raiz(pos);
    shashin_raiz(pos);
    // Short enough for a GUI's engine pane: the zone, its value, then the five factors.
    static const char* const NOMES[] = {" mobility ", " material ", " king ", " density ", " advance "};
    std::string s = sh_zona_txt();
    s += " " + duas_casas(SH_LNS) + ":";
    for (int i = 0; i < 5; i++) s += NOMES[i] + duas_casas(SH_F[i]);
    return s;
}

std::string texto_avaliacoes(const Posicao& pos) {
    std::string s = "Avaliacao (para quem joga): simples ";
    s += std::to_string(avalia(pos));
    s += "  kelto ";
    s += std::to_string(avalia_kelto(pos));
    s += "  quarn ";
    return s += std::to_string(avalia_quarn(pos, -32000, 32000));
}

void trata_d(const Posicao& pos) {
    mostra(pos);
    escreve_linha(std::string(" ").append(texto_shashin(pos)));
    escreve_linha(std::string(" ").append(texto_avaliacoes(pos)));
}

void trata_estado(const Posicao& pos) {
    // Tested before the draws, so a mate given as the counter reaches 100 is reported as mate.
    if (perft(pos, 1) == 0) {  // no legal move
        escreve_linha(pos.em_xeque() ? "estado mate" : "estado afogado");
        return;
    }
    // regra50 counts half-moves, so 100 is fifty moves by each side.
    const bool empate = pos.regra50 >= 100 || repeticoes(pos) >= 3 || material_insuficiente(pos);
    escreve_linha(empate ? "estado empate" : "estado jogo");
}

void trata_logstats(std::istringstream& args) {
    std::string w;
    args >> w;
    if (w == "on") {
        estat_reinicia();
        return;
    }
    // The sums are not cleared here, so asking again prints them again.
    LOG_ESTAT = false;
    const double n = est_n;
    for (int g = 0; g < N_GRUPOS; g++) {
        // Without samples the mean counts as 0, which avoids dividing by zero. The group's offset
        // is then taken off: a mean of 12 with an offset of 10 prints 2.
        const double media = n != 0 ? est_soma[g] / n : 0.0;
        escreve_linha(std::string(NOME_GRUPO[g]) + " media " + num(media - LOG_DESVIO[g]) + " min " +
                      num(est_min[g] - LOG_DESVIO[g]));
    }
}
