// The built-in intro as the host programs run it: when the folder holds the
// file the build made beside them.
#include "built_in_intro.h"

LauncherIntro built_in_intro() {
    LauncherIntro intro = built_in_intro_unchecked();
    intro.image = &intro_image_file;
    return intro;
}
