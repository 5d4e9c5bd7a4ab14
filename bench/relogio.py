#!/usr/bin/env python3
"""How long Kelto takes to answer under a clock, timed from outside as a GUI sees it.

  curto     go wtime N btime N for every N from 1 to 200 ms (--ate), in three situations:
            the engine alone on its CPU, sharing its CPU with a busy loop, and after
            go ponder + ponderhit (timed from the ponderhit). Per N: how many answers came
            after N ms, how many bestmoves had no info line with a variation before them
            (a move from no finished iteration), the median and the longest answer.
  ponder    a normal go against go ponder + ponderhit after S seconds of pondering, for each S
            of --pondera, on 10 s and 60 s clocks: the time from go (normal) or from ponderhit
            to bestmove
  obsoleto  a search that ends on a mate, then go ponder and ponderhit sent together in another
            position, with the engine and three busy loops on one CPU: how many answers came
            with no iteration searched

Usage: bench/relogio.py [curto|ponder|obsoleto|tudo] [--exe build/kelto] [--vezes R]
       [--ate N] [--pondera 0,0.3,2.5,10] [--cpu C]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
import compara  # noqa: E402  (the engine process as the comparison speaks to it)
RAIZ = os.path.dirname(AQUI)

# Out of the book anyway (OwnBook is switched off too); the first is the middlegame of a
# Ruy Lopez, where the search is deep enough for the clock to matter.
POSICOES_CURTO = [
    "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6",
    "fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]
POSICAO_PONDER = "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6"
MATE = "fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
DEPOIS_DO_MATE = "fen r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"


class Motor(compara.Motor):
    """One engine process spoken to over UCI, out of its book."""

    def __init__(self, exe, cpu=None):
        super().__init__(exe, [("OwnBook", "false")], cpu)

    def resposta(self, *linhas, limite=60):
        """Sends the lines; (ms from the last one to bestmove, whether an info line with a
        variation came before it)."""
        for l in linhas[:-1]:
            self.manda(l)
        t0 = time.perf_counter()
        self.manda(linhas[-1])
        ls = self.espera("bestmove", limite)
        ms = (time.perf_counter() - t0) * 1000
        return ms, any(l.startswith("info depth ") and " pv " in l for l in ls)


CPU = None  # --cpu: the CPU the engine and the busy loops share


def cpu_livre():
    return CPU if CPU is not None else max(os.sched_getaffinity(0))


def ocupa(cpu, n=1):
    """n busy loops pinned to `cpu` (stop them with para)."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"],
                             preexec_fn=lambda: os.sched_setaffinity(0, {cpu})) for _ in range(n)]


def para(procs):
    for p in procs:
        p.kill()
        p.wait()


def curto(exe, vezes, ate):
    cpu = cpu_livre()
    print(f"go wtime N btime N, N = 1 .. {ate} ms, {vezes} tries per N and situation over "
          f"{len(POSICOES_CURTO)} positions, the engine pinned to CPU {cpu}")
    print("late: bestmove after N ms (from go, or from ponderhit); no iter: bestmove without an "
          "info line with a variation before it")
    situacoes = ("alone", "busy loop", "ponderhit")
    cab = "".join(f" | {s:^27}" for s in situacoes)
    print(f"{'N':>4}{cab}")
    print(f"{'':>4}" + " | late  no iter  median   max" * len(situacoes))
    somas = {s: {} for s in situacoes}
    m = Motor(exe, cpu)
    ocupados = []
    try:
        linhas = {}
        for s in situacoes:
            if s == "busy loop":
                ocupados = ocupa(cpu)
            elif ocupados:
                para(ocupados)
                ocupados = []
            for n in range(1, ate + 1):
                tempos, sem = [], 0
                for k in range(vezes):
                    m.manda("position " + POSICOES_CURTO[k % len(POSICOES_CURTO)])
                    m.pronto()
                    go = f"wtime {n} btime {n}"
                    if s == "ponderhit":
                        m.manda(f"go ponder {go}")
                        time.sleep(0.005)
                        ms, pv = m.resposta("ponderhit")
                    else:
                        ms, pv = m.resposta(f"go {go}")
                    tempos.append(ms)
                    sem += not pv
                tarde = sum(t > n for t in tempos)
                somas[s][n] = (tarde, sem)
                linhas.setdefault(n, []).append(
                    f" | {tarde:>4} {sem:>8} {statistics.median(tempos):>7.2f} {max(tempos):>5.1f}")
        for n in range(1, ate + 1):
            print(f"{n:>4}" + "".join(linhas[n]))
    finally:
        para(ocupados)
        m.fecha()
    print(f"by band ({vezes} tries per N): late / no iteration")
    for lo, hi in ((1, 4), (5, 10), (11, 50), (51, 100), (101, 200)):
        if lo > ate:
            break
        hi = min(hi, ate)
        partes = []
        for s in situacoes:
            t = sum(somas[s][n][0] for n in range(lo, hi + 1))
            z = sum(somas[s][n][1] for n in range(lo, hi + 1))
            pior = max(somas[s][n][0] for n in range(lo, hi + 1))
            partes.append(f"{s}: {t}/{z} (worst N {pior})")
        print(f"  {lo:>3}-{hi:<3} ms  " + "   ".join(partes))


