// The title painted: ground, halo, squares, and the letters with depth and glints.
#include "title_painter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "colour_ramp.h"
#include "distance_field.h"
#include "palette_builder.h"
#include "reserved_colours.h"
#include "tools/support/xorshift.h"

namespace {

constexpr int W = TitleMap::width;
constexpr int H = TitleMap::height;
constexpr int depth = 6;  // how far the letters stand out, down and to the right
constexpr float outline_width = 2.0f;
constexpr float halo_width = 8.0f;
constexpr int letters_per_line = 5;
// An upper limit: fewer squares appear when the attempts run out first.
constexpr int square_count = 70;

const DacColour white = {63, 63, 63};
const DacColour black = {0, 0, 0};

// Ground: dark violet, a little lighter towards the bottom.
const std::vector<DacColour> ground_stops = {{3, 1, 9}, {9, 3, 19}, {14, 5, 26}, {10, 3, 20}};
// The glow the lettering stands on.
const std::vector<DacColour> halo_stops = {{16, 6, 30}, {22, 9, 38}, {18, 7, 34}};
// Letter paint, top to bottom of each line: pale yellow, orange, red, magenta.
const std::vector<DacColour> fill_stops = {{63, 62, 36}, {63, 50, 8}, {62, 28, 4}, {54, 8, 18}, {44, 6, 40}};
// The depth below and right of the letters, a deep blue-violet.
const std::vector<DacColour> depth_stops = {{12, 10, 40}, {6, 5, 28}};

const std::array<DacColour, 6> square_hues = {DacColour{8, 50, 60},  DacColour{60, 14, 50}, DacColour{62, 56, 10},
                                              DacColour{16, 56, 20}, DacColour{63, 34, 6},  DacColour{22, 32, 63}};

// Does no range check, so coordinates that may leave the frame must pass inside() first.
size_t at(int x, int y) { return size_t(y) * W + x; }
bool inside(int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; }

struct LineBox {
    int top = H;
    int bottom = -1;
    double t(int y) const { return bottom > top ? double(y - top) / double(bottom - top) : 0.0; }
};

int line_of(int letter) { return (letter - 1) / letters_per_line; }

std::vector<uint8_t> grow(const std::vector<uint8_t>& mask, float radius) { return dilate(mask, W, H, radius); }

struct Layers {
    std::vector<uint8_t> letters;    // 1 where any letter is
    std::vector<uint8_t> extrusion;  // depth step 1..depth, 0 elsewhere
    std::vector<uint8_t> solid;      // letters and their depth
    std::vector<uint8_t> outline;
    std::vector<uint8_t> halo;
    std::vector<uint8_t> halo_rim;  // the halo's outermost pixels, a shade lighter
    std::array<LineBox, 2> lines;
};

// The steps build on each other: depth needs the finished letter mask, and outline and halo grow
// from letters and depth together, so they also follow the extruded side.
Layers build_layers(const TitleMap& map) {
    Layers l;
    const size_t n = size_t(W) * H;
    l.letters.assign(n, 0);
    l.extrusion.assign(n, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (map.is_letter(x, y)) {
                l.letters[at(x, y)] = 1;
                LineBox& box = l.lines[size_t(line_of(map.letter[at(x, y)]))];
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // A letter pixel never takes depth, so a letter hides the depth of its neighbour.
            if (l.letters[at(x, y)]) continue;
            // Looks up and left along the diagonal, nearest first, so 1 marks the pixels right
            // beside a letter. A lone letter pixel at (10, 10) gives step 1 at (11, 11), step 6 at
            // (16, 16) and nothing at (17, 17).
            for (int k = 1; k <= depth; ++k)
                if (inside(x - k, y - k) && l.letters[at(x - k, y - k)]) {
                    l.extrusion[at(x, y)] = uint8_t(k);
                    break;
                }
        }
    l.solid.assign(n, 0);
    for (size_t i = 0; i < n; ++i) l.solid[i] = l.letters[i] || l.extrusion[i];
    const std::vector<uint8_t> outer = grow(l.solid, outline_width);
    const std::vector<uint8_t> glow = grow(l.solid, halo_width);
    const std::vector<uint8_t> glow_core = grow(l.solid, halo_width - 1.0f);
    l.outline.assign(n, 0);
    l.halo.assign(n, 0);
    l.halo_rim.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        l.outline[i] = outer[i] && !l.solid[i];
        l.halo[i] = glow[i] && !outer[i];
        // One pixel less of growth leaves just the outer ring of the glow.
        l.halo_rim[i] = glow[i] && !glow_core[i];
    }
    return l;
}

void paint_ground(IndexedImage& image, PaletteBuilder& pal, const Layers& l) {
    for (int y = 0; y < H; ++y) {
        const uint8_t ground = pal.entry(ramp_colour(ground_stops, double(y) / (H - 1), 16));
        const DacColour halo_colour = ramp_colour(halo_stops, double(y) / (H - 1), 12);
        const uint8_t halo = pal.entry(halo_colour);
        const uint8_t rim = pal.entry(mix(halo_colour, white, 0.25));
        // The rim is tested before the halo because its pixels belong to the halo as well.
        for (int x = 0; x < W; ++x) image.at(x, y) = l.halo_rim[at(x, y)] ? rim : l.halo[at(x, y)] ? halo : ground;
    }
}

// Small squares of colour scattered over the ground, clear of the lettering and of each other.
void paint_squares(IndexedImage& image, PaletteBuilder& pal, const Layers& l, uint32_t seed) {
    // The seed fixes the whole sequence of draws. A rejected attempt uses three draws and a placed
    // square four, so changing the test or the order of draws moves all later squares.
    Xorshift32 rng(seed);
    std::vector<uint8_t> taken = grow(l.solid, halo_width + 2.0f);
    int placed = 0;
    for (int attempt = 0; attempt < 4000 && placed < square_count; ++attempt) {
        const int size = rng.between(2, 5);
        // Keeps squares off the frame's edge: with size 5, x0 runs from 2 to 312 and the last
        // column is at most 316.
        const int x0 = rng.between(2, W - 3 - size);
        const int y0 = rng.between(2, H - 3 - size);
        bool clear = true;
        // Demands three free pixels on each side. Positions outside the frame count as free.
        for (int y = y0 - 3; y <= y0 + size + 2 && clear; ++y)
            for (int x = x0 - 3; x <= x0 + size + 2 && clear; ++x) clear = !inside(x, y) || !taken[at(x, y)];
        if (!clear) continue;
        const DacColour hue = square_hues[size_t(rng.between(0, int(square_hues.size()) - 1))];
        const uint8_t fill = pal.entry(hue);
        const uint8_t light = pal.entry(mix(hue, white, 0.55));
        const uint8_t dark = pal.entry(mix(hue, black, 0.45));
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x) {
                uint8_t c = fill;
                // Bevel by size: 2 is flat, 3 gets only the light top and left, 4 and 5 also a
                // dark bottom and right. Corners shared by both go to the light side.
                if (size >= 3 && (y == y0 || x == x0)) c = light;
                else if (size >= 4 && (y == y0 + size - 1 || x == x0 + size - 1)) c = dark;
                image.at(x, y) = c;
                taken[at(x, y)] = 1;
            }
        ++placed;
    }
}

