#pragma once
// Each program names its entry once with PROGRAM_ENTRY(function). On DOS the
// start-up code calls it; on the host the virtual PC does, in place of DOS
// loading the program. The entry must end the program with dos_terminate.
//
// A program given less memory from its own segment on than it needs ends at
// once with return code FFh. Its build sets the need: on DOS the start-up
// checks it, on the host the virtual PC is told it: a linked-in program by
// its table, a loaded stand-in by the exported program_paragraphs
// (PROGRAM_PARAGRAPHS, 1000h unless the build sets it).
#include <stdint.h>

#if defined(PLATFORM_DOS)
#define PROGRAM_ENTRY(function)                   \
    extern "C" [[noreturn]] void program_main() { \
        function();                               \
        dos_terminate(0);                         \
    }
#else
#if !defined(PROGRAM_PARAGRAPHS)
#define PROGRAM_PARAGRAPHS 0x1000
#endif
#define PROGRAM_ENTRY(function)                                                                               \
    extern "C" __attribute__((visibility("default"))) const uint16_t program_paragraphs = PROGRAM_PARAGRAPHS; \
    extern "C" __attribute__((visibility("default"))) void program_main() { function(); }
#endif
