#!/usr/bin/env python3
"""How long Kelto takes to answer under a clock, timed from outside as a GUI sees it.

  curto   go wtime N btime N for N = 1 .. 10 ms: how often bestmove came within N ms
  ponder  a normal go against go ponder + ponderhit, on 10 s and 60 s clocks: the time
          from go (normal) or from ponderhit to bestmove

Usage: bench/relogio.py [curto|ponder|tudo] [--exe build/kelto] [--vezes R]
       [--pondera S] (seconds of pondering before ponderhit, default 3)
"""
import argparse
import os
import statistics
import sys
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
import compara  # noqa: E402  (the engine process as the comparison speaks to it)
RAIZ = os.path.dirname(AQUI)

# Out of the book anyway (OwnBook is switched off too); the second is the middlegame of a
# Ruy Lopez, where the search is deep enough for the clock to matter.
POSICOES_CURTO = [
    "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6",
    "fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]
POSICAO_PONDER = "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6"


class Motor(compara.Motor):
    """One engine process spoken to over UCI, out of its book."""

    def __init__(self, exe):
        super().__init__(exe, [("OwnBook", "false")])

    def ms_ate_bestmove(self, go, limite=60):
        """Milliseconds from sending `go` to reading bestmove."""
        t0 = time.perf_counter()
        self.manda(go)
        self.espera("bestmove", limite)
        return (time.perf_counter() - t0) * 1000


def curto(exe, vezes):
    print("go wtime N btime N: answers within N ms (timed from outside, "
          f"{vezes} tries per N over {len(POSICOES_CURTO)} positions)")
    print(f"{'N':>3} {'within':>10} {'median ms':>10} {'max ms':>8}")
    m = Motor(exe)
    try:
        for n in range(1, 11):
            tempos = []
            for k in range(vezes):
                m.manda("position " + POSICOES_CURTO[k % len(POSICOES_CURTO)])
                m.pronto()
                tempos.append(m.ms_ate_bestmove(f"go wtime {n} btime {n}"))
            dentro = sum(t <= n for t in tempos)
            print(f"{n:>3} {dentro:>5}/{vezes:<4} {statistics.median(tempos):>10.2f} {max(tempos):>8.2f}")
    finally:
        m.fecha()


def ponder(exe, vezes, pondera):
    print(f"position {POSICAO_PONDER}: a normal go against go ponder, {pondera} s of pondering, "
          f"ponderhit ({vezes} of each, new game before each)")
    print(f"{'clock':>7}  {'normal ms: median (min-max)':<30}{'after ponderhit ms: median (min-max)':<40}ratio")
    m = Motor(exe)
    try:
        for relogio in (10000, 60000):
            go = f"go wtime {relogio} btime {relogio}"
            normais, depois = [], []
            for _ in range(vezes):
                m.manda("ucinewgame")
                m.manda("position " + POSICAO_PONDER)
                m.pronto()
                normais.append(m.ms_ate_bestmove(go))
                m.manda("ucinewgame")
                m.manda("position " + POSICAO_PONDER)
                m.pronto()
                m.manda(go.replace("go ", "go ponder ", 1))
                time.sleep(pondera)
                depois.append(m.ms_ate_bestmove("ponderhit"))
            mn, md = statistics.median(normais), statistics.median(depois)
            a = f"{mn:.0f} ({min(normais):.0f}-{max(normais):.0f})"
            b = f"{md:.0f} ({min(depois):.0f}-{max(depois):.0f})"
            print(f"{relogio // 1000:>5} s  {a:<30}{b:<40}{md / mn:.2f}")
    finally:
        m.fecha()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("modo", nargs="?", default="tudo", choices=["curto", "ponder", "tudo"])
    ap.add_argument("--exe", default=os.path.join(RAIZ, "build", "kelto"))
    ap.add_argument("--vezes", type=int, default=0, help="tries per figure (default 60 curto, 5 ponder)")
    ap.add_argument("--pondera", type=float, default=3.0)
    a = ap.parse_args()
    if not os.access(a.exe, os.X_OK):
        sys.exit(f"no executable {a.exe} (build first)")
    if a.modo in ("curto", "tudo"):
        curto(a.exe, a.vezes or 60)
    if a.modo in ("ponder", "tudo"):
        ponder(a.exe, a.vezes or 5, a.pondera)


if __name__ == "__main__":
    main()
