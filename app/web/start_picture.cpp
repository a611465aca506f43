/*
 * Draws a still palette picture in memory: a plain ground, a bordered box and three centred lines
 * of text. Later drawing covers earlier, so the order in start_picture matters. The helpers write
 * straight into f.pixels, and their callers keep coordinates inside the picture.
 */
#include "start_picture.h"

#include <cstring>

#include "intro/data/font_glyphs.h"
#include "intro/gfx/glyph.h"

namespace {
constexpr int width = 320;
constexpr int height = 200;
constexpr uint8_t ground = 0, box = 1, border = 2;
// The wireframe scene's ground and the font's body and edge shades, 6 bits each.
constexpr uint8_t colours[][4] = {{ground, 20, 20, 36}, {box, 0, 0, 0},    {border, 63, 63, 63},
                                  {253, 53, 53, 53},    {254, 40, 40, 47}, {255, 29, 29, 41}};

void text(VideoFrame& f, const char* line, int top) {
    int left = (width - glyph_columns * static_cast<int>(std::strlen(line))) / 2;
    for (const char* c = line; *c; ++c, left += glyph_columns) {
        // A glyph's pixels lie row after row, so one pointer runs through it; each is a palette
        // index itself.
        const uint8_t* pixel = font_glyphs + glyph_number(*c) * font_glyph_bytes;
        for (int r = 0; r < glyph_rows; ++r)
            for (int j = 0; j < glyph_columns; ++j, ++pixel)
                if (*pixel != glyph_transparent) f.pixels[(top + r) * width + left + j] = *pixel;
    }
}

// Right and bottom are included: 103 to 216 is 114 pixels wide.
void rectangle(VideoFrame& f, int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) f.pixels[y * width + x] = colour;
}
}  // namespace

VideoFrame start_picture() {
    VideoFrame f;
    f.kind = VideoFrame::Kind::chained;
    f.width = width;
    f.height = height;
    f.pixels.assign(width * height, ground);
    // Three DAC bytes an entry: colour 253 starts at byte 759.
    for (const auto& c : colours)
        for (int k = 0; k < 3; ++k) f.dac[c[0] * 3 + k] = c[k + 1];
    text(f, "PILMO DRASK", 28);
    rectangle(f, 103, 78, 216, 122, border);
    // Inset by 2 on each side, which leaves the first rectangle showing as a 2-pixel border.
    rectangle(f, 105, 80, 214, 120, box);
    text(f, "PLAY", 91);
    text(f, "CLICK OR ANY KEY", 150);
    return f;
}
