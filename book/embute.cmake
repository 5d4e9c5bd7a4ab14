# Turns a text file into a C++ source holding it as a byte array (LIVRO_INTERNO).
file(READ ${ENTRADA} conteudo HEX)
string(LENGTH "${conteudo}" n_hex)
math(EXPR n "${n_hex} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${conteudo}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${SAIDA}
"// Generated from book/livro_interno.txt at build time; edit the text file instead.
#include <cstddef>
namespace { const unsigned char dados[] = {\n${bytes}0x00};\n}
extern const char* const LIVRO_INTERNO_DADOS = reinterpret_cast<const char*>(dados);
extern const std::size_t LIVRO_INTERNO_TAMANHO = ${n};
")
