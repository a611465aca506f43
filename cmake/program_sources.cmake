# How the programs build on the host; their sources are in sources.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)

# The programs are freestanding on the host too: no exceptions, no RTTI.
# Unwind tables stay, so the virtual PC can end a program from inside it.
set(PROGRAM_HOST_FLAGS -fno-exceptions -fno-rtti -fasynchronous-unwind-tables)

# The memory each program needs from its own segment on, in paragraphs: the
# launcher keeps 64 KB; the intro needs its segment and the 64 KB above it,
# where its off-screen frame lies.
set(LAUNCHER_PARAGRAPHS 0x1000)
set(INTRO_PARAGRAPHS 0x2000)

# program_code(<target> OBJECT|STATIC "<sources>" <entry>): a program's code
# built for the host, freestanding as on DOS and position-independent, with
# its entry left to the host programs that link it.
function(program_code target kind sources entry)
  list(REMOVE_ITEM sources ${entry})
  add_library(${target} ${kind} ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${PROGRAM_HOST_FLAGS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
