#include "board/perft.h"
#include <sstream>
#include "board/fen.h"
#include "board/lances.h"
#include "platform/plataforma.h"

namespace {

// The last ply: each move is still made and tested, the count taken without a branch. With
// the side to move a constant the compiler reads the child's bitboards at fixed offsets and
// drops the writes to the child that the test never reads (squares, key). Out of check a
// move other than the king's needs only the slider part of the test.
template <int LADO>
std::uint64_t folhas_lado(const Posicao& pos, const ListaLances& lista) {
    std::uint64_t total = 0;
    if (pos.em_xeque()) {
        for (int i = 0; i < lista.n; i++) {
            if (pos.vez != LADO) __builtin_unreachable();  // what make-move will read as the side
            Posicao filho;
            executa_lance(pos, filho, lista.lances[i]);
            total += lance_legal(filho);
        }
        return total;
    }
    const int rei = casa_rei(pos, LADO);
    for (int i = 0; i < lista.n; i++) {
        if (pos.vez != LADO) __builtin_unreachable();
        const unsigned m = lista.lances[i];
        Posicao filho;
        executa_lance(pos, filho, m);
        total += lance_de(m) == rei ? lance_legal(filho) : lance_legal_sem_xeque(filho, rei);
    }
    return total;
}

inline std::uint64_t folhas(const Posicao& pos) {
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    return pos.vez == 0 ? folhas_lado<0>(pos, lista) : folhas_lado<1>(pos, lista);
}

}  // namespace

std::uint64_t perft(const Posicao& pos, int profundidade) {
    if (profundidade < 2) return folhas(pos);
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    std::uint64_t total = 0;
    Posicao filho;
    if (profundidade == 2) {
        for (int i = 0; i < lista.n; i++) {
            executa_lance(pos, filho, lista.lances[i]);
            if (lance_legal(filho)) total += folhas(filho);
        }
        return total;
    }
    for (int i = 0; i < lista.n; i++) {
        executa_lance(pos, filho, lista.lances[i]);
        if (lance_legal(filho)) total += perft(filho, profundidade - 1);
    }
    return total;
}

void divide(const Posicao& pos, int profundidade) {
    const std::int64_t inicio = agora_ns();
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    std::uint64_t total = 0;
    Posicao filho, neto;
    for (int i = 0; i < lista.n; i++) {
        executa_lance(pos, filho, lista.lances[i]);
        if (!lance_legal(filho)) continue;
        std::uint64_t n = 0;
        if (profundidade <= 1) {
            n = 1;
        } else {
            ListaLances respostas;
            respostas.n = 0;
            gera_lances(filho, respostas, false);
            for (int j = 0; j < respostas.n; j++) {
                executa_lance(filho, neto, respostas.lances[j]);
                if (!lance_legal(neto)) continue;
                n += profundidade == 2 ? 1 : perft(neto, profundidade - 2);
            }
        }
        escreve_linha(lance_txt(pos, lista.lances[i]) + ": " + std::to_string(n));
        total += n;
    }
    const double t = double(agora_ns() - inicio) * 1e-9;
    const std::uint64_t velocidade = t > 0 ? std::uint64_t(double(total) / t) : 0;
    escreve_linha("");
    escreve_linha("Nodes searched: " + std::to_string(total));
    std::ostringstream l;
    l << "Tempo: " << t << " s  (" << velocidade << " posicoes/s)";
    escreve_linha(l.str());
}
