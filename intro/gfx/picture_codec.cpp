// Stored pictures decoded into a frame, and their palettes into the DAC.
#include "picture_codec.h"

#include "byte_lanes.h"
#include "dac.h"

namespace {
constexpr uint8_t run_bits = 0xC0;
constexpr uint8_t run_length_mask = 0x3F;
}  // namespace

void decode_picture(const uint8_t* source, Frame target) {
    // p may pass 64000 by up to a run's length: decoding goes on while it is
    // 64000 or less, so the code holding the marker is still read.
    uint32_t p = 0;
    while (p <= frame_bytes) {
        uint8_t b = *source++;
        if ((b & run_bits) == run_bits) {
            uint16_t n = b & run_length_mask;
            uint8_t value = *source++;
            if (p < frame_bytes) {
                uint32_t room = frame_bytes - p;
                target.fill(static_cast<uint16_t>(p), value, static_cast<uint16_t>(n < room ? n : room));
            }
            p += n;
        } else {
            if (p < frame_bytes) target.put(static_cast<uint16_t>(p), b);
            ++p;
        }
    }
    for (int i = 0; i < palette_bytes; ++i) palette_buffer.bytes[i] = static_cast<uint8_t>(source[i] >> 2);
}

// Four components at a time into the DAC's form, then sent by one string
// instruction, as the interference's set-up must fit in one refresh on a
// slow machine.
void load_palette(const uint8_t* picture_palette) {
    static uint8_t dac_form[palette_bytes];
    for (int i = 0; i < palette_bytes; i += 4)
        store_lanes(&dac_form[i], (load_lanes(&picture_palette[i]) >> 2) & repeated_byte(vga::dac_component_mask));
    write_dac_entries(0, 256, dac_form);
}
