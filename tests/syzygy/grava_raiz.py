#!/usr/bin/env python3
"""Writes tests/data/syzygy/raiz.txt, the root positions of the table tests with the moves the
tables rank best, as the `fathom` command (Debian's package of that name) reports them on the
tables kept in tests/data/syzygy. Run by hand when a position is added; the tests only read the
file. Its raw output is kept beside it in fathom_raiz.txt.

The copies hold some materials without their DTZ table, where the engine ranks by the WDL tables
alone. fathom answers nothing there; for those rows it is run on a complete set (--completas)
and the ranking of its WDL probe is taken, which needs no DTZ file.

    tests/syzygy/grava_raiz.py [--fathom /usr/games/fathom] [--completas DIR]
"""
import argparse
import os
import re
import subprocess
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(os.path.dirname(AQUI))
DADOS = os.path.join(RAIZ, "tests", "data", "syzygy")
sys.path.insert(0, os.path.join(RAIZ, "scripts", "arbitro"))
import regras  # noqa: E402

# (what the position shows, FEN)
POSICOES = [
    ("win KQ v K, many winning moves", "8/8/8/4k3/8/8/8/KQ6 w - - 0 1"),
    ("win KR v K", "8/8/8/8/3k4/8/8/R5K1 w - - 0 1"),
    ("win KBN v K, a long one", "8/8/8/4k3/8/8/8/KBN5 w - - 0 1"),
    ("loss K v KQ", "8/8/8/4k3/8/8/8/KQ6 b - - 0 1"),
    ("draw KR v KB, half the moves lose", "1k6/8/8/8/8/8/2b5/R3K3 b - - 0 1"),
    ("draw KP v K", "8/8/8/8/4k3/8/4P3/4K3 w - - 0 1"),
    ("cursed win: KBN v K that the halfmove clock spoils", "8/8/8/4k3/8/8/8/KBN5 w - - 80 1"),
    ("blessed loss: K v KQ saved by the halfmove clock", "8/8/8/4k3/8/8/8/KQ6 b - - 90 1"),
    ("exactly one winning move, a pawn push", "8/8/2P5/k7/8/3K4/8/8 w - - 0 1"),
    ("stalemate trap: c8=Q stalemates, only c8=R wins", "8/k1P5/8/K7/8/8/8/8 w - - 0 1"),
    ("stalemate trap: b8=Q stalemates, only b8=R wins", "8/1P6/k7/8/K7/8/8/8 w - - 0 1"),
    ("en passant at the root is the only win", "4K3/8/7k/4Pp2/8/8/8/8 w - f6 0 1"),
    ("en passant at the root is the only draw", "2K5/8/8/4kPp1/8/8/8/8 w - g6 0 1"),
    # No position of the 3- and 4-piece set has a promotion that wins only as a knight (every one
    # was tried); here the knight's check on king and queen is the only move that does not lose.
    ("knight promotion with a fork is the only draw", "8/q1P1k2K/8/8/8/8/8/8 w - - 0 1"),
    ("WDL ranking: KQ v KR without its DTZ table, three queen moves give it away",
     "8/8/8/3k4/8/8/1r6/KQ6 w - - 0 1"),
]

VEREDICTOS = {"Win": "win", "Draw": "draw", "Loss": "loss", "CursedWin": "cursed-win",
              "BlessedLoss": "blessed-loss"}


def sem_marcas(san):
    return san.rstrip("+#")


def uci_de_san(fen, san):
    pos = regras.Posicao(fen)
    legais = pos.legais()
    achados = [l for l in legais if sem_marcas(regras.san(pos, l, legais)) == sem_marcas(san)]
    if len(achados) != 1:
        raise SystemExit(f"{fen}: the move {san} reads as {len(achados)} legal moves")
    return pos.texto(achados[0])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--fathom", default="/usr/games/fathom")
    ap.add_argument("--completas", help="folder of a complete set, for the rows without a DTZ table here")
    a = ap.parse_args()
    caminho = os.path.join(DADOS, "tres") + ":" + os.path.join(DADOS, "quatro")
    linhas = ["# Root positions of the table tests: what | FEN | the tables' verdict | the moves they rank best.",
              "# Written by tests/syzygy/grava_raiz.py from the fathom command's output (fathom_raiz.txt)."]
    brutas = []
    for nome, fen in POSICOES:
        saida = subprocess.run([a.fathom, "--path=" + caminho, fen], capture_output=True, text=True).stdout
        if "moves returned from DTZ probe" in saida:
            brutas.append(f"### {fen}\n{saida}")
            bloco = saida.split("moves returned from DTZ probe", 1)[1].split("moves returned from WDL probe", 1)[0]
        else:
            if not a.completas:
                raise SystemExit(f"{fen}: no DTZ ranking from the copies; give --completas")
            saida = subprocess.run([a.fathom, "--path=" + a.completas, fen], check=True, capture_output=True,
                                   text=True).stdout
            brutas.append(f"### {fen} (complete set: the WDL ranking)\n{saida}")
            bloco = saida.split("moves returned from WDL probe", 1)[1]
        wdl = re.search(r'^\[WDL "(\w+)"\]', saida, re.M).group(1)
        ranks = [(m.group(1), int(m.group(2))) for m in re.finditer(r"^(\S+) rank = (-?\d+)", bloco, re.M)]
        melhor = max(r for _, r in ranks)
        lances = sorted(uci_de_san(fen, s) for s, r in ranks if r == melhor)
        linhas.append(f"{nome} | {fen} | {VEREDICTOS[wdl]} | {' '.join(lances)}")
    with open(os.path.join(DADOS, "raiz.txt"), "w") as f:
        f.write("\n".join(linhas) + "\n")
    with open(os.path.join(DADOS, "fathom_raiz.txt"), "w") as f:
        f.write("\n".join(brutas))


if __name__ == "__main__":
    main()
