#pragma once
// The intro as the host programs carry it: linked in, and run once in a
// process. The one place that names it, for every face that runs the
// launcher.
#include "launcher_intro.h"

// As the window and the recorder run it: when the folder holds this
// build's pilmo.dat (built_in_intro_image.cpp, not in the web page's build).
LauncherIntro built_in_intro();
// As the web page runs it, whatever the folder holds: a browser's folder
// holds no pilmo.dat to look at.
LauncherIntro built_in_intro_unchecked();

// The pilmo.dat of this build's folder, the DOS build's PILMO.DAT
// (written by the build).
extern const ImageFile intro_image_file;
