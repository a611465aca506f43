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

// The columns' share of each pixel, x^2 - t x, is the same on every row; a
// row adds its own, t^2 + y^2, to four pixels at a time. The shares are kept
// split as add_byte_lanes splits them, so that a row pays only for its own.
uint32_t column_low_bits[pattern_words];
uint32_t column_top_bits[pattern_words];
uint32_t pattern_row[pattern_words];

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
        column_top_bits[i] = four & top_lane_bits;
    }
}

// (t^2 - t x + x^2 + y^2) mod 256 in 16-bit wrap-around arithmetic: rings
// round (t/2, 0) that flow and drift as t grows.
void compute_pattern(Frame into, uint16_t t) {
    compute_column_shares(t);
    uint16_t tt = static_cast<uint16_t>(t * t);
    uint16_t at = 0;
    for (int y = 1; y <= pattern_height; ++y, at = static_cast<uint16_t>(at + pattern_width)) {
        uint32_t row_share = repeated_byte(static_cast<uint8_t>(tt + squares_table.at[y]));
        uint32_t row_low = row_share & low_lane_bits;
        uint32_t row_top = row_share & top_lane_bits;
        for (int i = 0; i < pattern_words; ++i)
            pattern_row[i] = (column_low_bits[i] + row_low) ^ column_top_bits[i] ^ row_top;
        far_write_near(into.segment, at, pattern_row, pattern_width);
    }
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
    for (int r = 0; r < pattern_height; ++r)
        far_copy(screen_frame.segment, static_cast<uint32_t>(frame_width * (window_top + r) + window_left),
                 from.segment, static_cast<uint32_t>(pattern_width * r), pattern_width);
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
