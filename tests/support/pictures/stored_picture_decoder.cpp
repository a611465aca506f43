// The stored pictures decoded strictly, every fault a reason.
#include "stored_picture_decoder.h"

DecodedPicture decode_stored_picture(const uint8_t* data, size_t size) {
    DecodedPicture out;
    size_t i = 0;
    auto fail = [&](const std::string& why) {
        out.error = why + " at byte " + std::to_string(i);
        return out;
    };
    while (out.pixels.size() < 64000) {
        if (i >= size) return fail("codes end early");
        const uint8_t b = data[i++];
        size_t n = 1;
        uint8_t v = b;
        // The low six bits are the run length: C5h 07h gives five pixels of 7. A pixel of C0h or
        // above needs a run even when alone, as in C1h FFh.
        if ((b & 0xC0) == 0xC0) {
            n = b & 0x3F;
            if (i >= size) return fail("run without its value");
            v = data[i++];
            if (n == 0) return fail("empty run");
        }
        // Since 64000 is 200 full rows, this check also keeps the last run from passing the end of
        // the picture.
        const size_t x = out.pixels.size() % 320;
        if (x + n > 320) return fail("run crosses a row end");
        out.pixels.insert(out.pixels.end(), n, v);
    }
    out.code_bytes = i;
    if (i >= size || data[i] != 0x0C) return fail("no 0Ch marker after the pixels");
    ++i;
    if (size - i != 768) return fail("palette is " + std::to_string(size - i) + " bytes, not 768");
    out.palette.assign(data + i, data + size);
    return out;
}
