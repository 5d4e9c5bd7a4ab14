#!/usr/bin/env python3
"""Fits the win/draw/loss model of "UCI_ShowWDL" on Kelto's own games and checks it on games
held out of the fit.

    scripts/wdl/ajusta_wdl.py DIR [DIR ...] [--write search/wdl_modelo.h] [--held-out 5]

Each DIR is searched for the match runner's summary.json files (scripts/wdl/partidas plays
them). A position is one of Kelto's moves with the exact centipawn score it reported for it
(mate scores and bounds are left out), the material on the board then (pawns 1, knights and
bishops 3, rooks 5, queens 9, both sides) and the game's result from the side to move's view.
Games lost by a fault (time, illegal move, a crash) are left out.

The model: with x the material clamped to [MATERIAL_MIN, MATERIAL_MAX] over MATERIAL_ESCALA,
a(x) and b(x) cubic polynomials and s the score,
    win = 1 / (1 + exp(-(s - a) / b)),   loss = 1 / (1 + exp(-(-s - a) / b)),   draw = the rest.
The eight coefficients, with a score shift and a factor on a for each opponent other than
Kelto itself, maximise the likelihood of the results of the fitted games. One game in
--held-out (by a hash of its file and number) is kept out of the fit; the script prints, on
those games' positions, the predicted against the observed win and draw rates by score band
and by material. Python's standard library only.
"""

import argparse
import glob
import json
import math
import os
import sys
import zlib

KELTO = ("kelto", "kelto2")
MATERIAL_MIN, MATERIAL_MAX, MATERIAL_ESCALA = 8, 78, 78
PESO = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9, "k": 0}
LIMITE_CP = 2000     # scores beyond this are fitted as this
FAIXAS = [-400, -250, -150, -75, -25, 25, 75, 150, 250, 400]


def casas_do_fen(fen):
    casas = {}
    for i, linha in enumerate(fen.split()[0].split("/")):
        f = 0
        for ch in linha:
            if ch.isdigit():
                f += int(ch)
            else:
                casas[(7 - i) * 8 + f] = ch
                f += 1
    return casas


def casa(t):
    return (ord(t[0]) - ord("a")) + 8 * (int(t[1]) - 1)


def joga(casas, texto):
    """Plays a legal UCI move on the square map: captures, en passant, castling's rook (as the
    king's two-square move or as king takes own rook), promotion."""
    de, para = casa(texto[:2]), casa(texto[2:4])
    peca = casas.pop(de)
    alvo = casas.get(para)
    if peca in "Kk" and alvo is not None and alvo.isupper() == peca.isupper():
        # king takes own rook: the king goes to the g or c file, the rook beside it
        casas.pop(para)
        fila = para // 8 * 8
        rei, torre = (fila + 6, fila + 5) if para > de else (fila + 2, fila + 3)
        casas[rei], casas[torre] = peca, alvo
        return
    if peca in "Kk" and abs(para - de) == 2:
        de_t, para_t = (de + 3, de + 1) if para > de else (de - 4, de - 1)
        casas[para_t] = casas.pop(de_t)
    if peca in "Pp" and para % 8 != de % 8 and alvo is None:
        casas.pop(para - 8 if peca == "P" else para + 8, None)
    if len(texto) > 4:
        peca = texto[4].upper() if peca == "P" else texto[4].lower()
    casas[para] = peca


def material(casas):
    return sum(PESO[p.lower()] for p in casas.values())


def le_partidas(pastas):
    """[(game id, [(score, material, result 1/0.5/0 for the side to move, opponent)])] in a
    fixed order; the opponent is None when Kelto played itself."""
    ficheiros = []
    for p in pastas:
        ficheiros += glob.glob(os.path.join(p, "**", "summary.json"), recursive=True)
    partidas = []
    for f in sorted(ficheiros):
        with open(f) as h:
            s = json.load(h)
        for g in s["games"]:
            if g["fault"] is not None or g["result"] not in ("1-0", "0-1", "1/2-1/2"):
                continue
            branco = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[g["result"]]
            outros = [n for n in (g["white"], g["black"]) if n not in KELTO]
            adversario = outros[0] if outros else None
            casas = casas_do_fen(g["start_fen"])
            for l in g["opening"]:
                joga(casas, l)
            pos = []
            for k, t in enumerate(g["times"]):
                if k >= len(g["moves"]):
                    break
                nota = t.get("score")
                if t["engine"] in KELTO and nota and "cp" in nota and "bound" not in nota:
                    r = branco if t["colour"] == "white" else 1.0 - branco
                    pos.append((max(-LIMITE_CP, min(LIMITE_CP, nota["cp"])), material(casas), r,
                                adversario))
                joga(casas, g["moves"][k])
            partidas.append(("%s#%d" % (os.path.relpath(f), g["index"]), pos))
    return partidas


