#!/usr/bin/env python3
"""Both ends of a short engine life, over many starts: process start to readyok (after the
Hash option, when one is given), "go depth D" to its first line of depth D, and "quit" to the
end of the process. Engines are started in turn, so that they meet the same machine.

  bench/arranque.py --starts 40 --hash 64,4096 build/kelto-64bit-avx2 /usr/games/ethereal-chess
"""
import argparse
import os
import selectors
import statistics
import subprocess
import time


class Vida:
    def __init__(self, exe):
        self.t0 = time.perf_counter()
        self.p = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, bufsize=0)
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.p.stdout, selectors.EVENT_READ)
        self.resto = b""

    def manda(self, linha):
        self.p.stdin.write((linha + "\n").encode())

    def espera(self, prefixo, limite=60):
        fim = time.perf_counter() + limite
        while True:
            while b"\n" in self.resto:
                linha, self.resto = self.resto.split(b"\n", 1)
                if linha.decode(errors="replace").startswith(prefixo):
                    return time.perf_counter()
            if time.perf_counter() > fim or not self.sel.select(fim - time.perf_counter()):
                raise RuntimeError(f"no '{prefixo}' within {limite} s")
            bloco = os.read(self.p.stdout.fileno(), 65536)
            if not bloco:
                raise RuntimeError(f"engine ended before '{prefixo}'")
            self.resto += bloco


def uma(exe, hash_mb, prof):
    v = Vida(exe)
    try:
        if hash_mb:
            v.manda(f"setoption name Hash value {hash_mb}")
        v.manda("isready")
        pronto = v.espera("readyok") - v.t0
        v.manda("position startpos")
        t = time.perf_counter()
        v.manda(f"go depth {prof}")
        profundidade = v.espera(f"info depth {prof} ") - t
        v.espera("bestmove")
        t = time.perf_counter()
        v.manda("quit")
        v.p.wait(30)
        saida = time.perf_counter() - t
    finally:
        if v.p.poll() is None:
            v.p.kill()
            v.p.wait()
    return pronto, profundidade, saida


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("motores", nargs="+", help="engine executables")
    ap.add_argument("--starts", type=int, default=30)
    ap.add_argument("--hash", default="0", help="comma-separated Hash values in MB (0: no Hash option sent)")
    ap.add_argument("--depth", type=int, default=8)
    a = ap.parse_args()
    hashes = [int(h) for h in a.hash.split(",")]
    casos = [(m, h) for m in a.motores for h in hashes]
    tempos = {c: [] for c in casos}
    for _ in range(a.starts):
        for c in casos:
            tempos[c].append(uma(c[0], c[1], a.depth))
    print(f"{a.starts} starts each, milliseconds: median (90th percentile)")
    largura = max(len(m) for m in a.motores)
    print(f"{'engine':{largura}} {'Hash':>6} {'readyok':>14} {'to depth ' + str(a.depth):>14} {'quit to exit':>14}")
    for (m, h), v in tempos.items():
        colunas = []
        for i in range(3):
            x = sorted(t[i] * 1e3 for t in v)
            colunas.append(f"{statistics.median(x):6.1f} ({x[int(0.9 * (len(x) - 1))]:5.1f})")
        print(f"{m:{largura}} {h or '-':>6} " + " ".join(f"{c:>14}" for c in colunas))


if __name__ == "__main__":
    main()
