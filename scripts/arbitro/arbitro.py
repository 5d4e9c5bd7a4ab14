#!/usr/bin/env python3
"""Match runner: plays two UCI engines against each other from a list of openings, each
opening with both colours, keeping the clocks itself (base + increment, Fischer) and refereeing
every move with the rules module beside it. The soak (scripts/soak) plays through it, and any
other match can: everything is on the command line below, and the results are files.

    scripts/arbitro/arbitro.py --engine kelto=build/kelto --engine sf=/usr/games/stockfish \\
        --option kelto:Threads=4 --each Hash=64 --ponder kelto --ponder sf \\
        --tc 1+0.01 --games 40 --concurrency 4 --out build/encontro

An engine with --ponder gets "setoption name Ponder value true", and after each move that
names a ponder move it is sent "go ponder" on that move; the opponent's reply is then
answered with "ponderhit" (its clock starts there) or "stop" (its clock starts at the stop,
and the answer to the stop is thrown away). A game is lost on time when the reply is not in
by the clock plus --margin; lost by an illegal move or a bad bestmove; lost when the engine's
output ends or it does not answer the handshake. Draws and wins by the rules only: mate,
stalemate, threefold repetition, fifty moves, insufficient material.

Written to --out: games.pgn; summary.json (W-D-L from the first engine's side, and for every
game its moves, the clock and time of each move and how it was thought: "normal", "ponderhit"
or "pondermiss", the last score the engine reported for it (its first line's, with the depth
and the bound word), the answer times to the handshake and to each stop, how each process ended); logs/game-NNNN.log
(every line to and from the engines, with seconds since the game began) and
logs/game-NNNN-{white,black}.stderr. Exit code 0 when the match ran (whatever its results),
2 on a usage error.
"""

import argparse
import concurrent.futures
import json
import math
import os
import queue
import random
import shlex
import signal
import subprocess
import sys
import threading
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
import regras  # noqa: E402

ABERTURAS = os.path.join(AQUI, "aberturas.txt")
ESPERA_HANDSHAKE = 10.0   # seconds for uciok / readyok
ESPERA_STOP = 5.0         # seconds for the bestmove that answers a stop
ESPERA_SAIDA = 5.0        # seconds for the process to end after quit


def herda_prioridade(pid):
    """Gives the engine's session the runner's niceness. Each engine runs in a session of its
    own (so that a kill reaches its children), and where the kernel groups the scheduling by
    session, a session's weight is its group's niceness, not its processes': without this,
    "nice -n -10" on the runner would not reach the engines."""
    nice = os.nice(0)
    if nice == 0:
        return
    try:
        with open("/proc/%d/autogroup" % pid, "w") as f:
            f.write(str(nice))
    except OSError:
        pass


class Motor:
    """One engine process; a reader thread timestamps each line as it arrives."""

    def __init__(self, nome, cmd, tag, log, t0, stderr_path):
        self.nome, self.tag, self.log, self.t0 = nome, tag, log, t0
        self.linhas = queue.Queue()
        self.morto = self.matado = False
        self.opcoes = set()
        self.score = None   # the last score the engine reported, as le_score gives it
        self.err = open(stderr_path, "w")
        try:
            self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self.err, text=True, bufsize=1,
                                         start_new_session=True)
        except OSError as e:
            self.proc = None
            self.morto = True
            self.escreve_log("!", "cannot start: %s" % e)
            self.linhas.put((time.monotonic(), None))
            return
        herda_prioridade(self.proc.pid)
        threading.Thread(target=self._le, daemon=True).start()

    def _le(self):
        for linha in self.proc.stdout:
            t = time.monotonic()
            linha = linha.rstrip("\r\n")
            self.escreve_log("<", linha, t)
            self.linhas.put((t, linha))
        self.linhas.put((time.monotonic(), None))

    def escreve_log(self, sentido, texto, t=None):
        t = time.monotonic() if t is None else t
        with self.log[1]:
            self.log[0].write("%.4f %s%s %s\n" % (t - self.t0, self.tag, sentido, texto))

    def envia(self, texto):
        """Writes the line; returns the time just before the write (a reply can be read, and
        timed, before the write call has returned)."""
        t = time.monotonic()
        if self.proc is not None and not self.morto:
            try:
                self.proc.stdin.write(texto + "\n")
                self.proc.stdin.flush()
            except (BrokenPipeError, OSError, ValueError):
                self.morto = True
        self.escreve_log(">", texto, t)
        return t

    def espera(self, palavra, ate):
        """Reads until a line whose first word is `palavra`: (time, line); (time, None) when
        the output ended; None when the deadline (monotonic seconds) passed."""
        while True:
            resta = ate - time.monotonic()
            try:
                t, linha = self.linhas.get(timeout=max(resta, 0.0)) if resta > 0 else \
                    self.linhas.get_nowait()
            except queue.Empty:
                return None
            if linha is None:
                self.linhas.put((t, None))   # the end stays visible to later waits
                return t, None
            partes = linha.split()
            if partes[:1] == [palavra]:
                return t, linha
            if partes[:1] == ["info"]:
                nota = le_score(partes)
                if nota is not None:
                    self.score = nota
            if palavra == "uciok" and partes[:2] == ["option", "name"]:
                self.opcoes.add(linha.split(" type ")[0][len("option name "):].strip().lower())

    def termina(self):
        """Sends quit and waits; returns (exit code or None, how it ended)."""
        if self.proc is None:
            return None, "not started"
        if self.matado:
            self.err.close()
            return self.proc.wait(), "killed by the runner after the flag"
        self.envia("quit")
        try:
            self.proc.stdin.close()
        except (BrokenPipeError, OSError, ValueError):
            pass
        try:
            rc = self.proc.wait(ESPERA_SAIDA)
            modo = "exited"
        except subprocess.TimeoutExpired:
            self.mata()
            rc, modo = self.proc.wait(), "killed: no exit after quit"
        self.err.close()
        return rc, modo

    def mata(self):
        self.matado = True
        if self.proc is not None and self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except OSError:
                self.proc.kill()


