// A window whose machine never comes back: its program waits in a host call
// that never returns (as a read from a file system that hangs would), for
// the test that the window's own keys and its close still end the run.
#include <unistd.h>

#include <cstdio>

#include "app/window/sdl_face.h"
#include "platform/host/virtual_pc.h"

namespace {
// A read from a pipe whose writer never writes.
void wait_forever() {
    int ends[2];
    if (pipe(ends) != 0) return;
    char byte = 0;
    while (read(ends[0], &byte, 1) != 0) {
    }
}
}  // namespace

int main() {
    WindowOptions options;
    options.mute = true;
    SdlFace face;
    std::string error;
    if (!face.open(options, error)) {
        std::fprintf(stderr, "stuck_window: %s\n", error.c_str());
        return 1;
    }
    int status = face.run([&] {
        VirtualPc pc;
        pc.set_face(&face);
        return pc.dos.run(wait_forever, "STUCK.COM");
    });
    face.close();
    return status;
}
