# Turns a text file into a C++ source holding it as a byte array (LIVRO_INTERNO).
file(READ ${ENTRADA} conteudo HEX)
string(LENGTH "${conteudo}" n_hex)
math(EXPR n "${n_hex} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${conteudo}")
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${SAIDA}
"// Generated from book/livro_interno.txt at build time; edit the text file instead.
#include <cstddef>
// Character literals keep the array a compile-time constant (no start-up order to depend on).
extern const char LIVRO_INTERNO_DADOS[] = {\n${bytes}0};
extern const std::size_t LIVRO_INTERNO_TAMANHO = ${n};
")
