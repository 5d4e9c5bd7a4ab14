#!/usr/bin/env python3
"""Kelto side by side with reference engines, interleaved in one run.

Figures and their reference:
  search nps, go movetime, three positions     Glaurung 2.2 (Threads 1, OwnBook false)
  perft, start position d6 and Kiwipete d5     Stockfish (go perft)
  process start to readyok, median of runs     Ethereal
  nps with 8 threads / 1 thread                Kelto itself; Stockfish and Ethereal as reference
A reference engine that is not installed is skipped with a message.
"""
import argparse
import os
import selectors
import shutil
import statistics
import subprocess
import sys
import threading
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)

POSICOES_NPS = [
    ("startpos", None),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
    ("endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"),
]
POSICOES_PERFT = [
    ("startpos d6", None, 6),
    ("kiwipete d5", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
]


class Motor:
    """One engine process spoken to over UCI."""

    def __init__(self, exe, opcoes=(), cpu=None):
        fixa = None if cpu is None else (lambda: os.sched_setaffinity(0, {cpu}))
        self.p = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, bufsize=0, preexec_fn=fixa)
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.p.stdout, selectors.EVENT_READ)
        self.resto = b""
        self.manda("uci")
        self.espera("uciok", 30)
        for nome, valor in opcoes:
            self.manda(f"setoption name {nome} value {valor}")
        self.pronto()

    def manda(self, linha):
        self.p.stdin.write((linha + "\n").encode())

    def espera(self, inicio, limite):
        """Lines read until one starts with `inicio`; that line is the last."""
        fim = time.monotonic() + limite
        linhas = []
        while True:
            while b"\n" in self.resto:
                linha, self.resto = self.resto.split(b"\n", 1)
                linhas.append(linha.decode(errors="replace").strip())
                if linhas[-1].startswith(inicio):
                    return linhas
            falta = fim - time.monotonic()
            if falta <= 0 or not self.sel.select(falta):
                raise RuntimeError(f"no '{inicio}' within {limite} s")
            bloco = os.read(self.p.stdout.fileno(), 65536)
            if not bloco:
                raise RuntimeError(f"engine ended before '{inicio}'")
            self.resto += bloco

    def pronto(self):
        self.manda("isready")
        self.espera("readyok", 60)

    def posicao(self, fen):
        self.manda("position startpos" if fen is None else f"position fen {fen}")

    def fecha(self):
        try:
            self.manda("quit")
            self.p.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.p.kill()
            self.p.wait()


def ultimo_nps(linhas):
    ultimo = None
    for l in linhas:
        t = l.split()
        if t and t[0] == "info" and "nps" in t:
            ultimo = int(t[t.index("nps") + 1])
    if ultimo is None:
        raise RuntimeError("no nps in the output")
    return ultimo


def nps(exe, opcoes, fen, movetime):
    return nps_juntos([(exe, opcoes)], fen, movetime)[0]


def nps_juntos(motores, fen, movetime, cpu=None):
    """Each engine's nps, all searching at once (on one CPU if `cpu` is given)."""
    ms = []
    try:
        for exe, opcoes in motores:
            ms.append(Motor(exe, opcoes, cpu))
        for m in ms:
            m.posicao(fen)
            m.pronto()
        for m in ms:
            m.manda(f"go movetime {movetime}")
        return [ultimo_nps(m.espera("bestmove", movetime / 1000 * len(ms) + 30)) for m in ms]
    finally:
        for m in ms:
            m.fecha()


def cpus_livres():
    # The first CPU takes most interrupts and housekeeping; leave it out when there are others.
    cpus = sorted(os.sched_getaffinity(0))
    return cpus[1:] if len(cpus) > 1 else cpus