def x_de(m):
    return min(max(m, MATERIAL_MIN), MATERIAL_MAX) / MATERIAL_ESCALA


def poli(c, x):
    return ((c[3] * x + c[2]) * x + c[1]) * x + c[0]


def sigma(z):
    if z < -700:
        return 0.0
    return 1.0 / (1.0 + math.exp(-z))


def preve(p, s, m, adversario=(0.0, 1.0)):
    """(win, draw, loss) probabilities; p = a's coefficients then b's, in centipawns; the
    opponent's score shift (centipawns) and factor on a."""
    x = x_de(m)
    a, b = adversario[1] * poli(p[:4], x), poli(p[4:8], x)
    s = s + adversario[0]
    w, l = sigma((s - a) / b), sigma((-s - a) / b)
    return w, 1.0 - w - l, l


def agrupa(posicoes, adversarios):
    """[(score, x, opponent's index or -1, [wins, draws, losses])]: the likelihood depends on
    nothing else."""
    g = {}
    for s, m, r, o in posicoes:
        chave = (s, min(max(m, MATERIAL_MIN), MATERIAL_MAX), adversarios.index(o) if o else -1)
        c = g.setdefault(chave, [0, 0, 0])
        c[0 if r == 1.0 else 1 if r == 0.5 else 2] += 1
    return [(s, x_de(m), o, c) for (s, m, o), c in g.items()]


# The parameters are fitted in units of 100 cp, where all of them are of order one: a's four
# coefficients, b's four, then per opponent other than Kelto itself a score shift and the log
# of a factor on a. They take the opponents out of the shape: a stronger one turns Kelto's
# level scores into losses (the shift) and its games are less often drawn (the factor). The
# model the engine uses is the one of equal sides, shift 0 and factor 1.
def custo(q, grupos, com_gradiente=True):
    """Negative log-likelihood per position and its gradient in the scaled parameters q."""
    total, n, grad = 0.0, 0, [0.0] * len(q)
    k = (len(q) - 8) // 2
    for s, x, o, (nw, nd, nl) in grupos:
        s = s / 100.0 + (q[8 + o] if o >= 0 else 0.0)
        fator = math.exp(q[8 + k + o]) if o >= 0 else 1.0
        xs = (1.0, x, x * x, x * x * x)
        a = fator * (q[0] + x * (q[1] + x * (q[2] + x * q[3])))
        b = q[4] + x * (q[5] + x * (q[6] + x * q[7]))
        if a <= 0 or b <= 0:
            return math.inf, None
        u, v = (s - a) / b, (-s - a) / b
        pw, pl = sigma(u), sigma(v)
        pd = 1.0 - pw - pl
        if pw <= 0 or pl <= 0 or pd <= 0:
            return math.inf, None
        total -= nw * math.log(pw) + nd * math.log(pd) + nl * math.log(pl)
        n += nw + nd + nl
        if not com_gradiente:
            continue
        gw, gl = pw * (1 - pw), pl * (1 - pl)
        dw_a, dw_b, dw_s = -gw / b, -gw * u / b, gw / b
        dl_a, dl_b, dl_s = -gl / b, -gl * v / b, -gl / b
        da = -(nw * dw_a / pw + nl * dl_a / pl - nd * (dw_a + dl_a) / pd)
        db = -(nw * dw_b / pw + nl * dl_b / pl - nd * (dw_b + dl_b) / pd)
        for i in range(4):
            grad[i] += da * fator * xs[i]
            grad[4 + i] += db * xs[i]
        if o >= 0:
            grad[8 + o] -= nw * dw_s / pw + nl * dl_s / pl - nd * (dw_s + dl_s) / pd
            grad[8 + k + o] += da * a
    return total / n, [g / n for g in grad]


