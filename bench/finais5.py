#!/usr/bin/env python3
"""Random 5-piece starting positions for a match with and without endgame tables: one capture
takes a game into the 4-piece tables. Each position is legal, the side to move is not in check
and has no capture, no pawn stands on its last two ranks, and the material is one of a few
endings where both sides have play. Prints them in the match runner's openings format. With
--motor, only positions that engine scores within --limite centipawns of equality at depth 8
(without tables) are kept, so that fewer games are decided from the start.

    bench/finais5.py [--n 100] [--seed 1] [--motor build/kelto --limite 150] > finais5.txt
    scripts/arbitro/arbitro.py --engine tabelas=build/kelto --engine sem=build/kelto \\
        --option tabelas:SyzygyPath=DIR --openings finais5.txt --games 200 --tc 10+0.1 \\
        --concurrency 3 --out build/finais5
"""
import argparse
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "arbitro"))
import regras  # noqa: E402

# White's pieces besides the king, then Black's.
MATERIAIS = ["RP r", "R rp", "BP b", "NP b", "BP n", "R bp", "R np", "Q rp", "PP p", "RP b", "RP n", "QP q"]


def posicao(rng, material):
    brancas, pretas = material.split(" ")
    pecas = ["K", "k"] + list(brancas) + [p.lower() for p in pretas]
    while True:
        casas = rng.sample(range(64), len(pecas))
        tab = [""] * 64
        ok = True
        for p, c in zip(pecas, casas):
            fila = c // 8
            # Pawns away from the first rank and from their last two.
            if p == "P" and not 1 <= fila <= 5:
                ok = False
            if p == "p" and not 2 <= fila <= 6:
                ok = False
            tab[c] = p
        if not ok:
            continue
        fen = regras.colocacao(tab) + " " + rng.choice("wb") + " - - 0 1"
        try:
            pos = regras.Posicao(fen)
        except regras.ErroFen:
            continue
        outro = regras.Posicao(fen.replace(" w ", " x ").replace(" b ", " w ").replace(" x ", " b "))
        if pos.em_xeque() or outro.em_xeque():
            continue
        legais = pos.legais()
        if not legais or any(pos.casas[l[1]] != "" for l in legais):
            continue
        return fen


class Motor:
    """The engine's depth-8 score of a position, in centipawns (mates as +/-100000)."""

    def __init__(self, exe):
        self.p = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def valor(self, fen):
        self.p.stdin.write("ucinewgame\nposition fen %s\ngo depth 8\n" % fen)
        self.p.stdin.flush()
        v = 0
        for l in self.p.stdout:
            w = l.split()
            if w[:2] == ["info", "depth"] and "score" in w:
                i = w.index("score")
                v = int(w[i + 2]) if w[i + 1] == "cp" else (100000 if int(w[i + 2]) > 0 else -100000)
            if w and w[0] == "bestmove":
                return v


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--n", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--motor", help="keep only positions this engine scores near equality")
    ap.add_argument("--limite", type=int, default=150)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    motor = Motor(a.motor) if a.motor else None
    i = tentativas = 0
    while i < a.n:
        fen = posicao(rng, MATERIAIS[tentativas % len(MATERIAIS)])
        tentativas += 1
        if motor and abs(motor.valor(fen)) > a.limite:
            continue
        print("fen " + fen, flush=True)
        i += 1


if __name__ == "__main__":
    main()
