// The plasma scene: its palette and waves in the low-resolution mode.
#include "intro/data/plasma_tables.h"
#include "intro/gfx/byte_lanes.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/dac.h"
#include "scene_palette.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "intro/gfx/display_start.h"
#include "intro/gfx/palette_entry.h"
#include "intro/gfx/plasma_mode.h"
#include "intro_state.h"
#include "scenes.h"

namespace {
constexpr uint16_t second_page = 16000;
constexpr uint16_t last_frame = 600;
constexpr uint16_t last_row = plasma_rows - 1;

void palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    intro.palette_index = index;
    intro.colour_red = red;
    intro.colour_green = green;
    intro.colour_blue = blue;
    set_palette_entry();
}

// A green ramp up and down over 0..127 and an orange one over 127..254.
void plasma_palette() {
    write_dac_colour(255, 0, 0, 0);
    for (int i = 0; i < 64; ++i) {
        uint8_t v = static_cast<uint8_t>(i);
        uint8_t half = static_cast<uint8_t>(i / 2);
        uint8_t quarter = static_cast<uint8_t>(i / 4);
        palette_entry(v, quarter, v, half);
        palette_entry(static_cast<uint8_t>(127 - i), quarter, v, half);
        palette_entry(static_cast<uint8_t>(127 + i), v, half, quarter);
        palette_entry(static_cast<uint8_t>(254 - i), v, half, quarter);
    }
}

constexpr int row_words = plasma_columns / 4;
uint32_t plasma_row[row_words];

// The 80 wave entries from p on, wrapping round the table's end.
const uint8_t* wave_from(uint8_t p) {
    static uint8_t wrapped[plasma_columns];
    if (p + plasma_columns <= 256) return &wave_sine[p];
    int head = 256 - p;
    __builtin_memcpy(wrapped, &wave_sine[p], head);
    __builtin_memcpy(wrapped + head, wave_sine, plasma_columns - head);
    return wrapped;
}

// Each row is the sine wave shifted by the sine of the row, plus an offset
// that follows the cosine down the rows, added to four cells at a time.
void draw_page() {
    uint8_t q = wave_sine[intro.plasma_phase_b];
    for (uint16_t y = 0; y <= intro.plasma_last_row; ++y) {
        uint8_t p = wave_sine[static_cast<uint8_t>(y + intro.plasma_phase_a)];
        uint32_t offset = repeated_byte(wave_cosine[static_cast<uint8_t>(y + q)]);
        const uint8_t* wave = wave_from(p);
        for (int i = 0; i < row_words; ++i) plasma_row[i] = add_byte_lanes(load_lanes(wave + 4 * i), offset);
        far_write_near(screen_frame.segment, static_cast<uint16_t>(intro.plasma_page + row_offsets.at[y]),
                       plasma_row, plasma_columns);
    }
}
}  // namespace

void plasma_scene() {
    intro.scene_counter = 0;
    enter_plasma_mode();
    plasma_palette();
    intro.plasma_phase_a = 50;
    intro.plasma_phase_b = 90;
    intro.plasma_page = 0;

    for (;;) {
        wait_retrace();
        // Drawn into the page not on screen; the display takes the new start
        // at the next retrace, so this page shows from the next tick on.
        intro.plasma_page = intro.plasma_page == 0 ? second_page : 0;
        intro.display_start = intro.plasma_page;
        set_display_start();
        --intro.plasma_phase_a;
        intro.plasma_phase_b = static_cast<uint8_t>(intro.plasma_phase_b + 2);
        draw_page();
        if (intro.plasma_last_row < last_row) ++intro.plasma_last_row;
        if (++intro.scene_counter > last_frame) return;
    }
}
