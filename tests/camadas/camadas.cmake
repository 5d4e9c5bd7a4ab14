# Fails when an include of the engine's sources points up: each folder may use only
# itself and the folders below it. Run as: cmake -DRAIZ=<source root> -P camadas.cmake
#
#   uci/                      top: the command loop reaches everything
#   search/
#   quarn/   (uses eval/)
#   eval/
#   board/          book/     book rests on board/ and platform/ alone
#   platform/

set(PASTAS platform board eval quarn search book uci)
set(USA_platform platform)
set(USA_board board platform)
set(USA_eval eval board platform)
set(USA_quarn quarn eval board platform)
set(USA_search search quarn eval board platform)
set(USA_book book board platform)
set(USA_uci uci search book quarn eval board platform)

if(NOT RAIZ)
  message(FATAL_ERROR "camadas: RAIZ (the source root) is not set")
endif()

set(erros 0)
foreach(pasta IN LISTS PASTAS)
  file(GLOB_RECURSE fontes RELATIVE ${RAIZ} ${RAIZ}/${pasta}/*.h ${RAIZ}/${pasta}/*.cpp)
  list(SORT fontes)
  foreach(fonte IN LISTS fontes)
    file(STRINGS ${RAIZ}/${fonte} linhas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(linha IN LISTS linhas)
      if(NOT linha MATCHES "#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
        continue()
      endif()
      set(aspas ${CMAKE_MATCH_1})
      set(alvo ${CMAKE_MATCH_2})
      set(destino "")
      if(alvo MATCHES "^([A-Za-z_0-9]+)/")
        set(destino ${CMAKE_MATCH_1})
      endif()
      list(FIND PASTAS "${destino}" conhecida)
      if(aspas STREQUAL "<" AND conhecida LESS 0)
        continue()  # a system or library header
      endif()
      if(conhecida LESS 0)
        message("camadas: ${fonte} includes ${alvo}, which is in no engine folder")
        math(EXPR erros "${erros} + 1")
        continue()
      endif()
      list(FIND USA_${pasta} ${destino} permitida)
      if(permitida LESS 0)
        list(JOIN USA_${pasta} "/ " lista)
        message("camadas: ${fonte} includes ${alvo}; ${pasta}/ may use only ${lista}/")
        math(EXPR erros "${erros} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(erros GREATER 0)
  message(FATAL_ERROR "camadas: ${erros} include(s) point up or sideways")
endif()