def perft(exe, fen, prof):
    """Seconds from 'go perft' to the total line, timed from outside as for every engine."""
    m = Motor(exe)
    try:
        m.posicao(fen)
        m.pronto()
        t0 = time.perf_counter()
        m.manda(f"go perft {prof}")
        linhas = m.espera("Nodes searched", 600)
        t = time.perf_counter() - t0
    finally:
        m.fecha()
    return int(linhas[-1].split(":")[1]), t


def arranque(exe):
    # No timeout on the wait itself: with one, the end of the process is found by polling at
    # growing intervals (up to 50 ms), which rounded a 32 ms start up to 65 ms. A timer kills
    # a process that hangs instead.
    t0 = time.perf_counter()
    p = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, text=True)
    guarda = threading.Timer(60, p.kill)
    guarda.start()
    try:
        p.communicate("isready\nquit\n")
    finally:
        guarda.cancel()
    return time.perf_counter() - t0


def acha(nome):
    caminho = shutil.which(nome) or os.path.join("/usr/games", nome)
    return caminho if os.access(caminho, os.X_OK) else None


def falta(nome, pacote, figura):
    print(f"  {nome} is not installed (Debian package {pacote}): {figura} skipped")


def mediana(v):
    return statistics.median(v)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kelto", default=os.path.join(RAIZ, "build", "kelto-64bit-avx2"))
    ap.add_argument("--rounds", type=int, default=2, help="rounds of the nps and perft figures (median)")
    ap.add_argument("--movetime", type=int, default=3000, help="ms per nps search")
    ap.add_argument("--starts", type=int, default=21, help="process starts per engine (median)")
    ap.add_argument("--only", default="nps,perft,start,threads", help="comma-separated figures")
    ap.add_argument("--apart", action="store_true",
                    help="search nps: each engine alone, one after the other, instead of both at once on one CPU")
    for nome in ("glaurung", "stockfish", "ethereal"):
        ap.add_argument(f"--{nome}", help=f"path of {nome} (default: looked up in PATH and /usr/games)")
    a = ap.parse_args()
    if not os.access(a.kelto, os.X_OK):
        sys.exit(f"no Kelto executable at {a.kelto}: build first or give --kelto")
    figuras = set(a.only.split(","))
    def referencia(dado, nome):
        if dado is None:
            return acha(nome)
        return dado if os.access(dado, os.X_OK) else None

    glaurung = referencia(a.glaurung, "glaurung")
    stockfish = referencia(a.stockfish, "stockfish")
    ethereal = referencia(a.ethereal, "ethereal-chess")
    kelto1 = [("OwnBook", "false"), ("Threads", 1)]
    print(f"Kelto: {a.kelto}")
    linhas = []

    if "nps" in figuras:
        juntos = glaurung and not a.apart
        modo = "both at once on one CPU, a different CPU each search" if juntos else "one engine at a time"
        print(f"search nps, go movetime {a.movetime}, {a.rounds} round(s), {modo} ...")
        if not glaurung:
            falta("Glaurung", "glaurung", "the reference for search nps")
        glaurung1 = [("Threads", 1), ("OwnBook", "false")]
        r = {n: ([], []) for n, _ in POSICOES_NPS}
        cpus = cpus_livres()
        vez = 0
        for _ in range(a.rounds):
            for nome, fen in POSICOES_NPS:
                if juntos:
                    # Sharing one CPU, both engines meet the same neighbours and the same clock:
                    # apart, the machine's load moves either figure by a third between searches.
                    k, g = nps_juntos([(a.kelto, kelto1), (glaurung, glaurung1)], fen, a.movetime,
                                      cpus[vez % len(cpus)])
                    vez += 1
                    r[nome][0].append(k)
                    r[nome][1].append(g)
                    continue
                r[nome][0].append(nps(a.kelto, kelto1, fen, a.movetime))
                if glaurung:
                    r[nome][1].append(nps(glaurung, glaurung1, fen, a.movetime))
        produto, n = 1.0, 0
        for nome, _ in POSICOES_NPS:
            k = mediana(r[nome][0])
            if glaurung:
                g = mediana(r[nome][1])
                produto *= k / g
                n += 1
                linhas.append((f"nps {nome}", f"{k / 1e6:.2f} M", f"Glaurung {g / 1e6:.2f} M", f"{k / g:.2f} x"))
            else:
                linhas.append((f"nps {nome}", f"{k / 1e6:.2f} M", "-", "-"))
        if n:
            linhas.append(("nps, geometric mean", "", "", f"{produto ** (1 / n):.2f} x Glaurung"))

    if "perft" in figuras:
        print(f"perft, {a.rounds} round(s) ...")
        if not stockfish:
            falta("Stockfish", "stockfish", "the reference for perft")
        for nome, fen, prof in POSICOES_PERFT:
            tk, ts = [], []
            for _ in range(a.rounds):
                nk, t = perft(a.kelto, fen, prof)
                tk.append(t)
                if stockfish:
                    ns, t = perft(stockfish, fen, prof)
                    ts.append(t)
                    if ns != nk:
                        print(f"  perft {nome}: Kelto counts {nk}, Stockfish {ns}")
            k = mediana(tk)
            if stockfish:
                s = mediana(ts)
                linhas.append((f"perft {nome}", f"{nk / k / 1e6:.1f} Mnps", f"Stockfish {nk / s / 1e6:.1f} Mnps",
                               f"{s / k:.2f} x"))
            else:
                linhas.append((f"perft {nome}", f"{nk / k / 1e6:.1f} Mnps", "-", "-"))

    if "start" in figuras:
        print(f"start to readyok, {a.starts} starts each ...")
        if not ethereal:
            falta("Ethereal", "ethereal-chess", "the reference for start-up")
        tk, te = [], []
        for _ in range(a.starts):
            tk.append(arranque(a.kelto))
            if ethereal:
                te.append(arranque(ethereal))
        k = mediana(tk)
        if ethereal:
            e = mediana(te)
            linhas.append(("start to readyok", f"{k * 1e3:.0f} ms", f"Ethereal {e * 1e3:.0f} ms",
                           f"{k / e:.2f} x (time)"))
        else:
            linhas.append(("start to readyok", f"{k * 1e3:.0f} ms", "-", "-"))

    if "threads" in figuras:
        print(f"nps 8 threads / 1 thread, start position, {a.rounds} round(s) ...")
        motores = [("Kelto", a.kelto, [("OwnBook", "false")])]
        for nome, exe, pacote in (("Stockfish", stockfish, "stockfish"), ("Ethereal", ethereal, "ethereal-chess")):
            if exe:
                motores.append((nome, exe, []))
            else:
                falta(nome, pacote, "its thread scaling")
        r = {nome: ([], []) for nome, _, _ in motores}
        for _ in range(a.rounds):
            for nome, exe, op in motores:
                r[nome][0].append(nps(exe, op + [("Threads", 1)], None, a.movetime))
                r[nome][1].append(nps(exe, op + [("Threads", 8)], None, a.movetime))
        k = mediana(r["Kelto"][1]) / mediana(r["Kelto"][0])
        ref = ", ".join(f"{nome} {mediana(r[nome][1]) / mediana(r[nome][0]):.2f} x" for nome, _, _ in motores[1:])
        linhas.append(("nps 8 threads / 1 thread", f"{k:.2f} x", ref or "-", ""))

    print()
    largura = [max(len(l[i]) for l in linhas + [("figure", "Kelto", "reference", "ratio")]) for i in range(4)]
    for l in [("figure", "Kelto", "reference", "ratio")] + linhas:
        print("  ".join(c.ljust(largura[i]) for i, c in enumerate(l)).rstrip())
    print("ratios: nps Kelto/Glaurung; perft Kelto speed/Stockfish speed; start Kelto time/Ethereal time")
    if "nps" in figuras and glaurung and not a.apart:
        print("search nps: both engines shared one CPU, so each shows about half of its speed alone")


if __name__ == "__main__":
    main()
