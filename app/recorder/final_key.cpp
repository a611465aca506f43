// The recording's final key, pressed once a program has waited long enough for one.
#include "final_key.h"

#include "platform/host/virtual_pc.h"

namespace {
constexpr uint8_t enter_ascii = 0x0D;
constexpr uint8_t enter_scan = 0x1C;
}  // namespace

bool FinalKey::on_key_wait(VirtualPc& pc) {
    int64_t shown = static_cast<int64_t>(pc.machine.vga.frames_shown());
    if (waiting_since_frame_ < 0) waiting_since_frame_ = shown;
    if (shown - waiting_since_frame_ < after_frames_) return false;  // time passes meanwhile
    pc.bios.press_key(enter_ascii, enter_scan);
    waiting_since_frame_ = -1;
    return true;
}
