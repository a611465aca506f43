#pragma once
// Each program names its entry once with PROGRAM_ENTRY(function). On DOS the
// start-up code calls it; on the host the virtual PC does, in place of DOS
// loading the program. The entry must end the program with dos_terminate.
#if defined(PLATFORM_DOS)
#define PROGRAM_ENTRY(function) \
    extern "C" [[noreturn]] void program_main() { function(); dos_terminate(0); }
#else
#define PROGRAM_ENTRY(function) \
    extern "C" __attribute__((visibility("default"))) void program_main() { function(); }
#endif
