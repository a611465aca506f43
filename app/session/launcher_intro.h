#pragma once
// What exec of pilmo.dat runs in a launcher run: a program linked into the
// host executable (or loaded as a stand-in), and whether the folder must
// hold the file it stands for.
#include <cstdint>

#include "platform/host/dos/program_image.h"

// A file of the folder by its size and SHA-256.
struct ImageFile {
    uint64_t bytes;
    Sha256::Digest sha256;
};

// No main: nothing is linked in, and exec finds only the folder's file,
// which is never run. With an image, main runs only when the folder holds
// that very file, as the launcher's exec of a real PILMO.DAT would find it;
// without one, it runs whatever the folder holds.
struct LauncherIntro {
    ProgramMain main = nullptr;
    uint16_t paragraphs = 0x1000;  // the memory it needs from its own segment on
    const ImageFile* image = nullptr;
};