def ajusta(grupos, n):
    """BFGS with a backtracking line search from a = 1.5, b = 1 (hundreds of centipawns), no
    shifts and factors 1; returns the parameters, the cost and the iterations."""
    q = [1.5, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0] + [0.0] * (n - 8)
    f, g = custo(q, grupos)
    identidade = [[float(i == j) for j in range(n)] for i in range(n)]
    H = [l[:] for l in identidade]
    for it in range(1, 1001):
        d = [-sum(H[i][j] * g[j] for j in range(n)) for i in range(n)]
        inclinacao = sum(d[i] * g[i] for i in range(n))
        if inclinacao >= 0:   # not a descent direction: start the curvature again
            H = [l[:] for l in identidade]
            d = [-x for x in g]
            inclinacao = sum(d[i] * g[i] for i in range(n))
        passo = 1.0
        while True:
            novo = [q[i] + passo * d[i] for i in range(n)]
            f2, g2 = custo(novo, grupos)
            if f2 <= f + 1e-4 * passo * inclinacao:
                break
            passo *= 0.5
            if passo < 1e-12:
                return q, f, it
        sv = [novo[i] - q[i] for i in range(n)]
        yv = [g2[i] - g[i] for i in range(n)]
        sy = sum(sv[i] * yv[i] for i in range(n))
        q, f, g = novo, f2, g2
        if max(abs(x) for x in g) < 1e-8:
            return q, f, it
        if sy > 1e-12:
            Hy = [sum(H[i][j] * yv[j] for j in range(n)) for i in range(n)]
            yHy = sum(yv[i] * Hy[i] for i in range(n))
            for i in range(n):
                for j in range(n):
                    H[i][j] += ((sy + yHy) * sv[i] * sv[j] / (sy * sy)
                                - (Hy[i] * sv[j] + sv[i] * Hy[j]) / sy)
    return q, f, 1000


def perda(p, posicoes):
    """Log-loss per position of the curve of equal sides."""
    total = 0.0
    for s, m, r, _ in posicoes:
        w, d, l = preve(p, s, m)
        total -= math.log(max(w if r == 1.0 else d if r == 0.5 else l, 1e-300))
    return total / len(posicoes)


def faixa(s):
    for i, limite in enumerate(FAIXAS):
        if s < limite:
            return i
    return len(FAIXAS)


def nome_faixa(i):
    if i == 0:
        return "      < %4d" % FAIXAS[0]
    if i == len(FAIXAS):
        return "     >= %4d" % FAIXAS[-1]
    return "%5d..%5d" % (FAIXAS[i - 1], FAIXAS[i] - 1)


def tabela(titulo, chave, nomes, p, desvios, posicoes):
    print(titulo)
    print("%-12s %7s %9s %9s %9s %9s" % ("", "n", "win pred", "win obs", "draw pred", "draw obs"))
    somas = {}
    for s, m, r, o in posicoes:
        w, d, _ = preve(p, s, m, desvios.get(o, (0.0, 1.0)))
        c = somas.setdefault(chave(s, m), [0, 0.0, 0.0, 0, 0])
        c[0] += 1
        c[1] += w
        c[2] += d
        c[3] += r == 1.0
        c[4] += r == 0.5
    for k in sorted(somas):
        n, w, d, ow, od = somas[k]
        print("%-12s %7d %8.1f%% %8.1f%% %8.1f%% %8.1f%%" % (nomes(k), n, 100 * w / n, 100 * ow / n,
                                                          100 * d / n, 100 * od / n))
    print()


