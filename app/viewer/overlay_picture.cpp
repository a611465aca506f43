// The marks a face shows over the picture, drawn in the intro's lettering:
// the pause mark, the viewer's keys and the play-again line.
#include "overlay_picture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/viewer/viewer_key_table.h"
#include "lettering.h"

namespace {
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
// An opaque colour of the DAC's 6 bits a component, made 8 as the picture's are.
constexpr uint32_t dac(uint32_t r, uint32_t g, uint32_t b) {
    return rgba(r << 2 | r >> 4, g << 2 | g >> 4, b << 2 | b >> 4, 255);
}
// The font's body and edge shades, as the intro shows them.
constexpr uint32_t body = dac(53, 53, 53);
constexpr uint32_t edge_light = dac(40, 40, 47);
constexpr uint32_t edge_dark = dac(29, 29, 41);
constexpr uint32_t backing = rgba(0, 0, 0, 200);  // the picture dimly through it
constexpr int margin = 12;
constexpr int padding = 8;
// The teletype font's 8x8 cells drawn 8x16, as text mode draws them.
constexpr int cell_width = teletype_cell_width;
constexpr int cell_height = 16;
constexpr int key_line_pitch = 20;
}  // namespace

const std::vector<uint32_t>& OverlayPicture::draw(int parts) {
    rgba_.assign(static_cast<size_t>(width) * height, 0);
    if (parts & play_again) draw_play_again(parts & for_touch);
    if (parts & viewer_keys) draw_viewer_keys();
    if (parts & pause_mark) draw_pause_mark();
    return rgba_;
}

void OverlayPicture::box(int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x) rgba_[y * width + x] = colour;
}

void OverlayPicture::lettering(const char* line, int left, int top) {
    draw_lettering(line, left, top, [this](int x, int y, uint8_t index) {
        if (x < 0 || x >= width || y < 0 || y >= height) return;
        rgba_[y * width + x] = index == 253 ? body : index == 254 ? edge_light : edge_dark;
    });
}

void OverlayPicture::teletype(const char* line, int left, int top) {
    draw_teletype(line, left, top, cell_height / 8, [this](int x, int y) { rgba_[y * width + x] = body; });
}

// Two bars and PAUSED in the top right corner.
void OverlayPicture::draw_pause_mark() {
    constexpr int bar = 6, gap = 5, word_gap = 10;
    const char* word = "PAUSED";
    int inner = 2 * bar + gap + word_gap + lettering_width(word);
    int right = width - margin, left = right - inner - 2 * padding;
    int top = margin, bottom = top + glyph_rows + 2 * padding - 1;
    box(left, top, right, bottom, backing);
    int x = left + padding, y = top + padding;
    box(x, y, x + bar - 1, y + glyph_rows - 1, body);
    box(x + bar + gap, y, x + 2 * bar + gap - 1, y + glyph_rows - 1, body);
    lettering(word, x + 2 * bar + gap + word_gap, y);
}

// KEYS in the lettering over the table in the teletype font, in a box in
// the middle, with what the closing message does with keys below it.
void OverlayPicture::draw_viewer_keys() {
    size_t keys_columns = 0, what_columns = 0;
    for (const ViewerKeyRow& row : viewer_key_rows) {
        keys_columns = std::max(keys_columns, std::strlen(row.keys));
        what_columns = std::max(what_columns, std::strlen(row.what));
    }
    const size_t columns = keys_columns + 2 + what_columns;
    // The note in lines of the table's width, broken between words.
    std::vector<std::string> note;
    for (const char* word = viewer_keys_at_key_wait; *word;) {
        const char* end = std::strchr(word, ' ');
        std::string w(word, end ? end : word + std::strlen(word));
        if (note.empty() || note.back().size() + 1 + w.size() > columns) note.push_back(w);
        else note.back() += " " + w;
        word = end ? end + 1 : word + w.size();
    }
    const int rows = static_cast<int>(std::size(viewer_key_rows));
    const int inner_width = static_cast<int>(columns) * cell_width;
    const int inner_height = glyph_rows + 12 + rows * key_line_pitch + 10 +
                             static_cast<int>(note.size()) * key_line_pitch;
    const int left = (width - inner_width) / 2 - 2 * padding, right = width - 1 - left;
    const int top = (height - inner_height) / 2 - 2 * padding, bottom = height - 1 - top;
    box(left, top, right, bottom, backing);
    box(left, top, right, top, body);
    box(left, bottom, right, bottom, body);
    box(left, top, left, bottom, body);
    box(right, top, right, bottom, body);
    int y = top + 2 * padding;
    lettering("KEYS", (width - lettering_width("KEYS")) / 2, y);
    y += glyph_rows + 12;
    const int x = left + 2 * padding;
    for (const ViewerKeyRow& row : viewer_key_rows) {
        teletype(row.keys, x, y);
        teletype(row.what, x + static_cast<int>(keys_columns + 2) * cell_width, y);
        y += key_line_pitch;
    }
    y += 10;
    for (const std::string& line : note) {
        teletype(line.c_str(), x, y);
        y += key_line_pitch;
    }
}

// One line near the bottom: what plays the run again.
void OverlayPicture::draw_play_again(bool touch) {
    const char* line = touch ? "TAP OR ANY KEY TO PLAY AGAIN" : "CLICK OR ANY KEY TO PLAY AGAIN";
    int inner = lettering_width(line);
    int left = (width - inner) / 2 - padding, right = width - 1 - left;
    int bottom = height - 1 - 2 * margin, top = bottom - glyph_rows - 2 * padding + 1;
    box(left, top, right, bottom, backing);
    lettering(line, left + padding, top + padding);
}
