// The installed launcher: it picks the fastest build this processor runs and becomes it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "motor.h"
#include "processador.h"

namespace fs = std::filesystem;

namespace {

bool comeca(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// The builds in the launcher's order of preference, each with whether this processor runs it.
struct Build {
    const char* ficheiro;
    const char* nome;
    bool corre;
};

std::vector<Build> builds() {
    return {{"kelto-64bit-avx2", "id name Kelto 0.8 64bit avx2", processador_corre("avx2")},
            {"kelto-64bit-popcnt", "id name Kelto 0.8 64bit popcnt", processador_corre("popcnt")},
            {"kelto-64bit", "id name Kelto 0.8 64bit", true}};
}

class Instalado : public ::testing::Test {
protected:
    fs::path prefixo, bin;
    void SetUp() override {
        char modelo[] = "/tmp/kelto_instala_XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        prefixo = modelo;
        bin = prefixo / "bin";
        const std::string cmd = std::string("\"") + KELTO_CMAKE + "\" --install \"" + KELTO_BUILD_DIR +
                                "\" --prefix \"" + prefixo.string() + "\" >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(prefixo, e);
    }
    // The id line the launcher must lead to with the builds present now.
    std::string esperado() const {
        for (const Build& b : builds())
            if (b.corre && fs::exists(bin / b.ficheiro)) return b.nome;
        return {};
    }
};

std::string exe_do_processo(pid_t pid) {
    char c[PATH_MAX];
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), c, sizeof(c) - 1);
    return n > 0 ? std::string(c, size_t(n)) : std::string();
}

TEST_F(Instalado, LancadorJogaPeloMelhorBuild) {
    EXPECT_TRUE(fs::exists(bin / "kelto"));
    EXPECT_TRUE(fs::exists(bin / "kelto-64bit"));
    EXPECT_TRUE(fs::exists(prefixo / "share/doc/kelto/README.md"));

    Motor m((bin / "kelto").string());
    m.envia("uci");
    auto ls = m.ate("uciok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "uciok");
    EXPECT_EQ(ls.front(), esperado());
    // No relay in between: the process the GUI started is now the engine itself.
    const std::string exe = exe_do_processo(m.pid());
    EXPECT_TRUE(comeca(fs::path(exe).filename().string(), "kelto-64bit")) << exe;

    m.envia("isready");
    ls = m.ate("readyok", 10000);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back(), "readyok");
    m.envia("position startpos moves e2e4 e7e5");
    m.envia("go depth 3");
    ls = m.ate("bestmove", 30000);
    ASSERT_FALSE(ls.empty());
    EXPECT_TRUE(comeca(ls.back(), "bestmove ")) << ls.back();
    bool prof3 = false;
    for (const auto& l : ls) prof3 = prof3 || comeca(l, "info depth 3 seldepth");
    EXPECT_TRUE(prof3);
    m.envia("quit");
    EXPECT_EQ(m.espera_fim(10000), 0);
}

TEST_F(Instalado, BuildEmFaltaCaiNoSeguinte) {
    // Take the builds away from the fastest down: each time the next one present plays.
    for (const Build& b : builds()) {
        SCOPED_TRACE(b.ficheiro);
        fs::remove(bin / b.ficheiro);
        Motor m((bin / "kelto").string());
        m.envia("uci");
        const std::string quer = esperado();
        if (quer.empty()) {
            // Nothing left to start: the launcher says so on standard error and fails.
            m.fecha_entrada();
            EXPECT_EQ(m.linha(2000), std::nullopt);
            EXPECT_EQ(m.espera_fim(10000), 127);
        } else {
            const auto ls = m.ate("uciok", 10000);
            ASSERT_FALSE(ls.empty());
            EXPECT_EQ(ls.front(), quer);
            m.envia("quit");
            EXPECT_EQ(m.espera_fim(10000), 0);
        }
    }
}

}  // namespace
