#!/usr/bin/env python3
"""Random 5-piece starting positions for a match with and without endgame tables: one capture
takes a game into the 4-piece tables. Each position is legal, the side to move is not in check
and has no capture, no pawn stands on its last two ranks, and the material is one of a few
endings where both sides have play. Prints them in the match runner's openings format.

    bench/finais5.py [--n 100] [--seed 1] > finais5.txt
    scripts/arbitro/arbitro.py --engine tabelas=build/kelto --engine sem=build/kelto \\
        --option tabelas:SyzygyPath=DIR --openings finais5.txt --games 200 --tc 10+0.1 \\
        --concurrency 3 --out build/finais5
"""
import argparse
import os
import random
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
        linhas = []
        for fila in range(7, -1, -1):
            t, vazias = "", 0
            for col in range(8):
                p = tab[fila * 8 + col]
                if p:
                    t += (str(vazias) if vazias else "") + p
                    vazias = 0
                else:
                    vazias += 1
            linhas.append(t + (str(vazias) if vazias else ""))
        fen = "/".join(linhas) + " " + rng.choice("wb") + " - - 0 1"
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--n", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    for i in range(a.n):
        print("fen " + posicao(rng, MATERIAIS[i % len(MATERIAIS)]))


if __name__ == "__main__":
    main()
