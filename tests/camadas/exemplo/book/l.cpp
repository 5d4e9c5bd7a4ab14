#include <map>
#include "board/fen.h"
#include "platform/plataforma.h"
#include "search/controlo.h"
#include "uci/jogo.h"
#include "eval/avaliacao.h"
