"""Rules of chess for the referee: positions from FEN, legal moves (castling in standard chess
and Chess960, en passant, promotion), move text in UCI notation, and the ends of a game (mate,
stalemate, threefold repetition, fifty moves, insufficient material).

Squares 0..63 with a1 = 0; pieces are the FEN letters, '' an empty square. A move is a tuple
(from, to, promotion letter or ''); castling is coded as the king taking its own rook, which
serves standard chess and Chess960 alike.
"""

FEN_INICIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

BRANCO, PRETO = 0, 1
ORTOGONAIS = ((1, 0), (-1, 0), (0, 1), (0, -1))
DIAGONAIS = ((1, 1), (1, -1), (-1, 1), (-1, -1))
SALTOS_CAVALO = ((1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2))
PASSOS_REI = ORTOGONAIS + DIAGONAIS


class ErroFen(ValueError):
    pass


def cor_de(peca):
    return BRANCO if peca.isupper() else PRETO


def nome_casa(c):
    return "abcdefgh"[c % 8] + str(c // 8 + 1)


def casa_de(texto):
    if len(texto) != 2 or texto[0] not in "abcdefgh" or texto[1] not in "12345678":
        raise ValueError("bad square %r" % texto)
    return "abcdefgh".index(texto[0]) + 8 * (int(texto[1]) - 1)


def _alvos(passos):
    tab = []
    for c in range(64):
        f, r = c % 8, c // 8
        tab.append(tuple((r + dr) * 8 + f + df for df, dr in passos
                         if 0 <= f + df < 8 and 0 <= r + dr < 8))
    return tuple(tab)


def _raios(direcoes):
    tab = []
    for c in range(64):
        raios = []
        for df, dr in direcoes:
            f, r, raio = c % 8 + df, c // 8 + dr, []
            while 0 <= f < 8 and 0 <= r < 8:
                raio.append(r * 8 + f)
                f, r = f + df, r + dr
            if raio:
                raios.append(tuple(raio))
        tab.append(tuple(raios))
    return tuple(tab)


CAVALO = _alvos(SALTOS_CAVALO)
REI = _alvos(PASSOS_REI)
RAIOS_ORT = _raios(ORTOGONAIS)
RAIOS_DIAG = _raios(DIAGONAIS)
# squares from which a pawn of the colour attacks the square
PEAO_ATACANTES = (_alvos(((-1, -1), (1, -1))), _alvos(((-1, 1), (1, 1))))


def colocacao(casas):
    """The piece-placement field of a FEN from 64 squares, a1 first, empty ones falsy."""
    linhas = []
    for r in range(7, -1, -1):
        s, vazias = "", 0
        for f in range(8):
            x = casas[r * 8 + f]
            if x:
                s += (str(vazias) if vazias else "") + x
                vazias = 0
            else:
                vazias += 1
        linhas.append(s + (str(vazias) if vazias else ""))
    return "/".join(linhas)


class Posicao:
    __slots__ = ("casas", "vez", "roques", "ep", "meio", "numero")

    def __init__(self, fen=FEN_INICIAL):
        campos = fen.split()
        if len(campos) < 4:
            raise ErroFen("FEN needs at least four fields: %r" % fen)
        linhas = campos[0].split("/")
        if len(linhas) != 8:
            raise ErroFen("FEN board needs eight ranks: %r" % fen)
        self.casas = [""] * 64
        for i, linha in enumerate(linhas):
            r, f = 7 - i, 0
            for ch in linha:
                if ch.isdigit():
                    f += int(ch)
                elif ch in "PNBRQKpnbrqk":
                    if f > 7:
                        raise ErroFen("rank too long: %r" % linha)
                    self.casas[r * 8 + f] = ch
                    f += 1
                else:
                    raise ErroFen("bad piece %r" % ch)
            if f != 8:
                raise ErroFen("rank of %d squares: %r" % (f, linha))
        if self.casas.count("K") != 1 or self.casas.count("k") != 1:
            raise ErroFen("each side needs one king: %r" % fen)
        if campos[1] not in ("w", "b"):
            raise ErroFen("bad side to move %r" % campos[1])
        self.vez = BRANCO if campos[1] == "w" else PRETO
        self.roques = frozenset(self._le_roques(campos[2]))
        self.ep = -1 if campos[3] == "-" else casa_de(campos[3])
        self.meio = int(campos[4]) if len(campos) > 4 else 0
        self.numero = int(campos[5]) if len(campos) > 5 else 1

    def _le_roques(self, texto):
        if texto == "-":
            return []
        roques = []
        for ch in texto:
            cor = BRANCO if ch.isupper() else PRETO
            base = 0 if cor == BRANCO else 56
            torre = "R" if cor == BRANCO else "r"
            rei = self.casas.index("K" if cor == BRANCO else "k")
            if rei // 8 != base // 8:
                raise ErroFen("castling right %r with the king off its first rank" % ch)
            up = ch.upper()
            if up in "KQ":
                # the outermost rook on that side of the king (X-FEN)
                fileiras = range(7, rei % 8, -1) if up == "K" else range(0, rei % 8)
                achada = [base + f for f in fileiras if self.casas[base + f] == torre][:1]
            elif up in "ABCDEFGH":
                achada = [base + "ABCDEFGH".index(up)]
            else:
                raise ErroFen("bad castling letter %r" % ch)
            if not achada or self.casas[achada[0]] != torre:
                raise ErroFen("castling right %r without its rook" % ch)
            roques.append(achada[0])
        return roques

    def copia(self):
        p = Posicao.__new__(Posicao)
        p.casas, p.vez, p.roques = self.casas[:], self.vez, self.roques
        p.ep, p.meio, p.numero = self.ep, self.meio, self.numero
        return p

    def rei(self, cor):
        return self.casas.index("K" if cor == BRANCO else "k")

    def atacada(self, c, por):
        """Whether a piece of colour `por` attacks square c."""
        casas = self.casas
        if por == BRANCO:
            p, n, b, r, q, k = "PNBRQK"
        else:
            p, n, b, r, q, k = "pnbrqk"
        for a in PEAO_ATACANTES[por][c]:
            if casas[a] == p:
                return True
        for a in CAVALO[c]:
            if casas[a] == n:
                return True
        for a in REI[c]:
            if casas[a] == k:
                return True
        for raio in RAIOS_ORT[c]:
            for a in raio:
                x = casas[a]
                if x:
                    if x == r or x == q:
                        return True
                    break
        for raio in RAIOS_DIAG[c]:
            for a in raio:
                x = casas[a]
                if x:
                    if x == b or x == q:
                        return True
                    break
        return False

    def em_xeque(self):
        return self.atacada(self.rei(self.vez), 1 - self.vez)

    # ------------------------------------------------------------------ moves

    def _pseudo(self):
        casas, vez = self.casas, self.vez
        lances = []
        frente, inicial, ultima = (8, 1, 7) if vez == BRANCO else (-8, 6, 0)
        for de in range(64):
            x = casas[de]
            if not x or cor_de(x) != vez:
                continue
            k = x.upper()
            if k == "P":
                alvos = []
                um = de + frente
                if not casas[um]:
                    alvos.append(um)
                    if de // 8 == inicial and not casas[um + frente]:
                        alvos.append(um + frente)
                for a in (um - 1, um + 1):
                    if abs(a % 8 - de % 8) == 1:
                        y = casas[a]
                        if (y and cor_de(y) != vez) or a == self.ep:
                            alvos.append(a)
                for a in alvos:
                    if a // 8 == ultima:
                        lances.extend((de, a, pr) for pr in "qrbn")
                    else:
                        lances.append((de, a, ""))
                continue
            if k == "N" or k == "K":
                for a in (CAVALO if k == "N" else REI)[de]:
                    y = casas[a]
                    if not y or cor_de(y) != vez:
                        lances.append((de, a, ""))
                continue
            raios = ((RAIOS_ORT[de] if k != "B" else ()) + (RAIOS_DIAG[de] if k != "R" else ()))
            for raio in raios:
                for a in raio:
                    y = casas[a]
                    if y:
                        if cor_de(y) != vez:
                            lances.append((de, a, ""))
                        break
                    lances.append((de, a, ""))
        return lances

    def _roques(self):
        vez, casas = self.vez, self.casas
        base = 0 if vez == BRANCO else 56
        rei = self.rei(vez)
        lances = []
        for torre in self.roques:
            if torre // 8 != base // 8:
                continue
            lado_rei = torre > rei
            rei_fim = base + (6 if lado_rei else 2)
            torre_fim = base + (5 if lado_rei else 3)
            livres = set(range(min(rei, rei_fim), max(rei, rei_fim) + 1))
            livres |= set(range(min(torre, torre_fim), max(torre, torre_fim) + 1))
            livres -= {rei, torre}
            if any(casas[c] for c in livres):
                continue
            caminho = range(min(rei, rei_fim), max(rei, rei_fim) + 1)
            if any(self.atacada(c, 1 - vez) for c in caminho):
                continue
            lances.append((rei, torre, ""))
        return lances

    def e_roque(self, lance):
        de, para, _ = lance
        x, y = self.casas[de], self.casas[para]
        return x in ("K", "k") and y != "" and cor_de(x) == cor_de(y)

    def joga(self, lance):
        """The position after the move (the move is taken as legal)."""
        de, para, promo = lance
        p = self.copia()
        casas, vez = p.casas, self.vez
        x = casas[de]
        base = 0 if vez == BRANCO else 56
        captura = casas[para] != "" and not self.e_roque(lance)
        p.ep = -1
        if self.e_roque(lance):
            lado_rei = para > de
            torre = casas[para]
            casas[de] = casas[para] = ""
            casas[base + (6 if lado_rei else 2)] = x
            casas[base + (5 if lado_rei else 3)] = torre
        else:
            if x in ("P", "p"):
                if para == self.ep and not casas[para]:
                    casas[para - (8 if vez == BRANCO else -8)] = ""
                    captura = True
                if abs(para - de) == 16:
                    p.ep = (de + para) // 2
                if promo:
                    x = promo.upper() if vez == BRANCO else promo
            casas[para] = x
            casas[de] = ""
        if x in ("K", "k"):
            p.roques = frozenset(t for t in p.roques if t // 8 != base // 8)
        elif p.roques & {de, para}:
            p.roques = p.roques - {de, para}
        p.meio = 0 if captura or self.casas[de] in ("P", "p") else self.meio + 1
        if vez == PRETO:
            p.numero += 1
        p.vez = 1 - vez
        return p

    def legais(self):
        lances = []
        vez = self.vez
        for l in self._pseudo():
            depois = self.joga(l)
            if not depois.atacada(depois.rei(vez), 1 - vez):
                lances.append(l)
        if not self.em_xeque():
            for l in self._roques():
                depois = self.joga(l)  # a Chess960 rook may have shielded the king
                if not depois.atacada(depois.rei(vez), 1 - vez):
                    lances.append(l)
        return lances

    # ------------------------------------------------------------- text

    def texto(self, lance, chess960=False):
        """UCI text: castling as the king's move, or king takes rook in Chess960."""
        de, para, promo = lance
        if self.e_roque(lance) and not chess960:
            base = de - de % 8
            para = base + (6 if para > de else 2)
        return nome_casa(de) + nome_casa(para) + promo

    def le_lance(self, texto, chess960=False, legais=None):
        """The legal move that the text names, or None."""
        for l in (self.legais() if legais is None else legais):
            if self.texto(l, chess960) == texto:
                return l
        return None

    def fen(self):
        roques = ""
        for cor in (BRANCO, PRETO):
            rei = self.rei(cor)
            torre = "R" if cor == BRANCO else "r"
            for t in sorted(self.roques, reverse=True):
                if (t < 8) != (cor == BRANCO):
                    continue
                base = t - t % 8
                lado = range(t + 1, base + 8) if t > rei else range(base, t)
                if any(self.casas[c] == torre for c in lado):
                    letra = "ABCDEFGH"[t % 8]   # not the outermost rook: name its file
                else:
                    letra = "K" if t > rei else "Q"
                roques += letra if cor == BRANCO else letra.lower()
        ep = nome_casa(self.ep) if self.ep >= 0 else "-"
        return "%s %s %s %s %d %d" % (colocacao(self.casas), "wb"[self.vez], roques or "-", ep,
                                       self.meio, self.numero)

    def chave(self):
        """What makes two positions the same for repetition: the board, the side to move, the
        castling rights and an en passant square only when the capture is legal."""
        ep = -1
        if self.ep >= 0 and any(l[1] == self.ep and self.casas[l[0]] in ("P", "p")
                                for l in self.legais()):
            ep = self.ep
        return (tuple(self.casas), self.vez, self.roques, ep)


def san(pos, lance, legais=None):
    """Standard algebraic notation of a legal move, with + or # after it."""
    de, para, promo = lance
    if pos.e_roque(lance):
        texto = "O-O" if para > de else "O-O-O"
    else:
        x = pos.casas[de].upper()
        captura = pos.casas[para] != "" or (x == "P" and para == pos.ep)
        if x == "P":
            texto = (nome_casa(de)[0] + "x" if captura else "") + nome_casa(para)
            if promo:
                texto += "=" + promo.upper()
        else:
            rivais = [l[0] for l in (pos.legais() if legais is None else legais)
                      if l[1] == para and l[0] != de and pos.casas[l[0]] == pos.casas[de]
                      and not pos.e_roque(l)]
            marca = ""
            if rivais:
                if all(r % 8 != de % 8 for r in rivais):
                    marca = nome_casa(de)[0]
                elif all(r // 8 != de // 8 for r in rivais):
                    marca = nome_casa(de)[1]
                else:
                    marca = nome_casa(de)
            texto = x + marca + ("x" if captura else "") + nome_casa(para)
    depois = pos.joga(lance)
    if depois.em_xeque():
        texto += "#" if not depois.legais() else "+"
    return texto


def material_insuficiente(pos):
    """Neither side can mate: bare kings, one minor piece, or bishops all on one colour."""
    outras = [(c, x) for c, x in enumerate(pos.casas) if x and x not in ("K", "k")]
    if not outras:
        return True
    if len(outras) == 1 and outras[0][1] in "NBnb":
        return True
    if all(x in "Bb" for _, x in outras):
        return len({(c % 8 + c // 8) % 2 for c, _ in outras}) == 1
    return False


def perft(pos, prof):
    lances = pos.legais()
    if prof <= 1:
        return len(lances) if prof == 1 else 1
    return sum(perft(pos.joga(l), prof - 1) for l in lances)


class Jogo:
    """A game from a start position: the moves played, the keys for repetition, the end."""

    def __init__(self, fen=FEN_INICIAL, chess960=False):
        self.inicio = fen
        self.chess960 = chess960
        self.pos = Posicao(fen)
        self.lances = []          # UCI texts
        self.chaves = [self.pos.chave()]
        self._legais = self.pos.legais()

    def legais(self):
        return self._legais

    def copia(self):
        j = Jogo.__new__(Jogo)
        j.inicio, j.chess960, j.pos = self.inicio, self.chess960, self.pos
        j.lances, j.chaves, j._legais = list(self.lances), list(self.chaves), self._legais
        return j

    def joga_texto(self, texto):
        """Plays the move named by the text; False (and nothing played) when it is not legal."""
        l = self.pos.le_lance(texto, self.chess960, self._legais)
        if l is None:
            return False
        self.lances.append(texto)
        self.pos = self.pos.joga(l)
        self._legais = self.pos.legais()
        if self.pos.meio == 0:
            self.chaves = []
        self.chaves.append(self.pos.chave())
        return True

    def fim(self):
        """(result, reason) when the game is over by the rules, else None."""
        if not self._legais:
            if self.pos.em_xeque():
                return ("0-1" if self.pos.vez == BRANCO else "1-0",
                        "%s mates" % ("Black" if self.pos.vez == BRANCO else "White"))
            return "1/2-1/2", "stalemate"
        if material_insuficiente(self.pos):
            return "1/2-1/2", "insufficient material"
        if self.pos.meio >= 100:
            return "1/2-1/2", "fifty-move rule"
        if self.chaves.count(self.chaves[-1]) >= 3:
            return "1/2-1/2", "threefold repetition"
        return None
