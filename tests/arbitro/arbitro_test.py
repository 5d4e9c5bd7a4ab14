"""The match runner against a small engine of known faults: each fault is charged to the right
side with the right termination, the clocks add up, pondering is followed."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
ARBITRO = os.path.join(AQUI, "..", "..", "scripts", "arbitro")
FALSO = os.path.join(AQUI, "motor_falso.py")

FINAL = "fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1"   # short games: ends by repetition or fifty moves
INICIO = "e2e4 e7e5"


def corre(falha_b, abertura=INICIO, tc="2+0.05", ponder=(), extra_b=(), falha_a="none"):
    """Plays a pair of games, sound engine 'a' against 'b' with the fault; returns the summary."""
    with tempfile.TemporaryDirectory() as pasta:
        aberturas = os.path.join(pasta, "aberturas.txt")
        with open(aberturas, "w") as f:
            f.write(abertura + "\n")
        cmd_a = "%s %s %s %s" % (sys.executable, FALSO, ARBITRO, falha_a)
        cmd_b = " ".join([sys.executable, FALSO, ARBITRO, falha_b] + list(extra_b))
        args = [sys.executable, os.path.join(ARBITRO, "arbitro.py"), "--engine", "a=" + cmd_a,
                "--engine", "b=" + cmd_b, "--tc", tc, "--margin", "20", "--games", "2",
                "--concurrency", "2", "--openings", aberturas, "--out", pasta, "--quiet"]
        for n in ponder:
            args += ["--ponder", n]
        r = subprocess.run(args, capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            raise AssertionError("runner failed: %s" % r.stderr)
        with open(os.path.join(pasta, "summary.json")) as f:
            s = json.load(f)
        with open(os.path.join(pasta, "games.pgn")) as f:
            s["pgn"] = f.read()
        return s


def cor_de(jogo, nome):
    return "white" if jogo["white"] == nome else "black"


class Faltas(unittest.TestCase):
    CASOS = [
        # fault of b, opening, termination, words of the reason, b's exit code
        ("none", FINAL, "normal", None, 0),
        ("illegal", INICIO, "rules infraction", "illegal move: a1a1", 0),
        ("silent", INICIO, "time forfeit", "loses on time", None),
        ("dies", INICIO, "abandoned", "disconnects", 0),
        ("slow", INICIO, "time forfeit", "loses on time", 0),
        ("badexit", FINAL, "normal", None, 3),
    ]

    def test_casos(self):
        for falha, abertura, terminacao, motivo, saida in self.CASOS:
            tc = "0.4+0" if falha in ("slow", "silent") else "2+0.05"
            s = corre(falha, abertura, tc)
            with self.subTest(falha=falha):
                self.assertEqual(len(s["games"]), 2)
                for jogo in s["games"]:
                    b = cor_de(jogo, "b")
                    self.assertEqual(jogo["termination"], terminacao, jogo["reason"])
                    if motivo:
                        self.assertEqual(jogo["fault"], b)
                        self.assertIn(motivo, jogo["reason"])
                        self.assertEqual(jogo["result"], "0-1" if b == "white" else "1-0")
                    else:
                        self.assertIsNone(jogo["fault"])
                        self.assertIn(jogo["reason"], ("threefold repetition", "fifty-move rule",
                                                      "insufficient material"))
                    exits = {c: e for c, e in zip(("white", "black"), jogo["exits"])}
                    self.assertEqual(exits["white" if b == "black" else "black"]["code"], 0)
                    if saida is not None:
                        self.assertEqual(exits[b]["code"], saida)
                if motivo:
                    self.assertEqual((s["w"], s["d"], s["l"]), (2, 0, 0))
                else:
                    self.assertEqual(s["d"], 2)


class Relogios(unittest.TestCase):
    def test_relogio_soma(self):
        # each engine's clock at a move is the base, plus the increments, less what it used
        s = corre("slow", INICIO, "1+0.05")
        for jogo in s["games"]:
            for cor in ("white", "black"):
                resto = 1000.0
                for t in (t for t in jogo["times"] if t["colour"] == cor):
                    self.assertAlmostEqual(t["clock_ms"], resto, delta=0.5)
                    if t["used_ms"] is None:
                        break
                    resto = max(resto - t["used_ms"], 0.0) + 50.0
            lentos = [t["used_ms"] for t in jogo["times"] if t["engine"] == "b" and t["used_ms"]]
            self.assertGreaterEqual(min(lentos), 55.0)

    def test_pgn(self):
        s = corre("none", INICIO, "2+0.05")
        self.assertEqual(s["pgn"].count('[Result "'), 2)
        self.assertIn("2. ", s["pgn"])
        self.assertIn('[FEN "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"]',
                      s["pgn"])


class Notas(unittest.TestCase):
    def test_score_de_cada_lance(self):
        # the last score of the first line before each bestmove, and none where none came
        s = corre("scores", INICIO, "2+0.05")
        for jogo in s["games"]:
            vistos = 0
            for t in jogo["times"]:
                ply = t["ply"]
                if t["engine"] == "a" or ply % 4 not in (0, 1):
                    self.assertNotIn("score", t, t)
                    continue
                vistos += 1
                if ply % 8 in (0, 1):
                    self.assertEqual(t["score"], {"mate": 3, "depth": 2})
                else:
                    self.assertEqual(t["score"], {"cp": 10 * ply, "bound": "lowerbound", "depth": 2})
            self.assertGreater(vistos, 2)


class Ponder(unittest.TestCase):
    def test_modos(self):
        # a names the move b will play, b names a wrong one: a's moves after its first are
        # ponderhits, b's are missed ponders answered after a stop
        s = corre("wrongponder", FINAL, "2+0.05", ponder=("a", "b"))
        for jogo in s["games"]:
            modos = {n: [t["mode"] for t in jogo["times"] if t["engine"] == n] for n in "ab"}
            self.assertGreater(len(modos["a"]), 3)
            self.assertEqual(set(modos["a"][1:]), {"ponderhit"})
            self.assertEqual(set(modos["b"][1:]), {"pondermiss"})
            b = 0 if jogo["white"] == "b" else 1
            self.assertGreaterEqual(len(jogo["stop_answers_ms"][b]), len(modos["b"]) - 1)
            self.assertEqual(jogo["stop_answers_ms"][1 - b], [])

    def test_sem_ponder(self):
        s = corre("none", FINAL, "2+0.05", ponder=("b",))
        for jogo in s["games"]:
            self.assertTrue(all(t["mode"] == "normal" for t in jogo["times"] if t["engine"] == "a"))
            self.assertIn("ponderhit", {t["mode"] for t in jogo["times"] if t["engine"] == "b"})

    def test_bestmove_antecipado(self):
        # The sound side takes its time, so b's early answer surely comes before the ponderhit
        # even on a loaded machine.
        s = corre("early", INICIO, "5+0.1", ponder=("b",), falha_a="slow")
        for jogo in s["games"]:
            self.assertTrue(any(t.get("early") for t in jogo["times"] if t["engine"] == "b"))


if __name__ == "__main__":
    unittest.main()
