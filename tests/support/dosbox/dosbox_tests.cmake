# dosbox_tests(<target> SOURCES ... [DEFINITIONS ...] [DEPENDS ...]): a
# GoogleTest program of DOSBox runs of the DOS build in build/dos, its tests
# labelled "dos". DEPENDS names the DOS programs the runs need.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../host_tests.cmake)

function(dosbox_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEFINITIONS;DEPENDS")
  host_tests(${target} SOURCES ${arg_SOURCES} LIBRARIES dosbox_session
             DEFINITIONS DOS_IMAGE_DIR="${CMAKE_BINARY_DIR}/dos" ${arg_DEFINITIONS}
             DEPENDS ${arg_DEPENDS} LABEL dos TIMEOUT 420)
endfunction()
