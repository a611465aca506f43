// The intro linked into the host programs, and the image exec asks the
// folder for before it runs it, once a process.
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

const ProgramImage& built_in_intro() {
    static const ProgramImage intro{"pilmo.dat", intro_once, INTRO_PARAGRAPHS, intro_image_file.bytes,
                                    intro_image_file.sha256};
    return intro;
}
