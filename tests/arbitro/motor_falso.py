#!/usr/bin/env python3
"""A tiny UCI engine for the referee's tests: it plays the first legal move in text order and
names the opponent's first legal move as its ponder move; the argument picks a fault.

    motor_falso.py RULES_DIR [fault [ply]]
faults: none, illegal (at the given ply or later), silent (never answers go), dies (exits at
go), slow (each move takes 60 ms), badexit (exit status 3 at quit), wrongponder (names the
opponent's last legal move instead), early (answers go ponder at once), scores (reports
scores before some of its moves: see relata).
"""
import sys
import time

sys.path.insert(0, sys.argv[1])
import regras  # noqa: E402

falha = sys.argv[2] if len(sys.argv) > 2 else "none"
a_partir = int(sys.argv[3]) if len(sys.argv) > 3 else 0


def escolhe(pos):
    textos = sorted(pos.texto(l) for l in pos.legais())
    return textos[0]


def relata(ply):
    """At plies 4k and 4k+1 a few info lines whose first line's last score is 10 x ply as a
    lower bound at depth 2 (mate 3 at plies 8k and 8k+1); at the other plies nothing."""
    if ply % 4 not in (0, 1):
        return
    nota = "mate 3" if ply % 8 in (0, 1) else "cp %d lowerbound" % (10 * ply)
    print("info depth 1 score cp -5 nodes 3 pv a1a2", flush=True)
    print("info depth 2 multipv 1 score %s nodes 10 pv a1a2" % nota, flush=True)
    print("info depth 2 multipv 2 score cp -999 nodes 12 pv a1a3", flush=True)
    print("info string score cp 77", flush=True)


def responde(jogo, pensa=0.0):
    if pensa:
        time.sleep(pensa)
    if falha == "scores":
        relata(len(jogo.lances) + 1)
    lance = escolhe(jogo.pos)
    if falha == "illegal" and len(jogo.lances) + 1 >= a_partir:
        lance = "a1a1"
    depois = jogo.copia()
    depois.joga_texto(lance) if lance != "a1a1" else None
    linha = "bestmove " + lance
    if lance != "a1a1" and depois.legais():
        textos = sorted(depois.pos.texto(l) for l in depois.legais())
        linha += " ponder " + (textos[-1] if falha == "wrongponder" else textos[0])
    print(linha, flush=True)


jogo = regras.Jogo()
ponderando = False
for linha in sys.stdin:
    p = linha.split()
    if not p:
        continue
    if p[0] == "uci":
        print("id name falso\noption name Ponder type check default false\nuciok", flush=True)
    elif p[0] == "isready":
        print("readyok", flush=True)
    elif p[0] == "position":
        fen = regras.FEN_INICIAL if p[1] == "startpos" else " ".join(p[2:8])
        jogo = regras.Jogo(fen)
        if "moves" in p:
            for t in p[p.index("moves") + 1:]:
                jogo.joga_texto(t)
    elif p[0] == "go":
        if falha == "dies":
            sys.exit(0)
        if falha == "silent":
            continue
        ponderando = "ponder" in p
        if ponderando and falha == "early":
            responde(jogo)
            ponderando = False
        elif not ponderando:
            responde(jogo, 0.06 if falha == "slow" else 0.0)
    elif p[0] in ("ponderhit", "stop") and ponderando:
        ponderando = False
        responde(jogo)
    elif p[0] == "quit":
        break
sys.exit(3 if falha == "badexit" else 0)
