# dosbox_tests_wanted(<variable> <what>): sets <variable> true where the DOS
# build is made and dosbox is installed; where dosbox is missing, says that
# <what> are left out.
# dosbox_tests(<target> SOURCES ... [LIBRARIES ...] [DEFINITIONS ...]
#              [DEPENDS ...]): a GoogleTest program of DOSBox runs of the DOS
# build in build/dos, its tests labelled "dos". DEPENDS names the DOS
# programs the runs need.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../host_tests.cmake)

function(dosbox_tests_wanted variable what)
  set(wanted FALSE)
  if(BUILD_DOS)
    find_program(DOSBOX_PROGRAM dosbox)
    if(DOSBOX_PROGRAM)
      set(wanted TRUE)
    else()
      message(STATUS "dosbox not found: ${what} are left out")
    endif()
  endif()
  set(${variable} ${wanted} PARENT_SCOPE)
endfunction()

function(dosbox_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
  host_tests(${target} SOURCES ${arg_SOURCES} LIBRARIES dosbox_session ${arg_LIBRARIES}
             DEFINITIONS DOS_IMAGE_DIR="${CMAKE_BINARY_DIR}/dos" ${arg_DEFINITIONS}
             DEPENDS ${arg_DEPENDS} LABEL dos TIMEOUT 420)
endfunction()
