"""The referee's rules: perft counts of known positions, and games that end by each rule."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "arbitro"))
import regras  # noqa: E402

PERFT = [
    # (FEN, Chess960, counts at depth 1, 2, ...)
    (regras.FEN_INICIAL, False, [20, 400, 8902, 197281]),
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", False,
     [48, 2039, 97862]),
    ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", False, [14, 191, 2812, 43238]),
    ("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", False, [6, 264, 9467]),
    ("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", False, [44, 1486, 62379]),
    ("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", False,
     [46, 2079, 89890]),
    ("bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", True,
     [21, 528, 12189, 326672]),
    ("2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", True, [21, 807, 18002]),
]

# (start FEN, moves, result and reason at the end, or None: the game goes on)
FINS = [
    (regras.FEN_INICIAL, "f2f3 e7e5 g2g4 d8h4", ("0-1", "Black mates")),
    (regras.FEN_INICIAL, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", ("1-0", "White mates")),
    ("7k/8/6K1/5Q2/8/8/8/8 w - - 0 1", "f5f7", ("1/2-1/2", "stalemate")),
    ("7k/8/6K1/5Q2/8/8/8/8 w - - 0 1", "f5f6", None),
    (regras.FEN_INICIAL, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
     ("1/2-1/2", "threefold repetition")),
    (regras.FEN_INICIAL, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", None),
    # the double step leaves an en passant square that no pawn can take: the same position
    ("4k3/8/8/8/8/8/4P3/4K2R w K - 0 1", "e2e4 e8d7 e1f1 d7e8 f1e1 e8d7 e1f1 d7e8 f1e1", None),
    ("4k3/8/8/8/8/8/1P6/4K1NR w K - 0 1",
     "g1f3 e8d8 f3g1 d8e8 g1f3 e8d8 f3g1 d8e8", ("1/2-1/2", "threefold repetition")),
    # a lost castling right makes a different position
    ("4k3/8/8/8/8/8/1P6/4K2R w K - 0 1", "h1h2 e8d8 h2h1 d8e8 h1h2 e8d8 h2h1 d8e8", None),
    ("4k3/8/8/8/8/8/8/R3K3 w - - 98 80", "a1a2 e8d8", ("1/2-1/2", "fifty-move rule")),
    ("4k3/8/8/8/8/8/8/R3K3 w - - 98 80", "a1a2", None),
    ("4k3/8/8/8/8/8/P7/R3K3 w - - 99 80", "a2a3", None),
    # mate on the hundredth half-move is mate
    ("7k/8/6K1/8/8/8/8/R7 w - - 99 80", "a1a8", ("1-0", "White mates")),
    ("8/8/8/3k4/8/8/3q4/4K3 w - - 0 1", "e1d2", ("1/2-1/2", "insufficient material")),
    ("8/8/8/3k4/8/1n6/3Q4/4K3 b - - 0 1", "b3d2", ("1/2-1/2", "insufficient material")),
    ("8/8/2b5/3k4/8/8/3n4/4K3 w - - 0 1", "e1d2", ("1/2-1/2", "insufficient material")),
    ("8/8/2b5/3k4/8/8/3n4/4K3 w - - 0 1", "e1e2", None),
    # bishops on squares of one colour, and of both
    ("8/8/8/3k4/5b2/8/7p/4K1B1 w - - 0 1", "g1h2", ("1/2-1/2", "insufficient material")),
    ("8/8/8/3k4/8/5b2/7p/4K1B1 w - - 0 1", "g1h2", None),
    ("8/8/8/3k4/8/8/8/3NK1N1 w - - 0 1", "e1e2", None),
]

# (FEN, Chess960, moves that must be legal, moves that must not)
LEGAIS = [
    # castling through an attacked square, out of check, into check
    ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", False, ["e1g1", "e1c1"], ["e1h1", "e1a1"]),
    ("r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", False, ["e1c1"], ["e1g1"]),
    ("r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", False, [], ["e1g1", "e1c1"]),
    ("r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", False, ["e1c1"], ["e1g1"]),
    ("r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", False, ["e1g1"], ["e1c1"]),
    # b1 attacked does not stop the long castling: only the king's squares count
    ("r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", False, ["e1c1", "e1g1"], []),
    # Chess960: king takes rook; the rook that shields the king from a rook on the rank
    ("1k6/8/8/8/8/8/8/RK4R1 w GA - 0 1", True, ["b1g1", "b1a1"], []),
    ("4k3/8/8/8/8/8/8/5KR1 w G - 0 1", True, ["f1g1"], []),
    ("4k3/8/8/8/8/8/8/5KRr w G - 0 1", True, [], ["f1g1"]),
    # en passant, and en passant that uncovers a check on the rank
    ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", False, ["e5d6"], []),
    ("8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", False, [], ["e5d6"]),
    # promotion to every piece, captures included
    ("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", False,
     ["a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8n"], ["a7a8", "a7a8k"]),
]


class Perft(unittest.TestCase):
    def test_contagens(self):
        for fen, c960, contagens in PERFT:
            pos = regras.Posicao(fen)
            for prof, n in enumerate(contagens, 1):
                with self.subTest(fen=fen, prof=prof):
                    self.assertEqual(regras.perft(pos, prof), n)

    def test_fen_ida_e_volta(self):
        for fen, _, _ in PERFT:
            with self.subTest(fen=fen):
                again = regras.Posicao(regras.Posicao(fen).fen())
                self.assertEqual(regras.perft(again, 2), PERFT[[p[0] for p in PERFT].index(fen)][2][1])


class Fins(unittest.TestCase):
    def test_fins(self):
        for fen, lances, esperado in FINS:
            with self.subTest(fen=fen, lances=lances):
                jogo = regras.Jogo(fen)
                for i, l in enumerate(lances.split()):
                    self.assertIsNone(jogo.fim(), "over before %s" % l)
                    self.assertTrue(jogo.joga_texto(l), l)
                self.assertEqual(jogo.fim(), esperado)


class Lances(unittest.TestCase):
    def test_legais(self):
        for fen, c960, sim, nao in LEGAIS:
            pos = regras.Posicao(fen)
            textos = {pos.texto(l, c960) for l in pos.legais()}
            with self.subTest(fen=fen):
                self.assertLessEqual(set(sim), textos)
                self.assertFalse(set(nao) & textos)

    def test_roque_move_torre_e_tira_direitos(self):
        jogo = regras.Jogo("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1")
        self.assertTrue(jogo.joga_texto("e1g1"))
        self.assertEqual(jogo.pos.fen(), "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1")
        self.assertTrue(jogo.joga_texto("a8a1"))
        self.assertEqual(jogo.pos.fen(), "4k2r/8/8/8/8/8/8/r4RK1 w k - 0 2")
        c960 = regras.Jogo("1k6/8/8/8/8/8/8/RK4R1 w GA - 0 1", chess960=True)
        self.assertTrue(c960.joga_texto("b1g1"))
        self.assertEqual(c960.pos.fen(), "1k6/8/8/8/8/8/8/R4RK1 b - - 1 1")

    def test_san(self):
        pos = regras.Posicao("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
        casos = {"e1c1": "O-O-O", "e5f7": "Nxf7", "d5e6": "dxe6", "f3f6": "Qxf6", "a1b1": "Rb1"}
        for texto, san in casos.items():
            self.assertEqual(regras.san(pos, pos.le_lance(texto)), san)
        for fen, texto, san in [("4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1d1", "Rad1"),
                                ("4k3/R7/8/8/8/8/4K3/R7 w - - 0 1", "a1a4", "R1a4"),
                                ("7k/2N5/8/8/8/2N1N3/4K3/8 w - - 0 1", "c3d5", "Nc3d5")]:
            duas = regras.Posicao(fen)
            self.assertEqual(regras.san(duas, duas.le_lance(texto)), san)
        mate = regras.Posicao("7k/8/6K1/8/8/8/8/R7 w - - 0 1")
        self.assertEqual(regras.san(mate, mate.le_lance("a1a8")), "Ra8#")

    def test_fen_invalidos(self):
        for fen in ["8/8/8/8/8/8/8/8 w - - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
                    "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "4k3/8/8/8/8/8/8/4K3 w K - 0 1"]:
            with self.subTest(fen=fen):
                self.assertRaises(ValueError, regras.Posicao, fen)


if __name__ == "__main__":
    unittest.main()
