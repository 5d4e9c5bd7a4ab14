#!/usr/bin/env python3
"""A tiny UCI engine for the referee's tests: it plays the first legal move in text order and
names the opponent's first legal move as its ponder move; the argument picks a fault.

    motor_falso.py RULES_DIR [fault [ply]]
faults: none, illegal (at the given ply or later), silent (never answers go), dies (exits at
go), slow (each move takes 60 ms), badexit (exit status 3 at quit), wrongponder (names the
opponent's last legal move instead), early (answers go ponder at once).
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


def responde(jogo, pensa=0.0):
    if pensa:
        time.sleep(pensa)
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
