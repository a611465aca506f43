# The sources of each part of the system, listed once for every build that
# compiles them: the host and DOS programs, the tests' support and the
# loader fuzzer (a project of its own, which includes this file too).
get_filename_component(SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The programs' own sources, written once for both targets. Every file here is
# also compiled by the DOS build, so host-only code in these folders fails there.
file(GLOB_RECURSE LAUNCHER_SOURCES CONFIGURE_DEPENDS ${SOURCE_ROOT}/launcher/*.cpp)
file(GLOB_RECURSE INTRO_SOURCES CONFIGURE_DEPENDS ${SOURCE_ROOT}/intro/*.cpp)
set(LAUNCHER_ENTRY_SOURCE ${SOURCE_ROOT}/launcher/launcher_entry.cpp)
set(INTRO_ENTRY_SOURCE ${SOURCE_ROOT}/intro/intro_entry.cpp)

# The launcher's parts, for the builds that take some of them: the card
# driver, the module loader, the player's record, and the timer service
# without the playback engine's stages.
file(GLOB CARD_DRIVER_SOURCES CONFIGURE_DEPENDS ${SOURCE_ROOT}/launcher/card/*.cpp)
file(GLOB LOADER_SOURCES CONFIGURE_DEPENDS ${SOURCE_ROOT}/launcher/loader/*.cpp)
set(PLAYER_RECORD_SOURCES
    ${SOURCE_ROOT}/launcher/player/player_state.cpp
    ${SOURCE_ROOT}/launcher/player/player_defaults.cpp)
file(GLOB TIMER_SERVICE_SOURCES CONFIGURE_DEPENDS ${SOURCE_ROOT}/launcher/player/timer_*.cpp)

# The virtual PC: its core, its devices, and the BIOS's and DOS's services.
file(GLOB VIRTUAL_PC_SOURCES CONFIGURE_DEPENDS
    ${SOURCE_ROOT}/platform/host/*.cpp
    ${SOURCE_ROOT}/platform/host/machine/*.cpp
    ${SOURCE_ROOT}/platform/host/devices/*.cpp
    ${SOURCE_ROOT}/platform/host/bios/*.cpp
    ${SOURCE_ROOT}/platform/host/dos/*.cpp)
# The web page's build takes the browser's SHA-256 and checks no program
# image (program_image_web.cpp stands in for the check): no libcrypto there.
set(VIRTUAL_PC_WEB_SOURCES ${VIRTUAL_PC_SOURCES})
list(FILTER VIRTUAL_PC_WEB_SOURCES EXCLUDE REGEX "/dos/(sha256|program_image)\\.cpp$")
list(FILTER VIRTUAL_PC_SOURCES EXCLUDE REGEX "/dos/program_image_web\\.cpp$")

# The loader's rules checked on a fresh virtual PC (the fuzzer's and the
# regression tests'), and the modules built in memory and the memory fence
# that the checks, the fuzzer's seeds and the tests use.
set(LOADER_CHECK_DIR ${SOURCE_ROOT}/tools/loader_check)
set(LOADER_CHECK_SOURCES ${LOADER_CHECK_DIR}/loader_check.cpp)
set(MODULE_TEST_SOURCES ${LOADER_CHECK_DIR}/module_builder.cpp ${LOADER_CHECK_DIR}/memory_fence.cpp)
