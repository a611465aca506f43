#pragma once
// What a video adapter does when the BIOS sets a mode (loads its palette,
// resets its registers); the BIOS itself clears memory and the data area.
#include <cstdint>

class VideoBiosHook {
public:
    virtual ~VideoBiosHook() = default;
    virtual void on_mode_set(uint8_t mode) = 0;
};