def cabecalho(p, n_jogos, n_pos):
    a, b = [x * 100.0 for x in p[:4]], [x * 100.0 for x in p[4:8]]
    return ("#pragma once\n"
            "// Win/draw/loss model of Kelto's scores (search/wdl.h). Written by\n"
            "// scripts/wdl/ajusta_wdl.py from %d games, %d positions fitted; do not edit by hand.\n"
            "// x = material clamped to [MIN, MAX] / ESCALA; a(x), b(x) = c0 + c1 x + c2 x^2 + c3 x^3.\n"
            "constexpr int WDL_MATERIAL_MIN = %d;\n"
            "constexpr int WDL_MATERIAL_MAX = %d;\n"
            "constexpr int WDL_MATERIAL_ESCALA = %d;\n"
            "constexpr double WDL_A[4] = {%s};\n"
            "constexpr double WDL_B[4] = {%s};\n"
            % (n_jogos, n_pos, MATERIAL_MIN, MATERIAL_MAX, MATERIAL_ESCALA,
               ", ".join("%.4f" % c for c in a), ", ".join("%.4f" % c for c in b)))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("pastas", nargs="+", metavar="DIR", help="where the summary.json files are")
    ap.add_argument("--held-out", type=int, default=5, metavar="K",
                    help="one game in K is kept out of the fit (default 5)")
    ap.add_argument("--write", metavar="FILE", help="write the fitted constants as this header")
    ap.add_argument("--only", metavar="NAMES",
                    help="only the games against these opponents (comma-separated; kelto2 is Kelto itself)")
    a = ap.parse_args(argv)
    partidas = le_partidas(a.pastas)
    if a.only:
        quais = {None if n == "kelto2" else n for n in a.only.split(",")}
        partidas = [(j, pos) for j, pos in partidas if all(x[3] in quais for x in pos)]
    # By a hash of the game's name, so that a fit on some opponents' games keeps the same
    # games out as the fit on all.
    def fica_fora(jogo):
        return zlib.crc32(jogo.encode()) % a.held_out == 0
    ajuste = [x for j, pos in partidas if not fica_fora(j) for x in pos]
    fora = [x for j, pos in partidas if fica_fora(j) for x in pos]
    if not ajuste or not fora:
        print("no positions with scores found", file=sys.stderr)
        return 1
    jogos_ajuste = sum(1 for j, _ in partidas if not fica_fora(j))
    print("games %d (fitted on %d, held out %d); positions fitted %d, held out %d"
          % (len(partidas), jogos_ajuste, len(partidas) - jogos_ajuste, len(ajuste), len(fora)))
    adversarios = sorted({x[3] for x in ajuste + fora if x[3]})
    n = 8 + 2 * len(adversarios)
    q, f, it = ajusta(agrupa(ajuste, adversarios), n)
    print("log-loss per position: fitted %.4f, held out %.4f (%d iterations)"
          % (f, custo(q, agrupa(fora, adversarios), False)[0], it))
    p = [100.0 * x for x in q[:8]]
    k = len(adversarios)
    desvios = {o: (100.0 * q[8 + i], math.exp(q[8 + k + i])) for i, o in enumerate(adversarios)}
    for o in adversarios:
        print("against %-10s score shift %+5.0f cp, factor on a %.2f" % ((o,) + desvios[o]))
    for m in (12, 24, 40, 60, 78):
        x = x_de(m)
        print("material %2d: a = %6.1f cp, b = %6.1f cp" % (m, poli(p[:4], x), poli(p[4:], x)))
    print()
    proprios = [x for x in fora if x[3] is None]
    if proprios:
        print("log-loss per held-out position of Kelto against itself: %.4f" % perda(p, proprios))
    tabela("held-out positions of Kelto against itself, by score band (cp, side to move):",
           lambda s, m: faixa(s), nome_faixa, p, desvios, proprios)
    tabela("all held-out positions, each opponent's shift and factor applied, by score band:",
           lambda s, m: faixa(s), nome_faixa, p, desvios, fora)
    tabela("all held-out positions, each opponent's shift and factor applied, by material:",
           lambda s, m: min(m // 10, 7), lambda k: "%2d..%2d" % (10 * k, 10 * k + 9) if k < 7 else ">= 70",
           p, desvios, fora)
    if a.write:
        with open(a.write, "w") as h:
            h.write(cabecalho(q, len(partidas), len(ajuste)))
        print("wrote", a.write)
    return 0


if __name__ == "__main__":
    sys.exit(main())