def ponder(exe, vezes, ponderas):
    print(f"position {POSICAO_PONDER}: a normal go against go ponder, S s of pondering, "
          f"ponderhit ({vezes} of each, new game before each)")
    print(f"{'clock':>7} {'S':>5}  {'normal ms: median (min-max)':<30}"
          f"{'after ponderhit ms: median (min-max)':<40}ratio")
    m = Motor(exe)
    try:
        for relogio in (10000, 60000):
            go = f"go wtime {relogio} btime {relogio}"
            for pondera in ponderas:
                normais, depois = [], []
                for _ in range(vezes):
                    m.manda("ucinewgame")
                    m.manda("position " + POSICAO_PONDER)
                    m.pronto()
                    normais.append(m.resposta(go)[0])
                    m.manda("ucinewgame")
                    m.manda("position " + POSICAO_PONDER)
                    m.pronto()
                    m.manda(go.replace("go ", "go ponder ", 1))
                    time.sleep(pondera)
                    depois.append(m.resposta("ponderhit")[0])
                mn, md = statistics.median(normais), statistics.median(depois)
                a = f"{mn:.0f} ({min(normais):.0f}-{max(normais):.0f})"
                b = f"{md:.0f} ({min(depois):.0f}-{max(depois):.0f})"
                print(f"{relogio // 1000:>5} s {pondera:>5}  {a:<30}{b:<40}{md / mn:.2f}")
    finally:
        m.fecha()


def obsoleto(exe, vezes):
    cpu = cpu_livre()
    print(f"a mate found, then go ponder + ponderhit at once in another position, the engine and "
          f"three busy loops on CPU {cpu} ({vezes} tries)")
    m = Motor(exe, cpu)
    ocupados = ocupa(cpu, 3)
    sem = 0
    try:
        for _ in range(vezes):
            m.manda("position " + MATE)
            m.resposta("go wtime 10000 btime 10000")
            m.manda("position " + DEPOIS_DO_MATE)
            m.manda("go ponder wtime 10000 btime 10000\nponderhit")
            sem += not any(l.startswith("info depth ") and " pv " in l for l in m.espera("bestmove", 60))
    finally:
        para(ocupados)
        m.fecha()
    print(f"answers with no iteration searched: {sem} of {vezes}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("modo", nargs="?", default="tudo", choices=["curto", "ponder", "obsoleto", "tudo"])
    ap.add_argument("--exe", default=os.path.join(RAIZ, "build", "kelto"))
    ap.add_argument("--vezes", type=int, default=0,
                    help="tries per figure (default 20 curto, 5 ponder, 200 obsoleto)")
    ap.add_argument("--ate", type=int, default=200, help="largest clock of curto, ms (default 200)")
    ap.add_argument("--pondera", default="0,0.3,2.5,10",
                    help="seconds of pondering before ponderhit, comma-separated")
    ap.add_argument("--cpu", type=int, help="CPU of the engine and the busy loops (default the last one)")
    a = ap.parse_args()
    global CPU
    CPU = a.cpu
    if not os.access(a.exe, os.X_OK):
        sys.exit(f"no executable {a.exe} (build first)")
    if a.modo in ("curto", "tudo"):
        curto(a.exe, a.vezes or 20, a.ate)
    if a.modo in ("ponder", "tudo"):
        ponder(a.exe, a.vezes or 5, [float(x) for x in a.pondera.split(",")])
    if a.modo in ("obsoleto", "tudo"):
        obsoleto(a.exe, a.vezes or 200)


if __name__ == "__main__":
    main()
