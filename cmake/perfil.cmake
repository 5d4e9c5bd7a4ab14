# Profile-guided optimisation. The instrumented build is a second configuration of this same tree
# in ${CMAKE_BINARY_DIR}/treino, so that every object file has the same path relative to its build
# directory in both builds: -fprofile-prefix-path strips the build directory from the profile
# file names, and the final build finds each object's profile under the same name.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "KELTO_PGO needs g++")
endif()
if(KELTO_SANITIZE OR KELTO_FUZZ)
  message(FATAL_ERROR "KELTO_PGO does not combine with sanitizer or fuzz builds")
endif()
include(ExternalProject)

set(KELTO_PERFIL_DIR ${CMAKE_BINARY_DIR}/perfil)
set(KELTO_TREINO_DIR ${CMAKE_BINARY_DIR}/treino)
# Atomic counter updates: the magic search at start-up runs on several threads, and racing
# counters would leave a corrupt profile.
set(KELTO_TREINO_FLAGS
    "-fprofile-generate=${KELTO_PERFIL_DIR} -fprofile-update=atomic -fprofile-prefix-path=${KELTO_TREINO_DIR}")

set(KELTO_TREINO_BENCHES bench_search)
if(KELTO_ALL_FLAVOURS)
  list(APPEND KELTO_TREINO_BENCHES bench_search-popcnt bench_search-64bit)
endif()
set(KELTO_TREINO_ALVOS)
set(KELTO_TREINO_BINARIOS)
foreach(b ${KELTO_TREINO_BENCHES})
  list(APPEND KELTO_TREINO_ALVOS --target ${b})
  list(APPEND KELTO_TREINO_BINARIOS ${KELTO_TREINO_DIR}/bench/${b})
endforeach()

# Under make the instrumented build shares the outer build's job slots.
if(CMAKE_GENERATOR MATCHES "Make")
  set(KELTO_TREINO_CONSTROI $(MAKE) ${KELTO_TREINO_BENCHES})
else()
  set(KELTO_TREINO_CONSTROI ${CMAKE_COMMAND} --build <BINARY_DIR> ${KELTO_TREINO_ALVOS})
endif()

ExternalProject_Add(kelto_instrumentado
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KELTO_TREINO_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_FLAGS=${KELTO_TREINO_FLAGS}
    -DKELTO_PGO=OFF
    -DKELTO_TESTS=OFF
    -DKELTO_BENCH=ON
    -DKELTO_LTO=${KELTO_LTO}
    -DKELTO_ALL_FLAVOURS=${KELTO_ALL_FLAVOURS}
  BUILD_COMMAND ${KELTO_TREINO_CONSTROI}
  BUILD_BYPRODUCTS ${KELTO_TREINO_BINARIOS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# One training run per processor level, each filling the profiles of its own library. Old
# counts are removed first: the counters add up over runs. A level this processor cannot run
# leaves no profile, and that library is then built without one.
set(KELTO_PERFIL_MARCA ${KELTO_PERFIL_DIR}/treinado)
set(KELTO_TREINO_COMANDOS)
foreach(bin ${KELTO_TREINO_BINARIOS})
  list(APPEND KELTO_TREINO_COMANDOS
    COMMAND sh -c "'${bin}' ${KELTO_PGO_PROFUNDIDADE} 2>&1 | tail -n 1 || true")
endforeach()
add_custom_command(
  OUTPUT ${KELTO_PERFIL_MARCA}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KELTO_PERFIL_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELTO_PERFIL_DIR}
  ${KELTO_TREINO_COMANDOS}
  COMMAND ${CMAKE_COMMAND} -E touch ${KELTO_PERFIL_MARCA}
  DEPENDS ${KELTO_TREINO_BINARIOS}
  COMMENT "Training the profile: bench_search ${KELTO_PGO_PROFUNDIDADE} on each processor level"
  VERBATIM)
add_custom_target(kelto_perfil DEPENDS ${KELTO_PERFIL_MARCA})
add_dependencies(kelto_perfil kelto_instrumentado)

# The library compiled from the profile; every object is rebuilt when the profile changes.
function(kelto_usa_perfil alvo)
  target_compile_options(${alvo} PRIVATE -fprofile-use=${KELTO_PERFIL_DIR}
    -fprofile-prefix-path=${CMAKE_BINARY_DIR} -Wno-missing-profile)
  add_dependencies(${alvo} kelto_perfil)
  set_property(SOURCE ${KELTO_SOURCES} ${LIVRO_CPP} APPEND PROPERTY OBJECT_DEPENDS ${KELTO_PERFIL_MARCA})
endfunction()
