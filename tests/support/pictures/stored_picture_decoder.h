// A strict reading of the intro's stored pictures, for the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A strict reading of a stored picture: the codes must give exactly 64000 pixels with no run
// crossing a row end, then the literal 0Ch, then the 768-byte palette, then nothing.
struct DecodedPicture {
    std::vector<uint8_t> pixels;   // 320 x 200
    std::vector<uint8_t> palette;  // 768 bytes, 8-bit components
    size_t code_bytes = 0;         // bytes before the marker
    std::string error;             // empty when the picture is well formed
};

DecodedPicture decode_stored_picture(const uint8_t* data, size_t size);
