#!/usr/bin/env python3
"""Search speed of two UCI engines (or one engine with two settings) side by side: both search
the same position for the same time at once, pinned to the same CPU (a different CPU each
round), so that the machine's load moves both alike; prints each search's nps and the ratio
b / a, per position and as the geometric mean over all searches.

    bench/lado_a_lado.py --a build/kelto-64bit-avx2 --b build/kelto-64bit-avx2 \\
        --b-option SyzygyPath=/path/to/tables [--movetime 3000] [--rounds 3] [--fen FEN ...]
"""
import argparse
import math
import os
import random
import subprocess
import threading

POSICOES = [
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2Q1RK1 w - - 0 10",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
]


def busca(exe, opcoes, fen, ms, cpu, saida, i):
    p = subprocess.Popen(["taskset", "-c", str(cpu), exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, bufsize=1)
    linhas = ["setoption name OwnBook value false"] + ["setoption name %s value %s" % tuple(o.split("=", 1))
                                                       for o in opcoes]
    linhas += ["isready", "position fen " + fen, "go movetime %d" % ms]
    p.stdin.write("\n".join(linhas) + "\n")
    p.stdin.flush()
    nps = nos = None
    for l in p.stdout:
        w = l.split()
        if w[:2] == ["info", "depth"] and "nps" in w:
            nps = int(w[w.index("nps") + 1])
            nos = int(w[w.index("nodes") + 1])
        if w and w[0] == "bestmove":
            break
    p.stdin.write("quit\n")
    p.stdin.flush()
    p.wait()
    saida[i] = (nps, nos)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--a", required=True)
    ap.add_argument("--b", required=True)
    ap.add_argument("--a-option", action="append", default=[])
    ap.add_argument("--b-option", action="append", default=[])
    ap.add_argument("--movetime", type=int, default=3000)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--fen", action="append")
    a = ap.parse_args()
    cpus = sorted(os.sched_getaffinity(0))
    rng = random.Random(1)
    logs = []
    for fen in a.fen or POSICOES:
        razoes = []
        for r in range(a.rounds):
            cpu = rng.choice(cpus)
            saida = [None, None]
            fios = [threading.Thread(target=busca, args=(a.a, a.a_option, fen, a.movetime, cpu, saida, 0)),
                    threading.Thread(target=busca, args=(a.b, a.b_option, fen, a.movetime, cpu, saida, 1))]
            for f in fios:
                f.start()
            for f in fios:
                f.join()
            (na, ca), (nb, cb) = saida
            razoes.append(nb / na)
            logs.append(math.log(nb / na))
            print("%s  round %d cpu %d: a %d nps (%d nodes), b %d nps (%d nodes), b/a %.3f"
                  % (fen, r + 1, cpu, na, ca, nb, cb, nb / na), flush=True)
        print("%s  b/a geometric mean %.3f" % (fen, math.exp(sum(map(math.log, razoes)) / len(razoes))), flush=True)
    print("all searches: b/a geometric mean %.3f over %d" % (math.exp(sum(logs) / len(logs)), len(logs)))


if __name__ == "__main__":
    main()
