// The Fathom library (Debian's libfathom) behind search/syzygy.h: the only file that sees it.
#include "search/syzygy.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "board/fen.h"
#include "board/lances.h"
#ifdef KELTO_SYZYGY
#include <tbprobe.h>
#endif

namespace {

int pecas_carregadas = 0;

// "KQvKR.rtbw" and the like: a material signature and the kind of table.
bool nome_de_tabela(const std::string& nome, bool& wdl, int& pecas) {
    const std::size_t ponto = nome.rfind('.');
    if (ponto == std::string::npos || nome.size() != ponto + 5) return false;
    const std::string ext = nome.substr(ponto);
    if (ext != ".rtbw" && ext != ".rtbz") return false;
    wdl = ext == ".rtbw";
    const std::string m = nome.substr(0, ponto);
    const std::size_t v = m.find('v');
    if (v == std::string::npos || m.size() < 3 || m[0] != 'K' || v + 1 >= m.size() || m[v + 1] != 'K') return false;
    pecas = 0;
    for (std::size_t i = 0; i < m.size(); i++) {
        if (i == v) continue;
        if (std::string("KQRBNP").find(m[i]) == std::string::npos) return false;
        if (m[i] == 'K' && i != 0 && i != v + 1) return false;
        pecas++;
    }
    return true;
}

// The file starts with its kind's magic number and has a table's size (a multiple of 64 and 16).
bool tabela_legivel(const std::string& caminho, bool wdl) {
    static const unsigned char MAGIA_WDL[4] = {0x71, 0xE8, 0x23, 0x5D};
    static const unsigned char MAGIA_DTZ[4] = {0xD7, 0x66, 0x0C, 0xA5};
    const int fd = ::open(caminho.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    unsigned char c[4] = {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size % 64 == 16 && ::read(fd, c, 4) == 4 &&
                    std::equal(c, c + 4, wdl ? MAGIA_WDL : MAGIA_DTZ);
    ::close(fd);
    return ok;
}

#ifdef KELTO_SYZYGY
// The position in the library's terms.
struct Tabuleiro {
    u64 brancas, pretas, reis, damas, torres, bispos, cavalos, peoes;
    unsigned ep;
    bool brancas_jogam;
};

Tabuleiro tabuleiro(const Posicao& p) {
    auto dois = [&](int k) { return p.bb[k] | p.bb[6 + k]; };
    return {p.ocupacao[BRANCAS], p.ocupacao[PRETAS], dois(REI), dois(DAMA), dois(TORRE), dois(BISPO),
            dois(CAVALO), dois(PEAO), p.ep >= 0 ? unsigned(p.ep) : 0u, p.vez == BRANCAS};
}

// A position of the material "KQvKR" (and so on) with White to move, nobody in check and no
// capture to make; false when none turned up.
bool posicao_do_material(const std::string& material, Posicao& p) {
    const std::size_t v = material.find('v');
    std::string pecas;
    for (std::size_t i = 0; i < material.size(); i++)
        if (i != v) pecas += i < v ? material[i] : char(material[i] - 'A' + 'a');
    u64 estado = 0x9E3779B97F4A7C15ULL ^ std::hash<std::string>{}(material);
    for (int tentativa = 0; tentativa < 2000; tentativa++) {
        char casas[64] = {};
        bool ok = true;
        for (char c : pecas) {
            int s = 0, k = 0;
            do s = int(xorshift_passo(estado) % 64), k++;
            while (k < 64 && (casas[s] || ((c == 'P' || c == 'p') && (s < 8 || s >= 56))));
            if (casas[s]) ok = false;
            casas[s] = c;
        }
        if (!ok) continue;
        std::string fen;
        for (int fila = 7; fila >= 0; fila--) {
            int vazias = 0;
            for (int col = 0; col < 8; col++) {
                const char c = casas[fila * 8 + col];
                if (!c) {
                    vazias++;
                    continue;
                }
                if (vazias) fen += char('0' + vazias);
                vazias = 0;
                fen += c;
            }
            if (vazias) fen += char('0' + vazias);
            if (fila) fen += '/';
        }
        if (!le_fen(p, fen + " w - - 0 1") || !posicao_utilizavel(p) || p.em_xeque()) continue;
        Posicao outro = p;
        outro.vez = PRETAS;
        if (outro.em_xeque()) continue;
        ListaLances capturas;
        capturas.n = 0;
        gera_lances(p, capturas, true);
        if (capturas.n == 0) return true;
    }
    return false;
}

// One of our moves for the library's (from, to, promotion: 1 queen .. 4 knight).
Lance lance_de_tb(const ListaLances& legais, unsigned de, unsigned para, unsigned promo) {
    for (int i = 0; i < legais.n; i++) {
        const Lance l = legais.lances[i];
        if (unsigned(lance_de(l)) != de || unsigned(lance_para(l)) != para) continue;
        const bool promove = lance_tipo(l) == LANCE_PROMOCAO;
        if (promo == 0 ? !promove : promove && unsigned(lance_promo(l)) == 4 - promo) return l;
    }
    return 0;
}
#endif

}  // namespace

CargaTB tb_carrega(const std::string& caminho) {
    CargaTB c;
    pecas_carregadas = 0;
    if (caminho.empty() || caminho == "<empty>") return c;
    std::set<std::string> wdl_vistas, dtz_vistas;
    std::vector<std::string> wdl_materiais;
    int maior = 0;
    std::size_t ini = 0;
    while (ini <= caminho.size()) {
        std::size_t fim = caminho.find(':', ini);
        if (fim == std::string::npos) fim = caminho.size();
        const std::string pasta = caminho.substr(ini, fim - ini);
        ini = fim + 1;
        if (pasta.empty()) continue;
        DIR* d = ::opendir(pasta.c_str());
        if (!d) {
            c.sem_pasta.push_back(pasta);
            continue;
        }
        std::vector<std::string> nomes;
        while (const dirent* e = ::readdir(d)) nomes.emplace_back(e->d_name);
        ::closedir(d);
        std::sort(nomes.begin(), nomes.end());
        for (const std::string& nome : nomes) {
            bool wdl = false;
            int pecas = 0;
            if (!nome_de_tabela(nome, wdl, pecas)) continue;
            if (!tabela_legivel(pasta + "/" + nome, wdl)) {
                c.ilegiveis.push_back(pasta + "/" + nome);
                continue;
            }
            const std::string material = nome.substr(0, nome.size() - 5);
            if (wdl) wdl_materiais.push_back(material);
            (wdl ? wdl_vistas : dtz_vistas).insert(material);
            if (wdl) maior = std::max(maior, pecas);
        }
    }
    c.wdl = int(wdl_vistas.size());
    c.dtz = int(dtz_vistas.size());
    if (!SYZYGY_COMPILADO || c.wdl == 0) return c;
#ifdef KELTO_SYZYGY
    // The library re-initialises itself on a new path; never given an empty one, which would
    // leave its old tables announced but freed.
    if (!tb_init(caminho.c_str())) return c;
    // It may print a line of its own about a bad file: before ours.
    std::fflush(stdout);
    c.pecas = std::min(int(TB_LARGEST), maior);
    pecas_carregadas = c.pecas;
    // The library maps a table on its first probe, without a lock in Debian's build: two workers
    // meeting a new table at once crash it. So every WDL table is probed once here, on the main
    // thread, and the workers only ever read mapped tables.
    for (const std::string& m : wdl_materiais) {
        Posicao p;
        int wdl = 0;
        if (posicao_do_material(m, p)) tb_wdl(p, wdl);
    }
#endif
    return c;
}

int tb_pecas() { return pecas_carregadas; }

bool tb_wdl([[maybe_unused]] const Posicao& pos, [[maybe_unused]] int& wdl) {
#ifdef KELTO_SYZYGY
    if (pecas_carregadas == 0) return false;
    const Tabuleiro t = tabuleiro(pos);
    const unsigned r = tb_probe_wdl(t.brancas, t.pretas, t.reis, t.damas, t.torres, t.bispos, t.cavalos, t.peoes,
                                    0, 0, t.ep, t.brancas_jogam);
    if (r == TB_RESULT_FAILED) return false;
    wdl = int(r) - 2;
    return true;
#else
    return false;
#endif
}

bool tb_ordena_raiz([[maybe_unused]] const Posicao& pos, [[maybe_unused]] bool repetiu,
                    [[maybe_unused]] bool regra50, OrdemTB& ordem) {
    ordem.n = 0;
#ifdef KELTO_SYZYGY
    if (pecas_carregadas == 0) return false;
    // A large record: one for the process, and this function runs on one thread at a time.
    static TbRootMoves r;
    const Tabuleiro t = tabuleiro(pos);
    const unsigned r50 = unsigned(std::max(pos.regra50, 0));
    ordem.por_dtz = tb_probe_root_dtz(t.brancas, t.pretas, t.reis, t.damas, t.torres, t.bispos, t.cavalos,
                                      t.peoes, r50, 0, t.ep, t.brancas_jogam, repetiu, regra50, &r) != 0;
    if (!ordem.por_dtz &&
        !tb_probe_root_wdl(t.brancas, t.pretas, t.reis, t.damas, t.torres, t.bispos, t.cavalos, t.peoes, r50, 0,
                           t.ep, t.brancas_jogam, regra50, &r))
        return false;

    ListaLances todos, legais;
    todos.n = legais.n = 0;
    gera_lances(pos, todos, false);
    Posicao filho;
    for (int i = 0; i < todos.n; i++) {
        executa_lance(pos, filho, todos.lances[i]);
        if (lance_legal(filho)) legais.lances[legais.n++] = todos.lances[i];
    }
    if (r.size != unsigned(legais.n) || legais.n == 0) return false;
    for (unsigned i = 0; i < r.size; i++) {
        const TbMove m = r.moves[i].move;
        const Lance l = lance_de_tb(legais, TB_MOVE_FROM(m), TB_MOVE_TO(m), TB_MOVE_PROMOTES(m));
        if (l == 0) return false;
        ordem.lances[ordem.n] = l;
        ordem.rank[ordem.n] = r.moves[i].tbRank;
        ordem.n++;
    }
    return true;
#else
    return false;
#endif
}
