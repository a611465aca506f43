# The programs' own sources, written once for both targets. Every file here is
# also compiled by the DOS build, so host-only code in these folders fails there.
file(GLOB_RECURSE LAUNCHER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.cpp)
file(GLOB_RECURSE INTRO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/intro/*.cpp)

# The programs are freestanding on the host too: no exceptions, no RTTI.
# Unwind tables stay, so the virtual PC can end a program from inside it.
set(PROGRAM_HOST_FLAGS -fno-exceptions -fno-rtti -fasynchronous-unwind-tables -Wall -Wextra)
