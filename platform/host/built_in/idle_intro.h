#pragma once
// An intro that draws nothing and only lets `length` of virtual time pass,
// so that the launcher's music plays on its own for that long: what the
// recorder runs for a module of the user's. Linked in, like the intro; the
// entry it returns runs under any name exec is told to give it.
#include "platform/host/dos/program_image.h"
#include "platform/host/machine/clock.h"

ProgramMain idle_intro(Nanoseconds length);
// Whether that entry has run in this process.
bool idle_intro_ran();