def le_score(partes):
    """The score of an info line's words (the first line's with multipv), as
    {"cp": N} or {"mate": N} plus "depth" and the bound word when there is one; None when the
    line has no score or gives it for another line than the first."""
    if "string" in partes:   # the rest of the line is text
        partes = partes[:partes.index("string")]
    if "score" not in partes:
        return None
    if "multipv" in partes:
        i = partes.index("multipv")
        if partes[i + 1:i + 2] != ["1"]:
            return None
    i = partes.index("score")
    tipo, valor = partes[i + 1:i + 2], partes[i + 2:i + 3]
    if tipo not in (["cp"], ["mate"]) or not valor:
        return None
    try:
        nota = {tipo[0]: int(valor[0])}
    except ValueError:
        return None
    if partes[i + 3:i + 4] in (["lowerbound"], ["upperbound"]):
        nota["bound"] = partes[i + 3]
    if "depth" in partes:
        try:
            nota["depth"] = int(partes[partes.index("depth") + 1])
        except (IndexError, ValueError):
            pass
    return nota


def le_tc(texto):
    """"base+inc" in seconds (base may be "m:s") -> (base ms, inc ms)."""
    base, _, inc = texto.partition("+")
    if ":" in base:
        m, s = base.split(":")
        segundos = 60 * float(m) + float(s)
    else:
        segundos = float(base)
    return segundos * 1000.0, float(inc or 0) * 1000.0


def le_aberturas(caminho, chess960=False):
    """Lines of UCI moves from the start position, or "fen FEN [moves ...]"; '#' comments.
    Each is checked move by move; returns [(fen, [moves])]."""
    aberturas = []
    for n, linha in enumerate(open(caminho), 1):
        linha = linha.split("#")[0].strip()
        if not linha:
            continue
        if linha.startswith("fen "):
            corpo = linha[4:]
            fen, _, lances = corpo.partition(" moves ")
        else:
            fen, lances = regras.FEN_INICIAL, linha
        try:
            jogo = regras.Jogo(fen.strip(), chess960)
        except ValueError as e:
            raise ValueError("%s:%d: %s" % (caminho, n, e))
        for l in lances.split():
            if not jogo.joga_texto(l):
                raise ValueError("%s:%d: illegal move %s" % (caminho, n, l))
        if jogo.fim():
            raise ValueError("%s:%d: the opening ends the game" % (caminho, n))
        aberturas.append((jogo.inicio, jogo.lances))
    if not aberturas:
        raise ValueError("%s: no openings" % caminho)
    return aberturas


def comando_posicao(inicio, lances):
    base = "startpos" if inicio == regras.FEN_INICIAL else "fen " + inicio
    return "position %s%s" % (base, " moves " + " ".join(lances) if lances else "")


