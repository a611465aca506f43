#pragma once
// The intro as the host programs carry it: linked in, and run when the
// folder holds this build's pilmo.dat. The one place that names it, for
// every face that runs the launcher.
#include <cstdint>

#include "platform/host/dos/program_image.h"

const ProgramImage& built_in_intro();

// The pilmo.dat this build made (written by the build).
struct ImageFile {
    uint64_t bytes;
    Sha256::Digest sha256;
};
extern const ImageFile intro_image_file;
