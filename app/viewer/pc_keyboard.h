// A key press on a PC keyboard, and the BIOS key it makes.
#pragma once
#include <cstdint>

// A key press on a PC keyboard: the key's make code in scan code set 1 and
// the modifiers held or locked at the time. Faces map their own keys to it.
struct KeyPress {
    uint8_t make = 0;   // 01h Escape .. 58h F12; pc_make::pause for Pause
    bool grey = false;  // sent after E0h: the grey cursor keys, keypad Enter and /
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
};

// Make codes the faces and the viewer's keys name.
namespace pc_make {
constexpr uint8_t escape = 0x01;
constexpr uint8_t enter = 0x1C;
constexpr uint8_t c = 0x2E;
constexpr uint8_t space = 0x39;
constexpr uint8_t f1 = 0x3B;  // F1..F10 follow on
constexpr uint8_t f4 = 0x3E;
constexpr uint8_t f5 = 0x3F;
constexpr uint8_t f11 = 0x57;
constexpr uint8_t f12 = 0x58;
constexpr uint8_t pause = 0xE1;  // Pause sends E1h 1Dh 45h; known here by its first byte
}  // namespace pc_make

// A key as the BIOS keyboard buffer holds it, as DOS reads it: the ASCII
// code, and the scan code that DOS's character input gives on a second read
// when the ASCII code is 0 (function keys, cursor keys, Alt with a letter).
struct BiosKey {
    uint8_t ascii = 0;
    uint8_t scan = 0;
    bool none() const { return ascii == 0 && scan == 0; }
};

// What the BIOS puts in its buffer for a press; none() for presses that put
// nothing there (a modifier alone, Pause, a combination the BIOS ignores).
BiosKey bios_key(const KeyPress& press);
