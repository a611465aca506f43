// Far memory across 64 KB boundaries: fills, copies and word accesses that
// straddle one, and near data written out and read back.
#include "platform/far_memory.h"
#include "platform_check.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
uint8_t pattern(uint32_t i) { return static_cast<uint8_t>(i ^ (i >> 8) ^ (i >> 16)); }

bool all_equal(uint16_t segment, uint32_t from, uint32_t count, uint8_t value) {
    for (uint32_t i = 0; i < count; ++i) {
        if (far_peek8(segment, from + i) != value) return false;
    }
    return true;
}

uint8_t near_out[300];
uint8_t near_in[300];
}  // namespace

void far_memory_checks(uint16_t block) {
    far_fill(block, 0, 0xAA, 0x30000);
    line_check("FILL OF 192 KB", far_peek8(block, 0) == 0xAA && far_peek8(block, 0xFFFF) == 0xAA &&
                                     far_peek8(block, 0x10000) == 0xAA && far_peek8(block, 0x2FFFF) == 0xAA);

    far_fill(block, 0xFFF5, 0x55, 20);
    line_check("FILL ACROSS 64 KB", far_peek8(block, 0xFFF4) == 0xAA && all_equal(block, 0xFFF5, 20, 0x55) &&
                                        far_peek8(block, 0x10009) == 0xAA);

    far_poke16(block, 0x1FFFF, 0x1234);
    line_check("WORD ACROSS 64 KB", far_peek8(block, 0x1FFFF) == 0x34 && far_peek8(block, 0x20000) == 0x12 &&
                                        far_peek16(block, 0x1FFFF) == 0x1234);

    // The same byte through two spellings of its address.
    far_poke8(block, 0x12345, 0x77);
    line_check("SEGMENT AND OFFSET FOLDED", far_peek8(block + 0x1234, 5) == 0x77);

    // More than 64 KB, from and to different offsets within a paragraph.
    constexpr uint32_t count = 0x10010;
    constexpr uint32_t from = 5, to = 0x10023;
    for (uint32_t i = 0; i < count; ++i) far_poke8(block, from + i, pattern(i));
    far_poke8(block, to - 1, 0xEE);
    far_poke8(block, to + count, 0xEE);
    far_copy(block, to, block, from, count);
    bool copied = true;
    for (uint32_t i = 0; i < count && copied; ++i) copied = far_peek8(block, to + i) == pattern(i);
    line_check("COPY OF MORE THAN 64 KB",
               copied && far_peek8(block, to - 1) == 0xEE && far_peek8(block, to + count) == 0xEE);

    // Lengths that are no multiple of four, on odd addresses.
    far_fill(block, 0x100, 0x00, 32);
    far_fill(block, 0x101, 0x66, 7);
    bool filled = far_peek8(block, 0x100) == 0 && all_equal(block, 0x101, 7, 0x66) && far_peek8(block, 0x108) == 0;
    for (uint32_t i = 0; i < 13; ++i) far_poke8(block, 0x203 + i, pattern(i + 40));
    far_fill(block, 0x301, 0x00, 16);
    far_copy(block, 0x302, block, 0x203, 13);
    bool odd_copied = far_peek8(block, 0x301) == 0 && far_peek8(block, 0x302 + 13) == 0;
    for (uint32_t i = 0; i < 13; ++i) odd_copied = odd_copied && far_peek8(block, 0x302 + i) == pattern(i + 40);
    line_check("FILL AND COPY OF ODD LENGTHS", filled && odd_copied);

    // A target up to a few bytes above its source repeats the bytes in
    // between, as a copy byte by byte from the start does; one below takes
    // the source as it was.
    bool forward = true;
    const uint32_t distances[] = {1, 3, 4, 5};
    for (uint32_t distance : distances) {
        for (uint32_t i = 0; i < 40; ++i) far_poke8(block, 0x400 + i, pattern(i + 7));
        far_copy(block, 0x400 + distance, block, 0x400, 30);
        for (uint32_t i = 0; i < 30 + distance; ++i)
            forward = forward && far_peek8(block, 0x400 + i) == pattern(i % distance + 7);
    }
    for (uint32_t i = 0; i < 40; ++i) far_poke8(block, 0x500 + i, pattern(i + 9));
    far_copy(block, 0x500, block, 0x502, 30);
    for (uint32_t i = 0; i < 30; ++i) forward = forward && far_peek8(block, 0x500 + i) == pattern(i + 2 + 9);
    line_check("OVERLAPPING COPY RUNS FORWARD", forward);

    // Rows of 7 bytes, 10 apart in the source and 13 in the target, and of
    // 8 (no single bytes left over): each lands at its own stride, and the
    // bytes between the rows keep what they held.
    bool rows_copied = true;
    const uint16_t widths[] = {7, 8};
    const bool orders[] = {false, true};  // upwards: a source stride of -10, the rows in reverse order
    for (uint16_t width : widths)
        for (bool upwards : orders) {
            for (uint32_t i = 0; i < 40; ++i) far_poke8(block, 0x600 + i, pattern(i + 11));
            far_fill(block, 0x700, 0xEE, 64);
            far_copy_rows(block, 0x701, 13, block, upwards ? 0x614 : 0x600, upwards ? 0xFFF6 : 10, width, 3);
            for (uint32_t i = 0; i < 64; ++i) {
                uint32_t row = (i - 1) / 13, column = (i - 1) % 13;
                bool in_row = i >= 1 && row < 3 && column < width;
                uint32_t from_row = upwards ? 2 - row : row;
                uint8_t expected = in_row ? pattern(10 * from_row + column + 11) : 0xEE;
                rows_copied = rows_copied && far_peek8(block, 0x700 + i) == expected;
            }
        }
    line_check("ROWS COPIED AT THEIR STRIDES", rows_copied);

    for (uint16_t i = 0; i < sizeof near_out; ++i) near_out[i] = pattern(i * 3u);
    far_write_near(block, 0x1FFF0, near_out, sizeof near_out);
    far_read_near(near_in, block, 0x1FFF0, sizeof near_in);
    bool same = far_peek8(block, 0x20000) == near_out[16];
    for (uint16_t i = 0; i < sizeof near_in; ++i) same = same && near_in[i] == near_out[i];
    line_check("NEAR DATA OUT AND BACK ACROSS 64 KB", same);
}
