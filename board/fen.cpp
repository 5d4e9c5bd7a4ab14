/*
 * Turns FEN and move text into the engine's records and back. le_fen fills the board first,
 * because the castling and en passant fields are checked against the pieces standing on it; it
 * rejects only what it cannot read, and posicao_utilizavel separately judges whether the result
 * can be played from. Move text is never parsed: texto_para_lance generates the moves, plays each
 * one and compares its printed form with the text.
 */
#include "board/fen.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include "board/ataques.h"
#include "board/lances.h"
#include "platform/plataforma.h"


namespace {

// Keeps bitboard, occupancy, board and key in step. The square must be empty, since nothing is
// removed first; le_fen visits no square twice, as col only grows within a rank and fila only
// falls.
void poe_peca(Posicao& pos, int peca, int casa) {
    pos.bb[peca] |= bit(casa);
    pos.ocupacao[peca / 6] |= bit(casa);
    pos.tabuleiro[casa] = peca;
    pos.chave_pecas ^= zob_peca[peca][casa];
}

// Reads both KQkq and rook-file letters into roque, which holds the rook's square, or -1 for no
// right. K and Q scan from the board's edge towards the king, so the outermost rook is taken. A
// letter with no matching rook, or whose king is off its back rank, is ignored.
void le_roque(Posicao& pos, const std::string& campo) {
    for (char c : campo) {
        if (c == '-') break;
        const int cor = c < 'a' ? 0 : 1;
        const u64 reis = pos.bb[cor * 6 + REI];
        if (!reis) continue;
        const int k = lsb(reis);
        const int base = 56 * cor;
        if (k < base || k > base + 7) continue;
        const int torre = cor * 6 + TORRE;
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        int achada = -1;
        if (u == 'K') {
            for (int s = base + 7; s > k; s--)
                if (pos.tabuleiro[s] == torre) { achada = s; break; }
        } else if (u == 'Q') {
            for (int s = base; s < k; s++)
                if (pos.tabuleiro[s] == torre) { achada = s; break; }
        } else if (u >= 'A' && u <= 'H') {
            int s = base + (u - 'A');
            if (pos.tabuleiro[s] == torre) achada = s;
        }
        if (achada < 0) continue;
        // The wing comes from the rook's side of the king, not from the letter: with the king on
        // f1 and a rook on b1, 'B' stores 1 in roque[1].
        pos.roque[2 * cor + (achada < k ? 1 : 0)] = achada;
    }
}

// An en passant square is kept only where a double push can just have happened:
// the square and the one behind it empty, the pushed enemy pawn in front of it.
int le_ep(const Posicao& pos, const std::string& campo) {
    if (campo.size() != 2) return -1;
    const int col = campo[0] - 'a', fila = campo[1] - '1';
    if (col < 0 || col > 7 || fila < 0 || fila > 7) return -1;
    const int s = col + 8 * fila;
    // With colour 0 to move, "e6" is square 44: 44 and 52 must be empty and an enemy pawn must
    // stand on 36. Whether a pawn can take there is not asked.
    if (pos.vez == 0) {
        if (fila != 5 || pos.tabuleiro[s] != VAZIO || pos.tabuleiro[s + 8] != VAZIO ||
            pos.tabuleiro[s - 8] != 6 + PEAO)
            return -1;
    } else {
        if (fila != 2 || pos.tabuleiro[s] != VAZIO || pos.tabuleiro[s - 8] != VAZIO ||
            pos.tabuleiro[s + 8] != PEAO)
            return -1;
    }
    return s;
}

}  // namespace

// On false `pos` is left partly written. Fields after the side to move may be absent: they then
// read as "-", "-", 0 and 1.
bool le_fen(Posicao& pos, const std::string& fen) {
    std::memset(&pos, 0, sizeof pos);
    for (auto& t : pos.tabuleiro) t = VAZIO;
    pos.ep = -1;
    for (auto& r : pos.roque) r = -1;
    pos.num_lance = 1;

    std::istringstream in(fen);
    std::string colocacao, vez, roque = "-", ep = "-";
    if (!(in >> colocacao >> vez)) return false;
    in >> roque >> ep;
    int r50 = 0, num = 1;
    if (in >> r50) in >> num;

    // Ranks come from the eighth down. In "4k3" the 4 moves col to 4, and the king lands on 4 + 56
    // = 60.
    int col = 0, fila = 7;
    for (char c : colocacao) {
        if (c == '/') {
            col = 0;
            fila--;
        } else if (c >= '1' && c <= '8') {
            col += c - '0';
        } else {
            const char* q = std::strchr(LETRAS_PECAS, c);
            // strchr also matches the string's terminator, so a NUL character needs its own test.
            if (c == '\0' || !q || col < 0 || col > 7 || fila < 0) return false;
            poe_peca(pos, int(q - LETRAS_PECAS), col + 8 * fila);
            col++;
        }
    }
    // The side must be set before le_ep, which picks the rank to accept by it.
    pos.vez = vez == "b" ? 1 : 0;
    le_roque(pos, roque);
    pos.ep = le_ep(pos, ep);
    // Counters beyond any real game are capped, so that playing moves cannot overflow them.
    constexpr int CONTADOR_MAX = 1 << 30;
    pos.regra50 = std::min(r50, CONTADOR_MAX);
    pos.num_lance = std::min(num, CONTADOR_MAX);
    return true;
}

