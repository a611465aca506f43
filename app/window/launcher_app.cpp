// The launcher as a Linux program: the virtual PC runs the launcher in the
// current folder, as DOS would run LAUNCHER.COM there, shown in a window
// with its sound on the sound device. The intro is linked in; the folder's
// pilmo.dat only decides whether it runs.
#include <cstdio>
#include <string>

#include "platform/host/built_in/built_in_intro.h"
#include "platform/host/machine/virtual_pc.h"
#include "sdl_face.h"

extern "C" void program_main();

int main() {
    SdlFace face;
    std::string error;
    if (!face.open(error)) {
        std::fprintf(stderr, "launcher: %s\n", error.c_str());
        return 1;
    }
    if (!face.has_sound()) std::fprintf(stderr, "launcher: no sound device, running silent\n");
    int status = 0;
    {
        VirtualPc pc;
        pc.add_program_image(built_in_intro());
        pc.set_face(&face);
        if (face.has_sound()) pc.card.set_sink(face.sound());
        pc.set_console_echo(true);
        status = pc.run(program_main, "LAUNCHER.COM");
        pc.card.set_sink(nullptr);
    }
    face.close();  // the music stops with the sound device
    return status;
}
