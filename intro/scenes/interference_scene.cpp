// The interference scene: the grey rings' pattern computed row by row, step by step.
#include "intro/data/interference_tables.h"
#include "intro/gfx/byte_lanes.h"
#include "intro/gfx/frame.h"
#include "scene_palette.h"
#include "intro/gfx/picture_codec.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "intro_state.h"
#include "scenes.h"

namespace {
constexpr int pattern_width = 250;
constexpr int pattern_height = 100;
constexpr int window_left = 35;
constexpr int window_top = 50;
constexpr uint16_t fade_from_step = 350;

constexpr int pattern_words = (pattern_width + 3) / 4;
// Rows whose squares agree modulo 256 have the same share, so they are the
// same row: (128 - y)^2 = y^2 for any y, and (64 - y)^2 = y^2 for an even y.
// Rows 1 to 64 are computed but for the even ones from 34 to 62, copies of
// rows 30 down to 2; rows 65 to 100 are copies of rows 63 down to 28.
constexpr int computed_rows = 64;
constexpr int rows_per_chunk = 8;
static_assert(computed_rows % rows_per_chunk == 0);

bool copy_of_an_upper_row(int y) { return y % 2 == 0 && y >= 34 && y <= 62; }

// The columns' share of each pixel, x^2 - t x, is the same on every row; a
// row adds its own, t^2 + y^2, to four pixels at a time. The shares are kept
// split as add_byte_lanes splits them, so that a row pays only for its own:
// the top bits twice, as they are and flipped for a row share with its top
// bit set.
uint32_t column_low_bits[pattern_words];
uint32_t column_top_bits[2][pattern_words];
// Rows go out eight at a time; a row's last word runs two bytes into the
// next, which that row then writes, and the last one into the spare bytes.
uint8_t pattern_chunk[rows_per_chunk * pattern_width + 4];

// Four columns' shares, s(x) = x^2 - t x, step to the next four's by adding
// s(x + 4) - s(x) = 8 x + 16 - 4 t to each byte, and that difference grows
// by 32 from one four to the next.
void compute_column_shares(uint16_t t) {
    uint8_t first[4], first_steps[4];
    for (int x = 1; x <= 4; ++x) {
        first[x - 1] = static_cast<uint8_t>(x * x - x * t);
        first_steps[x - 1] = static_cast<uint8_t>(8 * x + 16 - 4 * t);
    }
    uint32_t four = load_lanes(first), steps = load_lanes(first_steps);
    for (int i = 0; i < pattern_words; ++i) {
        const uint32_t low = four & low_lane_bits, top = four & top_lane_bits;
        const uint32_t steps_low = steps & low_lane_bits, steps_top = steps & top_lane_bits;
        column_low_bits[i] = low;
        column_top_bits[0][i] = top;
        column_top_bits[1][i] = top ^ top_lane_bits;
        four = (low + steps_low) ^ top ^ steps_top;
        steps = (steps_low + repeated_byte(32)) ^ steps_top;
    }
}

void compute_row(uint8_t* to, uint8_t row_share) {
    const uint32_t share_low = repeated_byte(row_share) & low_lane_bits;
    const uint32_t* top = column_top_bits[row_share >> 7];
#pragma GCC unroll 9  // the loop's own instructions would cost as much as a word's
    for (int i = 0; i < pattern_words; ++i) store_lanes(to + 4 * i, (column_low_bits[i] + share_low) ^ top[i]);
}

// Rows to_row, to_row + step, ... from from_row, from_row - step, ... (rows
// counted from 1).
void mirror_rows(Frame f, int to_row, int from_row, int step, int rows) {
    far_copy_rows(f.segment, static_cast<uint16_t>(pattern_width * (to_row - 1)),
                  static_cast<uint16_t>(pattern_width * step), f.segment,
                  static_cast<uint16_t>(pattern_width * (from_row - 1)),
                  static_cast<uint16_t>(-pattern_width * step), pattern_width, static_cast<uint16_t>(rows));
}

// (t^2 - t x + x^2 + y^2) mod 256 in 16-bit wrap-around arithmetic: rings
// round (t/2, 0) that flow and drift as t grows.
void compute_pattern(Frame into, uint16_t t) {
    compute_column_shares(t);
    uint16_t tt = static_cast<uint16_t>(t * t);
    for (int first = 1; first <= computed_rows; first += rows_per_chunk) {
        for (int k = 0; k < rows_per_chunk; ++k)
            if (!copy_of_an_upper_row(first + k))  // else written as it stands, then copied over
                compute_row(&pattern_chunk[pattern_width * k],
                            static_cast<uint8_t>(tt + squares_table.at[first + k]));
        far_write_near(into.segment, static_cast<uint32_t>(pattern_width * (first - 1)), pattern_chunk,
                       rows_per_chunk * pattern_width);
    }
    mirror_rows(into, 34, 30, 2, 15);  // first: rows 34 to 62 are among the next copy's sources
    mirror_rows(into, computed_rows + 1, computed_rows - 1, 1, pattern_height - computed_rows);
}

// Every byte above 8 loses 8, four at a time, and the faded ramp goes to the
// DAC. Returns true when no byte was left to fade.
bool fade_ramp() {
    uint32_t faded = 0;
    for (unsigned i = 0; i < sizeof grey_ramp_palette.bytes; i += 4) {
        uint32_t four = load_lanes(&grey_ramp_palette.bytes[i]);
        // The top bit of each byte above 8: 9 or more in its low seven bits
        // carries into it, or it is set already.
        const uint32_t above_8 = (((four & low_lane_bits) + repeated_byte(0x80 - 9)) | four) & top_lane_bits;
        store_lanes(&grey_ramp_palette.bytes[i],
                    four - (above_8 >> 4));  // no borrow: only bytes above 8 lose their 8
        faded |= above_8;
    }
    load_palette(grey_ramp_palette.bytes);
    return faded == 0;
}

void show_pattern(Frame from) {
    far_copy_rows(screen_frame.segment, frame_width * window_top + window_left, frame_width, from.segment, 0,
                  pattern_width, pattern_width, pattern_height);
}
}  // namespace

void interference_scene() {
    write_black_palette();
    screen_frame.fill(0);
    load_palette(grey_ramp_palette.bytes);  // entry 0 stays black, so the screen does too
    intro.interference_step = 1;

    Frame offscreen = offscreen_frame();
    for (;;) {
        // One step a tick, so that the scene keeps its pace on any machine.
        // The step is computed before its tick and copied, faded, right after
        // it, in the blanking: the window never changes while it is drawn on
        // the screen, so each step is shown for whole refreshes.
        compute_pattern(offscreen, intro.interference_step);
        wait_retrace();
        ++intro.interference_step;
        if (intro.interference_step > fade_from_step && fade_ramp()) return;
        show_pattern(offscreen);
    }
}
