# listening_intro(<target> SECONDS <n>): the stand-in intro of
# listening_intro.cpp, built as a shared object that waits <n> seconds; the
# recorder runs it as pilmo.dat with --native-intro.
# It lives in tools/ so that modc's song_rebuild has it without the tests.
include_guard(GLOBAL)

function(listening_intro target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SECONDS" "")
  add_library(${target} MODULE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/listening_intro.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${PROGRAM_HOST_FLAGS})
  target_compile_definitions(${target} PRIVATE LISTENING_SECONDS=${arg_SECONDS})
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dat")
endfunction()
