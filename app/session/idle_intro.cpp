// The idle intro: a program that only lets virtual time pass, a given
// stretch of it or until the song is over.
#include "idle_intro.h"

#include "platform/host/virtual_pc.h"

namespace {
Nanoseconds idle_length = 0;
const SongWatch* idle_song = nullptr;
bool ran = false;

// A timer interrupt's time: the song is looked at as often as its player
// can have moved.
constexpr Nanoseconds song_step = 1'000'000;

// The time passes as one stretch: every timer interrupt, retrace and card
// frame on the way falls where it would, without a read to wait on.
void idle() {
    ran = true;
    VirtualPc::current().machine.spend(idle_length);
}

// The same stretches one after the other, until the song is over.
void idle_through_song() {
    ran = true;
    Machine& machine = VirtualPc::current().machine;
    while (!idle_song->over()) machine.spend(song_step);
}
}  // namespace

LauncherIntro idle_intro(Nanoseconds length) {
    idle_length = length;
    return {idle};
}

LauncherIntro idle_intro(const SongWatch& song) {
    idle_song = &song;
    return {idle_through_song};
}

bool idle_intro_ran() { return ran; }
