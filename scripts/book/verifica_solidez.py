#!/usr/bin/env python3
"""Soundness check of a book text against a reference engine used as a black box.

For every key, the position is searched at a fixed depth; every option that is not the
engine's own choice is searched alone (searchmoves) at the same depth, and its loss is the
difference of the two scores. Prints the figures and every option that loses more than the
threshold. Skips (exit 0) when no reference engine is installed.

usage: verifica_solidez.py [book.txt] [--prof 16] [--limiar 60] [--processos 6]
"""
import argparse
import os
import sys
from multiprocessing import Pool

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
from oraculo import Oraculo, localiza  # noqa: E402

RAIZ = os.path.normpath(os.path.join(AQUI, "..", ".."))


def le_livro(caminho):
    """Keys and options exactly as the engine's parser reads them."""
    tab = {}
    with open(caminho, encoding="utf-8", errors="replace") as f:
        for linha in f:
            linha = linha.split("#", 1)[0]
            if "->" not in linha:
                continue
            chave, resto = linha.split("->", 1)
            chave = " ".join(chave.split())
            for seg in resto.split("|"):
                t = seg.split()
                if not t:
                    continue
                try:
                    peso = int(t[1]) if len(t) > 1 else 1
                except ValueError:
                    peso = 1
                if peso >= 1:
                    tab.setdefault(chave, []).append(t[0])
    return tab


_oraculo = None
_prof = 16


def _inicia(prof):
    global _oraculo, _prof
    _oraculo = Oraculo(hash_mb=32)
    _prof = prof


def _examina(item):
    chave, opcoes = item
    lances = chave.split()
    _oraculo.envia("ucinewgame")
    _oraculo.pronto()
    melhor, lance_melhor = _oraculo.avalia(lances, _prof)
    res = []
    for op in dict.fromkeys(opcoes):
        if op == lance_melhor:
            res.append((op, 0, melhor))
            continue
        nota, _ = _oraculo.avalia(lances, _prof, [op])
        res.append((op, max(0, melhor - nota), nota))
    return chave, lance_melhor, melhor, res


def principal():
    ap = argparse.ArgumentParser()
    ap.add_argument("livro", nargs="?", default=os.path.join(RAIZ, "book", "livro_interno.txt"))
    ap.add_argument("--prof", type=int, default=16)
    ap.add_argument("--limiar", type=int, default=60)
    ap.add_argument("--processos", type=int, default=6)
    a = ap.parse_args()
    if not localiza():
        print("reference engine not installed: check skipped")
        return 0
    tab = le_livro(a.livro)
    perdas = []
    maus = []
    with Pool(a.processos, initializer=_inicia, initargs=(a.prof,)) as pool:
        for i, (chave, lm, melhor, res) in enumerate(pool.imap_unordered(_examina, tab.items(), chunksize=4)):
            for op, perda, nota in res:
                perdas.append(perda)
                if perda > a.limiar:
                    maus.append((perda, chave, op, lm, melhor, nota))
            if (i + 1) % 250 == 0:
                print(f"... {i + 1}/{len(tab)} keys", file=sys.stderr, flush=True)
    maus.sort(reverse=True)
    for perda, chave, op, lm, melhor, nota in maus:
        print(f"LOSS {perda:5d}  [{chave}] -> {op}  ({nota}; best {lm} {melhor})")
    n = len(perdas)
    perdas.sort()
    print(f"depth {a.prof}: {len(tab)} keys, {n} options; engine's own choice {sum(1 for p in perdas if p == 0)}; "
          f"mean loss {sum(perdas) / max(1, n):.1f} cp, median {perdas[n // 2] if n else 0} cp, "
          f"max {perdas[-1] if n else 0} cp; over {a.limiar} cp: {len(maus)}")
    return 1 if maus else 0


if __name__ == "__main__":
    sys.exit(principal())
