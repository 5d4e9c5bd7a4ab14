#!/usr/bin/env python3
"""Builds book/livro_interno.txt from the hand-written opening trees in scripts/book/arvores/.

Tree files are movetext in standard algebraic notation with (variations) and {opening names}.
Marks on a move: "~Nf6" the move is covered but never played by the engine (no option at its
parent key); "Nf6[70]" a relative weight for that option. The reference engine serves only to
list the legal moves and the board of each position while the text is turned into UCI moves.
"""
import os
import re
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
from oraculo import Oraculo  # noqa: E402

RAIZ = os.path.normpath(os.path.join(AQUI, "..", ".."))
ARVORES = os.path.join(AQUI, "arvores")
SAIDA = os.path.join(RAIZ, "book", "livro_interno.txt")
PROF_COMENTADA = {0: 4, 1: 5}  # deepest key (in plies) written in the commented sections
PROF_LATERAL = int(os.environ.get("PROF_LATERAL", "17"))  # lines that leave the repertoire stop sooner


class Conversor:
    def __init__(self, oraculo):
        self.o = oraculo
        self.cache = {}

    def info(self, lances):
        k = tuple(lances)
        if k not in self.cache:
            legais = self.o.legais(list(lances))
            fen = self.o.fen(list(lances))
            tab = {}
            linhas = fen.split()[0].split("/")
            for r, linha in enumerate(linhas):
                f = 0
                for c in linha:
                    if c.isdigit():
                        f += int(c)
                    else:
                        tab["abcdefgh"[f] + str(8 - r)] = c
                        f += 1
            self.cache[k] = (legais, tab, fen.split()[1])
        return self.cache[k]

    def uci(self, lances, san):
        legais, tab, vez = self.info(lances)
        s = re.sub(r"[+#!?]", "", san)
        if s in ("O-O", "0-0", "O-O-O", "0-0-0"):
            rank = "1" if vez == "w" else "8"
            alvo = ("g" if len(s) == 3 else "c") + rank
            cand = [m for m in legais if m[:2] == "e" + rank and m[2:4] == alvo
                    and tab.get(m[:2], "").upper() == "K"]
        else:
            m = re.fullmatch(r"([KQRBN]?)([a-h]?)([1-8]?)x?([a-h][1-8])(=?[QRBN])?", s)
            if not m:
                raise ValueError(f"unreadable move {san!r}")
            peca, df, dr, alvo, promo = m.groups()
            peca = peca or "P"
            promo = promo[-1].lower() if promo else ""
            cand = []
            for mv in legais:
                if mv[2:4] != alvo or tab.get(mv[:2], "").upper() != peca:
                    continue
                if df and mv[0] != df or dr and mv[1] != dr:
                    continue
                if (mv[4:] or "") != promo:
                    continue
                cand.append(mv)
        if len(cand) != 1:
            raise ValueError(f"move {san!r} after {' '.join(lances) or 'start'}: {cand}")
        return cand[0]


def tokens(texto):
    texto = re.sub(r";[^\n]*", "", texto)  # ; starts a note to the reader of the tree
    return re.findall(r"\{[^}]*\}|\(|\)|[^\s(){}]+", texto)


