#include "intro/data/interference_tables.h"
#include "intro/gfx/byte_lanes.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/dac.h"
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

void compute_column_shares(uint16_t t) {
    uint8_t shares[4 * pattern_words] = {};
    uint16_t xt = 0;
    for (int x = 1; x <= pattern_width; ++x) {
        xt = static_cast<uint16_t>(xt + t);
        shares[x - 1] = static_cast<uint8_t>(squares_table.at[x] - xt);
    }
    for (int i = 0; i < pattern_words; ++i) {
        uint32_t four = load_lanes(&shares[4 * i]);
        column_low_bits[i] = four & low_lane_bits;
        column_top_bits[0][i] = four & top_lane_bits;
        column_top_bits[1][i] = (four & top_lane_bits) ^ top_lane_bits;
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
                  static_cast<uint16_t>(pattern_width * (from_row - 1)), static_cast<uint16_t>(-pattern_width * step),
                  pattern_width, static_cast<uint16_t>(rows));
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

// Returns true when no byte was left to fade.
bool fade_ramp() {
    bool changed = false;
    for (uint8_t& b : grey_ramp_palette.bytes)
        if (b > 8) {
            b = static_cast<uint8_t>(b - 8);
            changed = true;
        }
    load_palette(grey_ramp_palette.bytes);
    return !changed;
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
        wait_retrace();
        compute_pattern(offscreen, intro.interference_step);
        ++intro.interference_step;
        if (intro.interference_step > fade_from_step && fade_ramp()) return;
        show_pattern(offscreen);
    }
}