def handshake(m, opcoes, ponder, chess960, registo):
    """uci, the options, isready; ucinewgame, isready. Returns an error text or None."""
    t = m.envia("uci")
    r = m.espera("uciok", t + ESPERA_HANDSHAKE)
    if r is None or r[1] is None:
        return "no uciok" if r is None else "output ended before uciok"
    registo["uciok_ms"] = round((r[0] - t) * 1000.0, 1)
    pedidas = list(opcoes)
    if ponder and "ponder" in m.opcoes:
        pedidas.append(("Ponder", "true"))
    if chess960:
        pedidas.append(("UCI_Chess960", "true"))
    for nome, valor in pedidas:
        m.envia("setoption name %s value %s" % (nome, valor))
    for fase in ("isready_ms", "isready_newgame_ms"):
        if fase == "isready_newgame_ms":
            m.envia("ucinewgame")
        t = m.envia("isready")
        r = m.espera("readyok", t + ESPERA_HANDSHAKE)
        if r is None or r[1] is None:
            return "no readyok" if r is None else "output ended before readyok"
        registo[fase] = round((r[0] - t) * 1000.0, 1)
    return None


def joga_partida(cfg, indice, abertura, a_brancas):
    """Plays one game; returns its record (a dict ready for JSON)."""
    sys.setswitchinterval(0.0005)   # the reader threads' timestamps wait less for the lock
    inicio, lances_abertura = abertura
    pastas = os.path.join(cfg["out"], "logs")
    t0 = time.monotonic()
    log = (open(os.path.join(pastas, "game-%04d.log" % indice), "w"), threading.Lock())
    lados = (0, 1) if a_brancas else (1, 0)
    motores = []
    for cor, tag in ((0, "W"), (1, "B")):
        e = cfg["engines"][lados[cor]]
        motores.append(Motor(e["name"], e["cmd"], tag, log, t0,
                             os.path.join(pastas, "game-%04d-%s.stderr"
                                          % (indice, "white" if cor == 0 else "black"))))
    nomes = [cfg["engines"][lados[c]]["name"] for c in (0, 1)]
    reg = {"index": indice, "white": nomes[0], "black": nomes[1], "start_fen": inicio,
           "opening": list(lances_abertura), "moves": [], "san": [], "times": [],
           "handshake": [{}, {}], "exits": [{}, {}], "stop_answers_ms": [[], []],
           "result": "*", "reason": "", "termination": "", "fault": None}
    cores = ("White", "Black")

    def fim(resultado, motivo, terminacao, culpado=None):
        reg.update(result=resultado, reason=motivo, termination=terminacao,
                   fault=None if culpado is None else cores[culpado].lower())

    def perde(cor, motivo, terminacao):
        fim("0-1" if cor == 0 else "1-0", "%s %s" % (cores[cor], motivo), terminacao, cor)

    jogo = regras.Jogo(inicio, cfg["chess960"])
    for l in lances_abertura:
        jogo.joga_texto(l)
    relogio = [cfg["base_ms"], cfg["base_ms"]]
    inc = cfg["inc_ms"]
    ponder = [cfg["engines"][lados[c]]["ponder"] for c in (0, 1)]
    esperado = [None, None]        # the move each engine is pondering on
    pendente = [False, False]      # a search (go or go ponder) not yet answered
    for cor in (0, 1):
        erro = handshake(motores[cor], cfg["engines"][lados[cor]]["options"], ponder[cor],
                         cfg["chess960"], reg["handshake"][cor])
        if erro:
            perde(cor, "did not answer the handshake: %s" % erro, "abandoned")
            break

    def go_texto(prefixo):
        return "%s wtime %d btime %d winc %d binc %d" % (
            prefixo, max(int(relogio[0]), 1), max(int(relogio[1]), 1), int(inc), int(inc))

    while reg["result"] == "*":
        terminou = jogo.fim()
        if terminou:
            fim(terminou[0], terminou[1], "normal")
            break
        cor = jogo.pos.vez
        m = motores[cor]
        modo = "normal"
        if esperado[cor] is not None:
            if jogo.lances[-1] == esperado[cor]:
                modo = "ponderhit"
                t_inicio = m.envia("ponderhit")
            else:
                modo = "pondermiss"
                t_inicio = m.envia("stop")
                r = m.espera("bestmove", t_inicio + relogio[cor] / 1000.0 + cfg["margin_ms"] / 1000.0)
                if r is None or r[1] is None:
                    pendente[cor] = r is None
                    if r is None:
                        perde(cor, "did not answer stop after a missed ponder move",
                              "time forfeit")
                    else:
                        perde(cor, "disconnects (output ended)", "abandoned")
                    break
                reg["stop_answers_ms"][cor].append(round((r[0] - t_inicio) * 1000.0, 1))
                m.envia(comando_posicao(jogo.inicio, jogo.lances))
                m.envia(go_texto("go"))
            esperado[cor] = None
        else:
            m.envia(comando_posicao(jogo.inicio, jogo.lances))
            t_inicio = m.envia(go_texto("go"))
        if modo != "ponderhit":
            m.score = None   # a pondering search's scores count for the move it then plays
        pendente[cor] = True
        limite = relogio[cor] + cfg["margin_ms"]
        r = m.espera("bestmove", t_inicio + limite / 1000.0)
        movimento = {"ply": len(jogo.lances) + 1, "colour": cores[cor].lower(), "engine": nomes[cor],
                     "mode": modo, "clock_ms": round(relogio[cor], 1)}
        if r is None:
            movimento["used_ms"] = None
            reg["times"].append(movimento)
            perde(cor, "loses on time (no reply with %.0f ms on the clock)" % relogio[cor],
                  "time forfeit")
            # how long after the flag a reply still comes
            tarde = m.espera("bestmove", time.monotonic() + ESPERA_STOP)
            if tarde is not None and tarde[1] is not None:
                movimento["late_reply_ms"] = round((tarde[0] - t_inicio) * 1000.0, 1)
            else:
                m.mata()   # waited long enough: quit would not be read either
            pendente[cor] = False
            break
        t, linha = r
        if linha is None:
            pendente[cor] = False
            perde(cor, "disconnects (output ended)", "abandoned")
            break
        pendente[cor] = False
        if t < t_inicio:
            movimento["early"] = True   # a bestmove sent while pondering, before ponderhit or stop
            t = t_inicio
        gasto = (t - t_inicio) * 1000.0
        movimento["used_ms"] = round(gasto, 1)
        movimento["left_ms"] = round(relogio[cor] - gasto, 1)
        if m.score is not None:
            movimento["score"] = m.score
        reg["times"].append(movimento)
        if gasto > limite:
            perde(cor, "loses on time (%.0f ms with %.0f on the clock)" % (gasto, relogio[cor]),
                  "time forfeit")
            break
        partes = linha.split()
        texto = partes[1] if len(partes) > 1 else ""
        lance = jogo.pos.le_lance(texto, cfg["chess960"], jogo.legais())
        if lance is None:
            perde(cor, "makes an illegal move: %s" % (texto or "(empty bestmove)"),
                  "rules infraction")
            break
        reg["san"].append(regras.san(jogo.pos, lance, jogo.legais()))
        jogo.joga_texto(texto)
        reg["moves"].append(texto)
        # a reply inside the margin keeps the game going with an empty clock
        relogio[cor] = max(relogio[cor] - gasto, 0.0) + inc
        if ponder[cor] and len(partes) >= 4 and partes[2] == "ponder" and not jogo.fim():
            sonda = jogo.copia()
            if sonda.joga_texto(partes[3]) and not sonda.fim():
                esperado[cor] = partes[3]
                m.envia(comando_posicao(jogo.inicio, jogo.lances + [partes[3]]))
                m.envia(go_texto("go ponder"))
                pendente[cor] = True

    # ends every search still running, then quits
    for cor in (0, 1):
        m = motores[cor]
        if pendente[cor] and not m.morto:
            t = m.envia("stop")
            r = m.espera("bestmove", t + ESPERA_STOP)
            if r is not None and r[1] is not None:
                reg["stop_answers_ms"][cor].append(round((r[0] - t) * 1000.0, 1))
            elif r is None:
                reg["exits"][cor]["no_bestmove_after_stop"] = True
        rc, modo = m.termina()
        reg["exits"][cor].update(code=rc, how=modo)
    reg["clock_end_ms"] = [round(x, 1) for x in relogio]
    reg["seconds"] = round(time.monotonic() - t0, 2)
    log[0].close()
    return reg


