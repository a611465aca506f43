#pragma once
// An intro that draws nothing and only lets virtual time pass, so that the
// launcher's music plays on its own: for `length`, or until `song` is over
// (what the recorder runs for a module of the user's). Linked in, like the
// intro, and run whatever the folder holds.
#include "launcher_intro.h"
#include "platform/host/machine/clock.h"
#include "song_watch.h"

LauncherIntro idle_intro(Nanoseconds length);
// `song` must watch the run's machine (LauncherHooks::timer) while it runs.
LauncherIntro idle_intro(const SongWatch& song);
// Whether it has run in this process.
bool idle_intro_ran();
