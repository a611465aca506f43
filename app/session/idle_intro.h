#pragma once
// An intro that draws nothing and only lets `length` of virtual time pass,
// so that the launcher's music plays on its own for that long: what the
// recorder runs for a module of the user's. Linked in, like the intro, and
// run whatever the folder holds.
#include "launcher_intro.h"
#include "platform/host/machine/clock.h"

LauncherIntro idle_intro(Nanoseconds length);
// Whether it has run in this process.
bool idle_intro_ran();
