#include "board/perft.h"
#include <sstream>
#include "board/fen.h"
#include "board/geracao.h"
#include "board/lances.h"
#include "platform/plataforma.h"

namespace {

std::uint64_t folhas(const Posicao& pos);

// When the other side has exactly one slider on a line through the mover's king that it moves
// along: out of check, after a move that is not the king's, the child's king is attacked exactly
// when that slider is still on the board and nothing stands between. The slider part of
// lance_legal by attacker instead of by magic lookup from the king (two lookups, the dear part
// of the last ply); with none or several the lookups stay.
struct Linhas {
    bool usa = false;
    u64 casa = 0;
    u64 vao = 0;

    template <int LADO>
    void prepara(const Posicao& pos, int rei) {
        const u64* bb = pos.bb + (1 - LADO) * 6;
        const u64 c = (raios_bispo[rei] & (bb[BISPO] | bb[DAMA])) | (raios_torre[rei] & (bb[TORRE] | bb[DAMA]));
        if (c == 0 || (c & (c - 1))) return;
        usa = true;
        casa = c;
        vao = entre[rei][lsb(c)];
    }
    template <int LADO>
    bool rei_atacado(const Posicao& filho) const {
        const u64 occ = filho.ocupacao[0] | filho.ocupacao[1];
        const u64* bb = filho.bb + (1 - LADO) * 6;
        return (casa & (bb[BISPO] | bb[TORRE] | bb[DAMA])) && !(vao & occ);
    }
};

// The last ply, taken from the generator as the moves are found: each one is made and tested,
// nothing is stored. Out of check a move other than the king's needs only the slider part of
// the test; promotions, en passant and castling go through the whole make-move.
template <int LADO, bool XEQUE>
struct ContaFolhas {
    const Posicao& pos;
    int rei;
    const Linhas& linhas;
    std::uint64_t total = 0;

    void completo(unsigned m) {
        if (pos.vez != LADO) __builtin_unreachable();  // what make-move will read as the side
        Posicao filho;
        executa_lance(pos, filho, m);
        total += lance_legal(filho);
    }
    template <int PECA>
    void lance(int de, int para, int tipo, int promo) {
        if (tipo != LANCE_NORMAL) return completo(faz_lance(de, para, tipo, promo));
        Posicao filho;
        executa_lance<Campos::LEGALIDADE, PECA, LADO>(pos, filho, de, para, LANCE_NORMAL, 0);
        if (XEQUE || PECA == REI)
            total += lance_legal(filho);
        else if (linhas.usa)
            total += !linhas.template rei_atacado<LADO>(filho);
        else
            total += lance_legal_sem_xeque(filho, rei);
    }
};

// Everything inlined: the compiler's own budget left the legality test out of line here.
template <int LADO, bool XEQUE>
[[gnu::flatten]] std::uint64_t folhas_lado(const Posicao& pos) {
    Linhas linhas;
    if (!XEQUE) linhas.prepara<LADO>(pos, casa_rei(pos, LADO));
    ContaFolhas<LADO, XEQUE> c{pos, casa_rei(pos, LADO), linhas};
    gera_para<LADO, false>(pos, c);
    return c.total;
}

[[gnu::noinline]] std::uint64_t folhas(const Posicao& pos) {
    const bool xeque = pos.em_xeque();
    if (pos.vez == 0) return xeque ? folhas_lado<0, true>(pos) : folhas_lado<0, false>(pos);
    return xeque ? folhas_lado<1, true>(pos) : folhas_lado<1, false>(pos);
}

// The plies above the last: each legal move's subtree, the moves taken from the generator.
template <int LADO>
struct Ramos {
    const Posicao& pos;
    int profundidade;
    std::uint64_t total = 0;

    void desce(unsigned m) {
        if (pos.vez != LADO) __builtin_unreachable();
        Posicao filho;
        executa_lance(pos, filho, m);
        if (!lance_legal(filho)) return;
        total += profundidade == 2 ? folhas(filho) : perft(filho, profundidade - 1);
    }
    template <int PECA>
    void lance(int de, int para, int tipo, int promo) {
        desce(faz_lance(de, para, tipo, promo));
    }
};

template <int LADO>
[[gnu::flatten]] std::uint64_t ramos(const Posicao& pos, int profundidade) {
    Ramos<LADO> r{pos, profundidade};
    gera_para<LADO, false>(pos, r);
    return r.total;
}

}  // namespace

std::uint64_t perft(const Posicao& pos, int profundidade) {
    if (profundidade < 2) return folhas(pos);
    return pos.vez == 0 ? ramos<0>(pos, profundidade) : ramos<1>(pos, profundidade);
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
