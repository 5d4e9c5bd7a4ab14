# The layer check run on a small tree with known faults must name exactly those faults.
# Run as: cmake -DPASTA=<this folder> -P verifica_exemplo.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DRAIZ=${PASTA}/exemplo -P ${PASTA}/camadas.cmake
  RESULT_VARIABLE resultado
  OUTPUT_VARIABLE saida
  ERROR_VARIABLE saida)
if(resultado EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with upward includes:\n${saida}")
endif()

set(esperadas
  "platform/p.h includes board/posicao.h"
  "board/b.h includes search/fio.h"
  "eval/e.cpp includes quarn/estilo.h"
  "quarn/q.cpp includes search/tt.h"
  "search/s.cpp includes uci/comandos.h"
  "search/s.cpp includes book/livro.h"
  "book/l.cpp includes search/controlo.h"
  "book/l.cpp includes uci/jogo.h"
  "book/l.cpp includes eval/avaliacao.h"
  "uci/u.cpp includes local.h"
  "uci/u.cpp includes tests/util/captura.h")
string(REGEX MATCHALL "camadas: [^;,\n]+ includes [^;,\n]+" achadas "${saida}")
string(REPLACE "camadas: " "" achadas "${achadas}")
list(SORT esperadas)
list(SORT achadas)
if(NOT achadas STREQUAL esperadas)
  message(FATAL_ERROR "the layer check named\n  ${achadas}\ninstead of\n  ${esperadas}\n\n${saida}")
endif()
