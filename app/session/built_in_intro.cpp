// The intro linked into the host programs, run once in a process.
#include "built_in_intro.h"

#include <cstdio>

#include "intro/intro_main.h"
#include "platform/host/virtual_pc.h"

namespace {
// The intro's static data holds its load-time values only until its first
// run, and nothing loads it afresh: a second start in the same process would
// go on from where the first ended, so it stops the machine instead.
void intro_once() {
    static bool started = false;
    if (started) {
        std::fprintf(stderr, "virtual PC: the built-in intro runs only once in a process\n");
        VirtualPc::current().machine.halt(4);
    }
    started = true;
    intro_main();
}
}  // namespace

LauncherIntro built_in_intro_unchecked() { return {intro_once, INTRO_PARAGRAPHS, nullptr}; }
