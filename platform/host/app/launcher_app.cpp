// The launcher as a Linux program: the virtual PC runs the launcher in the
// current folder, as DOS would run LAUNCHER.COM there.
#include <cstdio>

#include "platform/host/virtual_pc.h"

extern "C" void program_main();

namespace {
// Until the window exists: keys come from standard input, text goes to
// standard output. End of input counts as a key, so a run always ends.
class TerminalFace : public Face {
public:
    void on_key_wait(VirtualPc& pc) override {
        int c = std::getchar();
        pc.press_key(c == EOF ? '\r' : static_cast<uint8_t>(c));
    }
};
}  // namespace

int main() {
    VirtualPc pc;
    TerminalFace face;
    pc.set_face(&face);
    pc.set_console_echo(true);
    return pc.run(program_main, "LAUNCHER.COM");
}