def pgn(reg, evento, data):
    tags = [("Event", evento), ("Site", "?"), ("Date", data), ("Round", str(reg["index"])),
            ("White", reg["white"]), ("Black", reg["black"]), ("Result", reg["result"])]
    jogo = regras.Jogo(reg["start_fen"])
    for l in reg["opening"]:
        jogo.joga_texto(l)
    if reg["opening"] or reg["start_fen"] != regras.FEN_INICIAL:
        tags += [("SetUp", "1"), ("FEN", jogo.pos.fen())]
    tags.append(("Termination", reg["termination"] or "unterminated"))
    texto = "".join('[%s "%s"]\n' % (k, v.replace('"', "'")) for k, v in tags) + "\n"
    palavras, n, preto = [], jogo.pos.numero, jogo.pos.vez == regras.PRETO
    if preto and reg["san"]:
        palavras.append("%d..." % n)
    tempos = {t["ply"]: t for t in reg["times"]}
    ply = len(reg["opening"]) + 1
    for s in reg["san"]:
        if not preto:
            palavras.append("%d." % n)
        t = tempos.get(ply)
        palavras.append(s)
        if t and t.get("used_ms") is not None:
            palavras.append("{%.3fs%s}" % (t["used_ms"] / 1000.0,
                                           " ponderhit" if t["mode"] == "ponderhit" else ""))
        if preto:
            n += 1
        preto = not preto
        ply += 1
    palavras.append("{%s}" % reg["reason"] if reg["reason"] else "")
    palavras.append(reg["result"])
    linhas, linha = [], ""
    for p in filter(None, palavras):
        if len(linha) + len(p) + 1 > 79:
            linhas.append(linha)
            linha = p
        else:
            linha = (linha + " " + p) if linha else p
    linhas.append(linha)
    return texto + "\n".join(linhas) + "\n\n"