// Positions outside the frame never match, so a letter cut by the frame is lit along its top or
// left there.
bool same_letter(const TitleMap& map, int x, int y, int letter) {
    return inside(x, y) && map.letter[at(x, y)] == letter;
}

void paint_letters(IndexedImage& image, PaletteBuilder& pal, const TitleMap& map, const Layers& l) {
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const size_t i = at(x, y);
            if (l.outline[i]) {
                image.at(x, y) = title_black;
            } else if (l.extrusion[i]) {
                // Depth takes the shade of the line it belongs to, by row.
                const LineBox& box = l.lines[y >= l.lines[1].top - depth ? 1 : 0];
                // The second line takes over `depth` rows above its top, so t can be slightly
                // below 0 there, and above 1 in the depth under a line.
                const DacColour c = ramp_colour(depth_stops, box.t(y), 8);
                image.at(x, y) = pal.entry(l.extrusion[i] == 1 ? mix(c, white, 0.3) : c);  // the lit lip
            } else if (l.letters[i]) {
                const int letter = map.letter[i];
                const LineBox& box = l.lines[size_t(line_of(letter))];
                // A later letter lying over this one is parted from it by a dark line.
                bool under = false;
                // The lower number gives up its border pixels: where letters 3 and 4 touch, the
                // black line lies in 3. This comes before the shine test, so a shine mark does not
                // break the line.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (inside(x + dx, y + dy) && map.letter[at(x + dx, y + dy)] > letter) under = true;
                if (under) {
                    image.at(x, y) = title_black;
                    continue;
                }
                DacColour c = ramp_colour(fill_stops, box.t(y), 16);
                const double t = box.t(y);
                // With a line from row 20 to row 80, the stripe covers rows 45 to 47.
                if (t > 0.40 && t < 0.46) c = mix(c, white, 0.5);  // the shine stripe across every letter
                // Testing one and two pixels away makes the highlight on left and top edges two
                // pixels thick. It is mixed over the stripe, so both add up where they cross.
                const bool lit = !same_letter(map, x - 1, y, letter) || !same_letter(map, x - 2, y, letter) ||
                                 !same_letter(map, x, y - 1, letter) || !same_letter(map, x, y - 2, letter);
                if (lit) c = mix(c, white, 0.55);
                image.at(x, y) = map.shine[i] ? title_white : pal.entry(c);
            }
        }
    }
    // A separate pass after the letters, since sparkles may also lie on ground, outline or depth.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (map.sparkle[at(x, y)]) image.at(x, y) = title_white;
}

bool is_placed_entry(int i) { return is_reserved_title_entry(i); }

}  // namespace

TitleArt paint_title(const TitleMap& map, uint32_t seed) {
    PaletteBuilder pal(is_placed_entry);
    const Layers layers = build_layers(map);
    TitleArt art;
    art.image = IndexedImage(W, H, 0);
    paint_ground(art.image, pal, layers);
    paint_squares(art.image, pal, layers, seed);
    paint_letters(art.image, pal, map, layers);
    art.palette = pal.palette();
    // Must follow the copy from the builder, which would otherwise overwrite these entries.
    place_reserved_colours(art.palette);
    std::vector<bool> seen(256, false);
    // Counts indices in use, so two entries holding the same colour count as two.
    for (uint8_t v : art.image.pixels) seen[v] = true;
    art.colours = int(std::count(seen.begin(), seen.end(), true));
    return art;
}
