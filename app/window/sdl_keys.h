#pragma once
#include <SDL.h>

#include <cstdint>

// A key as the BIOS keyboard queue holds it: ASCII code and PC scan code.
struct PcKey {
    uint8_t ascii = 0;
    uint8_t scan = 0;
};

// The PC key for an SDL key press; scan 0 and ASCII 0 for keys the
// programs could not tell apart from nothing.
PcKey pc_key(const SDL_Keysym& key);
