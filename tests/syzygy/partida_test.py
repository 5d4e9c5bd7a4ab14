"""Games through the match runner, Kelto with the tables against Kelto without: from KBN v K the
side with the tables mates within the fifty-move rule, and in a drawn KR v KB it never loses.

    partida_test.py ENGINE [TABLES]    (TABLES: the path of the SyzygyPath option)
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
ARBITRO = os.path.join(AQUI, "..", "..", "scripts", "arbitro", "arbitro.py")
DADOS = os.path.join(AQUI, "..", "data", "syzygy")
MOTOR = sys.argv[1] if len(sys.argv) > 1 else "build/kelto"
TABELAS = sys.argv[2] if len(sys.argv) > 2 else os.path.join(DADOS, "tres") + ":" + os.path.join(DADOS, "quatro")

KBNK = "8/8/8/4k3/8/8/8/KBN5 w - - 0 1"      # a mate 29 moves away with best defence
KRKB = "1k6/8/8/8/8/8/2b5/R3K3 b - - 0 1"    # drawn; six of the twelve moves lose


def partidas(fen):
    """The pair of games from fen, each side once with the tables; their records."""
    with tempfile.TemporaryDirectory() as pasta:
        aberturas = os.path.join(pasta, "aberturas.txt")
        with open(aberturas, "w") as f:
            f.write("fen " + fen + "\n")
        args = [sys.executable, ARBITRO, "--engine", "tabelas=" + MOTOR, "--engine", "sem=" + MOTOR,
                "--option", "tabelas:SyzygyPath=" + TABELAS, "--each", "Hash=16", "--tc", "6+0.06",
                "--games", "2", "--concurrency", "2", "--openings", aberturas, "--out", pasta, "--quiet"]
        r = subprocess.run(args, capture_output=True, text=True, timeout=900)
        if r.returncode != 0:
            raise AssertionError("runner failed: %s" % r.stderr)
        with open(os.path.join(pasta, "summary.json")) as f:
            return json.load(f)["games"]


def lado(jogo, nome):
    """'w' or 'b': the colour engine nome played."""
    return "w" if jogo["white"] == nome else "b"


def descreve(jogo):
    return "%s-%s %s (%s) after %d plies" % (jogo["white"], jogo["black"], jogo["result"], jogo["reason"],
                                             len(jogo["moves"]))


class Partidas(unittest.TestCase):
    def test_kbn_mate_dentro_dos_cinquenta_lances(self):
        jogos = partidas(KBNK)
        self.assertEqual(len(jogos), 2)
        for j in jogos:
            print(descreve(j))
            self.assertIsNone(j["fault"], descreve(j))
            if lado(j, "tabelas") == "w":
                # White holds the pieces: the side with the tables mates, before the fifty moves
                # (no capture or pawn move can come, so the referee would call the draw there).
                self.assertEqual(j["result"], "1-0", descreve(j))
                self.assertIn("mates", j["reason"], descreve(j))
                self.assertLessEqual(len(j["moves"]), 99, descreve(j))

    def test_kr_kb_empate_mantido(self):
        jogos = partidas(KRKB)
        self.assertEqual(len(jogos), 2)
        for j in jogos:
            print(descreve(j))
            self.assertIsNone(j["fault"], descreve(j))
            perdeu = "0-1" if lado(j, "tabelas") == "w" else "1-0"
            self.assertNotEqual(j["result"], perdeu, descreve(j))
            if lado(j, "tabelas") == "b":
                # The bishop's side: the draw, never less.
                self.assertEqual(j["result"], "1/2-1/2", descreve(j))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