def pontos(reg, nome):
    if reg["result"] == "1/2-1/2":
        return 0.5
    if reg["result"] == "1-0":
        return 1.0 if reg["white"] == nome else 0.0
    if reg["result"] == "0-1":
        return 1.0 if reg["black"] == nome else 0.0
    return None


def resumo(cfg, partidas):
    a = cfg["engines"][0]["name"]
    w = d = l = inacabadas = 0
    for reg in partidas:
        p = pontos(reg, a)
        if p is None:
            inacabadas += 1
        elif p == 1.0:
            w += 1
        elif p == 0.5:
            d += 1
        else:
            l += 1
    n = w + d + l
    elo = None
    if n and 0 < (w + d / 2) / n < 1:
        s = (w + d / 2) / n
        elo = round(-400.0 * math.log10(1.0 / s - 1.0), 1)
    return {"engines": [e["name"] for e in cfg["engines"]],
            "commands": [e["cmd"] for e in cfg["engines"]],
            "options": [e["options"] for e in cfg["engines"]],
            "ponder": [e["ponder"] for e in cfg["engines"]],
            "tc": cfg["tc"], "margin_ms": cfg["margin_ms"], "chess960": cfg["chess960"],
            "w": w, "d": d, "l": l, "unfinished": inacabadas, "elo": elo,
            "games": sorted(partidas, key=lambda r: r["index"])}