class Arvore:
    def __init__(self):
        self.filhos = {}   # key tuple -> {move: {"peso": w or None, "so_resposta": bool, "n": leaves}}
        self.ordem = []    # keys in order of first appearance
        self.nomes = {}    # key tuple -> opening name
        self.folhas = []

    def aresta(self, chave, mv, peso, so_resposta):
        if chave not in self.filhos:
            self.filhos[chave] = {}
            self.ordem.append(chave)
        d = self.filhos[chave].setdefault(mv, {"peso": None, "so_resposta": True, "n": 0})
        if peso is not None:
            d["peso"] = peso
        if not so_resposta:
            d["so_resposta"] = False

    def le(self, texto, conv, origem):
        """A variation branches at the ply its first move's number names (12. or 12...),
        wherever it is written; a variation without a number replaces the last move."""
        linha = []
        pilha = []
        pai = None
        folha_pendente = False
        for t in tokens(texto):
            if t == "(":
                if folha_pendente:
                    self.folhas.append(tuple(linha))
                pilha.append(list(linha))
                pai = list(linha)
                linha = linha[:-1]
                folha_pendente = False
            elif t == ")":
                if folha_pendente:
                    self.folhas.append(tuple(linha))
                linha = pilha.pop()
                pai = None
                folha_pendente = False
            elif t.startswith("{"):
                self.nomes[tuple(linha)] = t[1:-1].strip()
            elif re.fullmatch(r"\d+\.+", t) or t in ("*", "1-0", "0-1", "1/2-1/2"):
                continue
            else:
                mn = re.match(r"^(\d+)(\.+)", t)
                if mn:
                    t = t[mn.end():]
                    ply = 2 * (int(mn.group(1)) - 1) + (1 if len(mn.group(2)) > 1 else 0)
                    if pai is not None:
                        if ply > len(pai):
                            raise SystemExit(f"{origem}: variation {mn.group(0)}{t} starts past its line")
                        linha = pai[:ply]
                    elif ply != len(linha):
                        raise SystemExit(f"{origem}: move number {mn.group(0)}{t} out of place "
                                         f"after {' '.join(linha)}")
                pai = None
                so_resposta = t.startswith("~")
                t = t.lstrip("~")
                peso = None
                mp = re.fullmatch(r"(.*)\[(\d+)\]", t)
                if mp:
                    t, peso = mp.group(1), int(mp.group(2))
                try:
                    mv = conv.uci(linha, t)
                except ValueError as e:
                    raise SystemExit(f"{origem}: {e}")
                self.aresta(tuple(linha), mv, peso, so_resposta)
                linha.append(mv)
                folha_pendente = True
        if pilha:
            raise SystemExit(f"{origem}: unbalanced variation")
        if folha_pendente:
            self.folhas.append(tuple(linha))

    def conta_folhas(self):
        for f in set(self.folhas):
            for i in range(len(f)):
                d = self.filhos.get(f[:i], {}).get(f[i])
                if d:
                    d["n"] += 1

    def nome(self, chave):
        for i in range(len(chave), -1, -1):
            if chave[:i] in self.nomes:
                return self.nomes[chave[:i]]
        return ""


def par(x):
    x = int(round(x))
    x += x % 2
    return max(2, min(66, x))


def cem(valores, total=100):
    """Integer weights adding up to 100, in proportion to valores (largest remainder);
    no weight above 80, so that a main move never drowns its alternatives."""
    if total == 100 and len(valores) > 1:
        i = max(range(len(valores)), key=lambda j: valores[j])
        if valores[i] * 100 > 80 * sum(valores):
            resto = cem([v for j, v in enumerate(valores) if j != i], 20)
            return resto[:i] + [80] + resto[i:]
    tot = sum(valores)
    bruto = [v * total / tot for v in valores]
    res = [max(1, int(b)) for b in bruto]
    while sum(res) < total:
        i = max(range(len(res)), key=lambda j: bruto[j] - res[j])
        res[i] += 1
    while sum(res) > total:
        i = max(range(len(res)), key=lambda j: res[j] - bruto[j])
        res[i] -= 1
    return res


