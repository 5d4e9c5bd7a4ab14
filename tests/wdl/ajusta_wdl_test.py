"""The win/draw/loss fit: its square map keeps the material of real games, and on results drawn
from a known curve it finds that curve again."""
import math
import os
import random
import sys
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, "..", "..", "scripts", "wdl"))
sys.path.insert(0, os.path.join(AQUI, "..", "..", "scripts", "arbitro"))
import ajusta_wdl  # noqa: E402
import regras  # noqa: E402


class Tabuleiro(unittest.TestCase):
    def test_igual_ao_arbitro(self):
        # random games, then the same with castling, en passant and promotions forced in
        inicios = [regras.FEN_INICIAL,
                   "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",
                   "4k3/1P6/8/3pP3/8/8/6p1/4K3 w - d6 0 1"]
        gerador = random.Random(7)
        for inicio in inicios:
            for _ in range(15):
                jogo = regras.Jogo(inicio)
                casas = ajusta_wdl.casas_do_fen(inicio)
                for _ in range(200):
                    legais = jogo.legais()
                    if not legais or jogo.fim():
                        break
                    texto = jogo.pos.texto(gerador.choice(legais))
                    ajusta_wdl.joga(casas, texto)
                    jogo.joga_texto(texto)
                    esperado = {i: p for i, p in enumerate(jogo.pos.casas) if p}
                    self.assertEqual(casas, esperado, "%s after %s" % (inicio, " ".join(jogo.lances)))
        self.assertEqual(ajusta_wdl.material(ajusta_wdl.casas_do_fen(regras.FEN_INICIAL)), 78)


class Ajuste(unittest.TestCase):
    def test_encontra_a_curva(self):
        # a = 120 - 60 x and b = 90 + 30 x; the opponent "forte" shifts scores by -150 cp
        # and widens the draws by 1.3
        gerador = random.Random(11)
        verdade = [120.0, -60.0, 0.0, 0.0, 90.0, 30.0, 0.0, 0.0]
        posicoes = []
        for i in range(24000):
            s, m = gerador.randint(-600, 600), gerador.randint(8, 78)
            o = "forte" if i % 3 == 0 else None
            w, d, _ = ajusta_wdl.preve(verdade, s, m, (-150.0, 1.3) if o else (0.0, 1.0))
            u = gerador.random()
            posicoes.append((s, m, 1.0 if u < w else 0.5 if u < w + d else 0.0, o))
        q, _, _ = ajusta_wdl.ajusta(ajusta_wdl.agrupa(posicoes, ["forte"]), 10)
        p = [100.0 * x for x in q[:8]]
        for m in (10, 40, 78):
            x = ajusta_wdl.x_de(m)
            self.assertAlmostEqual(ajusta_wdl.poli(p[:4], x), ajusta_wdl.poli(verdade[:4], x), delta=15)
            self.assertAlmostEqual(ajusta_wdl.poli(p[4:], x), ajusta_wdl.poli(verdade[4:], x), delta=12)
        self.assertAlmostEqual(100.0 * q[8], -150.0, delta=15)
        self.assertAlmostEqual(math.exp(q[9]), 1.3, delta=0.15)


if __name__ == "__main__":
    unittest.main()