def parse_args(argv):
    ap = argparse.ArgumentParser(
        description=__doc__,
        epilog="The first --engine is the one whose W-D-L and Elo difference are reported. "
               "Example: %(prog)s --engine a=./build/kelto --engine b=/usr/games/stockfish "
               "--option b:Threads=1 --tc 10+0.1 --games 100 --concurrency 4 --out build/match",
        formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engine", action="append", required=True, metavar="NAME=COMMAND",
                    help="an engine: its name and its command line (split like a shell); "
                         "give exactly two")
    ap.add_argument("--option", action="append", default=[], metavar="NAME:OPTION=VALUE",
                    help="a UCI option for one engine (repeatable)")
    ap.add_argument("--each", action="append", default=[], metavar="OPTION=VALUE",
                    help="a UCI option for both engines (repeatable)")
    ap.add_argument("--ponder", action="append", default=[], metavar="NAME",
                    help="let this engine ponder (repeatable)")
    ap.add_argument("--tc", default="10+0.1", help="time control, seconds: BASE+INC (default 10+0.1)")
    ap.add_argument("--margin", type=float, default=100.0, metavar="MS",
                    help="how far past its clock a reply may come before the flag falls (default 100)")
    ap.add_argument("--games", type=int, default=2, help="games, rounded up to pairs (default 2)")
    ap.add_argument("--concurrency", type=int, default=1, help="games at once (default 1)")
    ap.add_argument("--openings", default=ABERTURAS,
                    help="file of openings: UCI moves from the start, or 'fen FEN [moves ...]' "
                         "(default: aberturas.txt beside this script)")
    ap.add_argument("--seed", type=int, default=1, help="shuffles the openings (default 1)")
    ap.add_argument("--no-shuffle", action="store_true", help="openings in the file's order")
    ap.add_argument("--chess960", action="store_true", help="UCI_Chess960 on for both engines")
    ap.add_argument("--out", required=True, help="output directory")
    ap.add_argument("--event", default="match", help="PGN Event tag")
    ap.add_argument("--quiet", action="store_true", help="no line per game")
    a = ap.parse_args(argv)
    if len(a.engine) != 2:
        ap.error("give exactly two --engine")
    engines = []
    for definicao in a.engine:
        nome, _, cmd = definicao.partition("=")
        if not nome or not cmd:
            ap.error("--engine wants NAME=COMMAND, not %r" % definicao)
        engines.append({"name": nome, "cmd": shlex.split(cmd), "options": [], "ponder": False})
    if engines[0]["name"] == engines[1]["name"]:
        ap.error("the two engines need different names")
    por_nome = {e["name"]: e for e in engines}

    def opcao(texto):
        nome, _, valor = texto.partition("=")
        if not nome or not _:
            ap.error("an option wants OPTION=VALUE, not %r" % texto)
        return nome.strip(), valor.strip()
    for e in engines:
        e["options"] += [opcao(t) for t in a.each]
    for t in a.option:
        nome, _, resto = t.partition(":")
        if nome not in por_nome:
            ap.error("--option %r names no engine" % t)
        por_nome[nome]["options"].append(opcao(resto))
    for nome in a.ponder:
        if nome not in por_nome:
            ap.error("--ponder %r names no engine" % nome)
        por_nome[nome]["ponder"] = True
    try:
        base_ms, inc_ms = le_tc(a.tc)
    except ValueError:
        ap.error("bad --tc %r" % a.tc)
    try:
        aberturas = le_aberturas(a.openings, a.chess960)
    except (OSError, ValueError) as e:
        ap.error(str(e))
    return a, {"engines": engines, "tc": a.tc, "base_ms": base_ms, "inc_ms": inc_ms,
               "margin_ms": a.margin, "chess960": a.chess960, "out": os.path.abspath(a.out)}, aberturas


def calendario(aberturas, jogos, semente, baralha):
    """(index, opening, first engine has White) for each game: each opening twice, colours swapped."""
    ordem = list(aberturas)
    if baralha:
        random.Random(semente).shuffle(ordem)
    pares = (jogos + 1) // 2
    jogos_lista = []
    for i in range(pares):
        ab = ordem[i % len(ordem)]
        jogos_lista.append((2 * i + 1, ab, True))
        jogos_lista.append((2 * i + 2, ab, False))
    return jogos_lista


def main(argv=None):
    a, cfg, aberturas = parse_args(sys.argv[1:] if argv is None else argv)
    os.makedirs(os.path.join(cfg["out"], "logs"), exist_ok=True)
    jogos = calendario(aberturas, a.games, a.seed, not a.no_shuffle)
    data = time.strftime("%Y.%m.%d")
    partidas = []
    nome_a = cfg["engines"][0]["name"]
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, a.concurrency)) as ex:
        futuros = [ex.submit(joga_partida, cfg, i, ab, ab_brancas) for i, ab, ab_brancas in jogos]
        try:
            for f in concurrent.futures.as_completed(futuros):
                reg = f.result()
                partidas.append(reg)
                if not a.quiet:
                    print("game %d: %s - %s %s {%s}" % (reg["index"], reg["white"], reg["black"],
                                                       reg["result"], reg["reason"]), flush=True)
        except KeyboardInterrupt:
            for f in futuros:
                f.cancel()
            raise
    partidas.sort(key=lambda r: r["index"])
    with open(os.path.join(cfg["out"], "games.pgn"), "w") as f:
        for reg in partidas:
            f.write(pgn(reg, a.event, data))
    s = resumo(cfg, partidas)
    with open(os.path.join(cfg["out"], "summary.json"), "w") as f:
        json.dump(s, f, indent=1)
    print("%s vs %s: W-D-L %d-%d-%d%s%s" % (
        nome_a, cfg["engines"][1]["name"], s["w"], s["d"], s["l"],
        ", unfinished %d" % s["unfinished"] if s["unfinished"] else "",
        ", Elo difference %+.0f" % s["elo"] if s["elo"] is not None else ""), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
