# dosbox_tests(<target> SOURCES ... [DEFINITIONS ...] [DEPENDS ...]): a
# GoogleTest program of DOSBox runs of the DOS build in build/dos, its tests
# labelled "dos". DEPENDS names the DOS programs the runs need.
include_guard(GLOBAL)

function(dosbox_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEFINITIONS;DEPENDS")
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE dosbox_session GTest::gtest_main)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE
      DOS_IMAGE_DIR="${CMAKE_BINARY_DIR}/dos" ${arg_DEFINITIONS})
  add_dependencies(${target} ${arg_DEPENDS})
  gtest_discover_tests(${target} NO_PRETTY_VALUES PROPERTIES LABELS dos TIMEOUT 420)
endfunction()
