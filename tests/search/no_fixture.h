#pragma once
// A worker ready to search one node at a chosen ply, with the search options restored afterwards.
#include <gtest/gtest.h>
#include "search/pesquisa.h"
#include "search/relogio.h"
#include "tests/search/busca.h"

namespace teste_busca {

struct OpcoesPesquisa {
    bool b[13];
    int i[8];
    OpcoesPesquisa()
        : b{USA_PVS, NULL_MOVE, QS_QUARN, USA_SEE, USA_RFP, USA_FUT, USA_LMP, FILTRO_VERTICAL, USA_EMR,
            USA_LMR, USA_SE, EMR_SURPRESA, SEE_ORDEM},
          i{AVAL_MODO, RFP_LADO, FUT_LADO, LMP_LADO, SEE_LADO, EMR_MODO, VMARGEM, EMR_INICIO} {}
    ~OpcoesPesquisa() {
        USA_PVS = b[0], NULL_MOVE = b[1], QS_QUARN = b[2], USA_SEE = b[3], USA_RFP = b[4], USA_FUT = b[5];
        USA_LMP = b[6], FILTRO_VERTICAL = b[7], USA_EMR = b[8], USA_LMR = b[9], USA_SE = b[10];
        EMR_SURPRESA = b[11], SEE_ORDEM = b[12];
        AVAL_MODO = i[0], RFP_LADO = i[1], FUT_LADO = i[2], LMP_LADO = i[3], SEE_LADO = i[4];
        EMR_MODO = i[5], VMARGEM = i[6], EMR_INICIO = i[7];
    }
    // Everything that prunes, reduces or extends off.
    static void sem_poda() {
        NULL_MOVE = USA_RFP = USA_FUT = USA_LMP = FILTRO_VERTICAL = USA_EMR = USA_LMR = USA_SE = false;
    }
};

struct NoFixture : ::testing::Test {
    Fio* f = nullptr;
    OpcoesPesquisa opcoes;
    void SetUp() override {
        inicia();
        tt_limpa();
        f = fios[0];
        parar.store(false);
        relogio.inicia(relogio.agora(), LimitesTempo{}, false);
    }
    // Puts pos at `ply` of a search path whose earlier keys match nothing, then searches it.
    void prepara(const Posicao& pos, int ply) {
        f->reinicia(pos);
        for (int p = 0; p < ply; p++) f->chaves[n_historico + p] = 0x5A5A0000 + p;
        f->chaves[n_historico + ply] = pos.chave();
        f->pilha[ply].lance_em = 0;
        f->pilha[ply].emr_cand = f->pilha[ply].emr_visto = 0;
        f->emr_ativo = false;
    }
    int pesquisa(const Posicao& pos, int alfa, int beta, int prof, int ply) {
        prepara(pos, ply);
        return f->pesquisa(pos, alfa, beta, prof, ply, true);
    }
    std::uint64_t nos() const { return f->nos.load(); }
};

}  // namespace teste_busca
