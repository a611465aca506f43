// The start button drawn in the typer's font and the wireframe scene's
// colours, with the version and the licences below it in the BIOS's font.
#include "start_picture.h"

#include <cstring>

#include "app/viewer/lettering.h"

#ifndef PROJECT_VERSION
#define PROJECT_VERSION "unknown"
#endif

namespace {
constexpr int width = 320;
constexpr int height = 200;
constexpr uint8_t ground = 0, box = 1, border = 2, small_print = 3;
// The wireframe scene's ground and the font's body and edge shades, 6 bits each.
constexpr uint8_t colours[][4] = {{ground, 20, 20, 36},      {box, 0, 0, 0},    {border, 63, 63, 63},
                                  {small_print, 36, 36, 44}, {253, 53, 53, 53}, {254, 40, 40, 47},
                                  {255, 29, 29, 41}};

void text(VideoFrame& f, const char* line, int top) {
    draw_lettering(line, (width - lettering_width(line)) / 2, top,
                   [&f](int x, int y, uint8_t index) { f.pixels[y * width + x] = index; });
}

// A line in the BIOS's 8x8 cells, one pixel each: small print.
void small_text(VideoFrame& f, const char* line, int top) {
    int left = (width - teletype_cell_width * static_cast<int>(std::strlen(line))) / 2;
    draw_teletype(line, left, top, 1, [&f](int x, int y) { f.pixels[y * width + x] = small_print; });
}

// Right and bottom are included: 103 to 216 is 114 pixels wide.
void rectangle(VideoFrame& f, int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) f.pixels[y * width + x] = colour;
}
}  // namespace

VideoFrame start_picture(bool for_touch) {
    VideoFrame f;
    f.kind = VideoFrame::Kind::chained;
    f.width = width;
    f.height = height;
    f.pixels.assign(width * height, ground);
    for (const auto& c : colours)
        for (int k = 0; k < 3; ++k) f.dac[c[0] * 3 + k] = c[k + 1];
    text(f, "PILMO DRASK", 28);
    rectangle(f, 103, 78, 216, 122, border);
    rectangle(f, 105, 80, 214, 120, box);
    text(f, "PLAY", 91);
    text(f, for_touch ? "TAP OR ANY KEY" : "CLICK OR ANY KEY", 150);
    // Above the title: the page keeps its corners below the picture for buttons of its own.
    small_text(f, "VERSION " PROJECT_VERSION " - MIT AND CC-BY-4.0", 8);
    return f;
}