bool posicao_utilizavel(const Posicao& pos) {
    constexpr u64 FILAS_EXTREMAS = 0xFF000000000000FFULL;
    for (int cor = 0; cor < 2; cor++) {
        const u64* b = pos.bb + cor * 6;
        // This count comes before the check test at the end, which needs a king square to look at.
        if (popcount(b[REI]) != 1) return false;
        if (popcount(pos.ocupacao[cor]) > 16) return false;
        const int peoes = popcount(b[PEAO]);
        if (peoes > 8 || (b[PEAO] & FILAS_EXTREMAS)) return false;
        // Every piece beyond the initial set must come from a promoted pawn.
        int extra = 0;
        const int iniciais[5] = {0, 2, 2, 2, 1};
        // Missing pieces do not offset extra ones: three knights and two queens make 2 extra, so
        // at most 6 pawns may remain.
        for (int t = CAVALO; t <= DAMA; t++) extra += std::max(0, popcount(b[t]) - iniciais[t]);
        if (peoes + extra > 8) return false;
    }
    // le_fen caps the counter only from above, so a negative one gets this far.
    if (pos.regra50 < 0) return false;
    // The side that has just moved may not be in check.
    return casa_atacada(pos, casa_rei(pos, 1 - pos.vez), pos.vez, pos.ocupacao[0] | pos.ocupacao[1]) == false;
}

std::string casa_txt(int casa) {
    std::string s(2, ' ');
    s[0] = char('a' + (casa & 7));
    s[1] = char('1' + (casa >> 3));
    return s;
}

std::string lance_txt(const Posicao&, unsigned lance) {
    const int de = lance_de(lance);
    int para = lance_para(lance);
    // Castling is stored as the king going to its own rook's square. Outside CHESS960 e1h1 prints
    // as e1g1, and e8a8 as e8c8.
    if (lance_tipo(lance) == LANCE_ROQUE && !CHESS960) para = (de & 56) + (para > de ? 6 : 2);
    std::string t = casa_txt(de) + casa_txt(para);
    if (lance_tipo(lance) == LANCE_PROMOCAO) t += "nbrq"[lance_promo(lance)];
    return t;
}

bool texto_para_lance(const Posicao& pos, const std::string& texto, unsigned& lance) {
    ListaLances lista;
    lista.n = 0;
    gera_lances(pos, lista, false);
    Posicao filho;
    for (int i = 0; i < lista.n; i++) {
        const unsigned m = lista.lances[i];
        executa_lance(pos, filho, m);
        if (!lance_legal(filho)) continue;
        bool igual = lance_txt(pos, m) == texto;
        // A king step can share its text with castling, as f1g1 does with the king on f1.
        // gera_lances lists king steps before castling, so a legal step wins.
        if (!igual && lance_tipo(m) == LANCE_ROQUE) {
            // Both castling notations are accepted whatever the mode.
            CHESS960 = !CHESS960;
            igual = lance_txt(pos, m) == texto;
            CHESS960 = !CHESS960;
        }
        if (igual) {
            lance = m;
            return true;
        }
    }
    return false;
}

void mostra(const Posicao& pos) {
    for (int fila = 7; fila >= 0; fila--) {
        std::string l = " ";
        l += char('1' + fila);
        l += ' ';
        for (int col = 0; col < 8; col++) {
            const int p = pos.tabuleiro[col + 8 * fila];
            l += ' ';
            l += p == VAZIO ? '.' : LETRAS_PECAS[p];
        }
        escreve_linha(l);
    }
    escreve_linha("    a b c d e f g h");
    std::string l = " Vez: ";
    l += pos.vez == 0 ? "brancas" : "pretas";
    l += "   En passant: ";
    l += pos.ep >= 0 ? casa_txt(pos.ep) : "-";
    l += "   Roque:";
    for (int i = 0; i < 4; i++)
        if (pos.roque[i] >= 0) {
            // The square shown is the castling rook's, not the king's destination.
            l += ' ';
            l += i < 2 ? 'B' : 'P';
            l += casa_txt(pos.roque[i]);
        }
    escreve_linha(l);
}
