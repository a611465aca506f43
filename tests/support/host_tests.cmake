# host_tests(<target> SOURCES ... [LIBRARIES ...] [INCLUDES ...]
#            [DEFINITIONS ...] [DEPENDS ...] [LABEL <label>] [TIMEOUT <s>]
#            [ONE_TEST <name>]): a GoogleTest program of the host build whose
# tests CTest lists one by one (or runs as the one test ONE_TEST names).
# host_benchmarks(<target> SOURCES ... [LIBRARIES ...] [DEFINITIONS ...]
#                 [DEPENDS ...]): a program of Google Benchmark measurements,
# built where Debian's libbenchmark-dev is installed and not run by CTest.
# Both have the source tree on their include path; DEPENDS names what their
# runs need built first.
include_guard(GLOBAL)
include(GoogleTest)

function(host_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS")
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${arg_INCLUDES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  if(arg_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
endfunction()

function(host_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TIMEOUT;ONE_TEST" "")
  host_program(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  set(properties)
  if(arg_LABEL)
    list(APPEND properties LABELS ${arg_LABEL})
  endif()
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ONE_TEST)
    add_test(NAME ${arg_ONE_TEST} COMMAND ${target})
    if(properties)
      set_tests_properties(${arg_ONE_TEST} PROPERTIES ${properties})
    endif()
  elseif(properties)
    gtest_discover_tests(${target} NO_PRETTY_VALUES PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} NO_PRETTY_VALUES)
  endif()
endfunction()

function(host_benchmarks target)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    host_program(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE benchmark::benchmark)
  endif()
endfunction()
