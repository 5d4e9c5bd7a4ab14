#include "quarn/quarn.h"
#include "eval/avaliacao.h"
#include "board/lances.h"
#include "platform/plataforma.h"
  #  include "uci/comandos.h"
#include "book/livro.h"
// #include "uci/jogo.h" a comment, not an include
