"""Reference engine driven as a black box through UCI: legal moves, board and scores."""
import os
import shutil
import subprocess

CAMINHOS = ["/usr/games/stockfish", "/usr/bin/stockfish"]


def localiza():
    for c in CAMINHOS:
        if os.path.exists(c):
            return c
    return shutil.which("stockfish")


class Oraculo:
    def __init__(self, exe=None, hash_mb=64):
        exe = exe or localiza()
        if not exe:
            raise RuntimeError("reference engine not found")
        self.p = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.envia("uci")
        self.espera("uciok")
        self.envia(f"setoption name Hash value {hash_mb}")
        self.envia("setoption name Threads value 1")
        self.pronto()

    def envia(self, s):
        self.p.stdin.write(s + "\n")
        self.p.stdin.flush()

    def espera(self, inicio):
        linhas = []
        while True:
            l = self.p.stdout.readline()
            if not l:
                raise RuntimeError("reference engine ended")
            l = l.rstrip("\n")
            linhas.append(l)
            if l.startswith(inicio):
                return linhas

    def pronto(self):
        self.envia("isready")
        self.espera("readyok")

    def posicao(self, lances):
        self.envia("position startpos" + (" moves " + " ".join(lances) if lances else ""))

    def legais(self, lances):
        self.posicao(lances)
        self.envia("go perft 1")
        res = []
        for l in self.espera("Nodes searched"):
            if ":" in l and not l.startswith("Nodes"):
                m = l.split(":")[0].strip()
                if 4 <= len(m) <= 5:
                    res.append(m)
        return res

    def fen(self, lances):
        self.posicao(lances)
        self.envia("d")
        for l in self.espera("Checkers"):
            if l.startswith("Fen:"):
                return l[4:].strip()
        raise RuntimeError("no FEN")

    def avalia(self, lances, prof, restringe=None):
        """Score in centipawns for the side to move, and the best move, at a fixed depth."""
        self.posicao(lances)
        cmd = f"go depth {prof}"
        if restringe:
            cmd += " searchmoves " + " ".join(restringe)
        self.envia(cmd)
        nota = None
        for l in self.espera("bestmove"):
            t = l.split()
            if t and t[0] == "info" and "score" in t and "multipv" not in t[:0]:
                i = t.index("score")
                if "lowerbound" in t or "upperbound" in t:
                    continue
                if t[i + 1] == "cp":
                    nota = int(t[i + 2])
                elif t[i + 1] == "mate":
                    m = int(t[i + 2])
                    nota = 30000 - abs(m) if m > 0 else -30000 + abs(m)
                    if m == 0:
                        nota = -30000
            if t and t[0] == "bestmove":
                return nota, t[1]

    def fecha(self):
        try:
            self.envia("quit")
            self.p.wait(timeout=5)
        except Exception:
            self.p.kill()
