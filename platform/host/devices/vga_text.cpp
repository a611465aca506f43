// The text mode's picture: 80x25 cells from B8000h, each 8 dots wide and
// 16 lines tall, drawn from the BIOS's 8x8 font with every line doubled.
#include <algorithm>

#include "platform/host/bios/teletype_font.h"
#include "platform/host/bios/vga_palettes.h"
#include "vga_adapter.h"

namespace {
constexpr int columns = 80;
constexpr int rows = 25;
constexpr int cell_width = 8;
constexpr int cell_height = 16;
}  // namespace

bool VgaAdapter::draw_text() {
    // Text rarely changes: a screen the same as last frame's is not drawn again.
    uint32_t first = (latched_start_ * 2u) & 0x7FFF;
    bool same = frame_.kind == VideoFrame::Kind::text && frame_.display_start == latched_start_ &&
                first + shown_text_.size() <= 0x8000 &&
                std::equal(shown_text_.begin(), shown_text_.end(), text_memory_ + first);
    if (same && !frame_.pixels.empty()) return false;
    if (first + shown_text_.size() <= 0x8000)
        std::copy_n(text_memory_ + first, shown_text_.size(), shown_text_.begin());
    frame_.kind = VideoFrame::Kind::text;
    frame_.width = columns * cell_width;
    frame_.height = rows * cell_height;
    frame_.pixels.resize(size_t{frame_.width} * frame_.height);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            uint32_t cell = ((latched_start_ + r * columns + c) * 2u) & 0x7FFF;
            uint8_t character = text_memory_[cell];
            uint8_t attribute = text_memory_[cell + 1];
            uint8_t foreground = text_colour_entry(attribute & 0x0F);
            uint8_t background = text_colour_entry((attribute >> 4) & 0x07);  // bit 7 blinks
            const uint8_t* glyph = teletype_glyph(character);
            for (int y = 0; y < cell_height; ++y) {
                uint8_t bits = glyph[y / 2];
                uint8_t* out = &frame_.pixels[size_t(r * cell_height + y) * frame_.width + c * cell_width];
                for (int x = 0; x < cell_width; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
            }
        }
    return true;
}
