// The idle intro: a program that only lets a given stretch of virtual time
// pass.
#include "idle_intro.h"

#include "platform/host/virtual_pc.h"

namespace {
Nanoseconds idle_length = 0;
bool ran = false;

// The time passes as one stretch: every timer interrupt, retrace and card
// frame on the way falls where it would, without a read to wait on.
void idle() {
    ran = true;
    VirtualPc::current().machine.spend(idle_length);
}
}  // namespace

LauncherIntro idle_intro(Nanoseconds length) {
    idle_length = length;
    return {idle};
}

bool idle_intro_ran() { return ran; }
