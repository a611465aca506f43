#pragma once
// One displayed picture as the adapter sent it to the monitor: palette
// indices and the DAC they are looked up in.
#include <array>
#include <cstdint>
#include <vector>

struct VideoFrame {
    enum class Kind : uint8_t {
        text = 0,       // 80x25 characters, drawn 640x400 from the 8x8 font
        chained = 1,    // 256 colours, chain-4 (mode 13h)
        unchained = 2,  // 256 colours, planar (the low-resolution mode)
    };

    uint64_t number = 0;  // frames since power-on, from 0
    // Given anew, unique in the process, whenever the adapter sends a
    // picture that may differ from its last; 0 when unknown. Frames with the
    // same non-zero serial show the same picture: no need to compare pixels.
    uint64_t picture_serial = 0;
    Kind kind = Kind::text;
    uint16_t display_start = 0;  // the start address the CRTC used
    uint16_t width = 0;
    uint16_t height = 0;
    std::array<uint8_t, 256 * 3> dac{};  // red, green, blue, 6 bits each
    std::vector<uint8_t> pixels;         // width x height indices, row by row

    // 8-bit components of the colour at a palette index (6 bits scaled up).
    static uint8_t to_8bit(uint8_t six) { return static_cast<uint8_t>((six << 2) | (six >> 4)); }
    uint32_t rgb(uint8_t index) const {
        const uint8_t* c = &dac[index * 3u];
        return (static_cast<uint32_t>(to_8bit(c[0])) << 16) | (to_8bit(c[1]) << 8) | to_8bit(c[2]);
    }
};