def principal():
    o = Oraculo()
    conv = Conversor(o)
    arv = Arvore()
    for nome in sorted(os.listdir(ARVORES)):
        if nome.endswith(".txt"):
            with open(os.path.join(ARVORES, nome), encoding="utf-8") as f:
                arv.le(f.read(), conv, nome)
    o.fecha()
    arv.conta_folhas()

    entradas = []  # (key tuple, [(move, weight-basis)], explicit?)
    def lateral(chave):
        return any(arv.filhos[chave[:i]][chave[i]]["so_resposta"] for i in range(len(chave)))

    for chave in arv.ordem:
        if len(chave) > PROF_LATERAL and lateral(chave):
            continue
        ops = [(mv, d) for mv, d in arv.filhos[chave].items() if not d["so_resposta"]]
        if ops:
            entradas.append((chave, ops))

    comentadas = {"B": [], "e4": [], "d4": [], "outras": []}
    bloco = []
    for chave, ops in entradas:
        vez = len(chave) % 2
        if len(chave) <= PROF_COMENTADA[vez]:
            if vez == 0:
                comentadas["B"].append((chave, ops))
            elif chave[0] == "e2e4":
                comentadas["e4"].append((chave, ops))
            elif chave[0] == "d2d4":
                comentadas["d4"].append((chave, ops))
            else:
                comentadas["outras"].append((chave, ops))
        else:
            bloco.append((chave, ops))

    def base(d):
        return d["peso"] if d["peso"] is not None else max(1, d["n"])

    def linha_comentada(chave, ops):
        k = " ".join(chave)
        if len(ops) == 1:
            txt = ops[0][0]
        else:
            pesos = cem([base(d) for _, d in ops])
            txt = " | ".join(f"{mv} {p}" for (mv, _), p in zip(ops, pesos))
        corpo = f"{k}  ->  {txt}"
        nome = arv.nome(chave + (ops[0][0],)) if len(ops) == 1 else arv.nome(chave)
        return f"{corpo:<58} # {nome}" if nome else corpo

    def linha_bloco(chave, ops):
        if any(d["peso"] is not None for _, d in ops):
            pesos = [par(d["peso"] if d["peso"] is not None else 2) for _, d in ops]
        else:
            pesos = [par(2 * d["n"]) for _, d in ops]
        return " ".join(chave) + "  ->  " + " | ".join(f"{mv} {p}" for (mv, _), p in zip(ops, pesos))

    n_chaves = len(entradas)
    n_opcoes = sum(len(o) for _, o in entradas)
    maior = max(len(c) for c, _ in entradas)
    out = [
        "# Livro de aberturas do Kelto: texto simples, uma entrada por linha.",
        "# Formato:  <lances desde a posição inicial>  ->  <lance> [peso] | <lance> [peso] | ...",
        "# Os lances vão em notação UCI (e2e4, e1g1 para o roque, e7e8q para promover), separados",
        "# por espaços; sem lances antes da seta, a entrada é a da posição inicial.",
        "# Cada opção é um lance e um peso inteiro opcional (1 se faltar ou não for número); um peso",
        "# abaixo de 1 descarta a opção. O lance joga-se ao acaso, na proporção do seu peso.",
        "# Tudo desde \"#\" é comentário; linhas sem \"->\" são ignoradas; espaços a mais não contam.",
        "# A mesma chave noutra linha junta as opções das duas, pela ordem das linhas. A chave é a",
        "# sequência de lances, não a posição: outra ordem de lances é outra chave.",
        f"# Este texto: {n_chaves} chaves, {n_opcoes} opções, a chave mais longa com {maior} lances.",
        "",
        "# ===================== BRANCAS: o que o Kelto joga com as brancas =====================",
        "",
    ]
    out += [linha_comentada(c, o) for c, o in comentadas["B"]]
    out += ["", "# ===================== PRETAS: as respostas do Kelto com as pretas =====================",
            "", "# ----- contra 1.e4 -----", ""]
    out += [linha_comentada(c, o) for c, o in comentadas["e4"]]
    out += ["", "# ----- contra 1.d4 -----", ""]
    out += [linha_comentada(c, o) for c, o in comentadas["d4"]]
    out += ["", "# ----- contra outras primeiras jogadas -----", ""]
    out += [linha_comentada(c, o) for c, o in comentadas["outras"]]
    out += ["", "# ===================== Linhas secundárias e continuações =====================",
            "# Os mesmos caminhos, mais fundo, com pesos pares (2 a 66).", ""]
    out += [linha_bloco(c, o) for c, o in bloco]
    with open(SAIDA, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    n_com = sum(len(v) for v in comentadas.values())
    print(f"{n_chaves} keys, {n_opcoes} options, longest {maior}; commented {n_com}, block {len(bloco)}; "
          f"white to move {sum(1 for c, _ in entradas if len(c) % 2 == 0)}")


if __name__ == "__main__":
    principal()
