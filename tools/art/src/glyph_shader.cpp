// Glyphs shaded into font records: body, rounded corners, lower-right edges.
#include "glyph_shader.h"

#include "distance_field.h"

namespace {

constexpr int sub = 8;                   // subsamples per pixel along each axis
constexpr int margin = 3;                // ground pixels around the glyph so the morphology sees its outside
constexpr float convex_radius = 1.3f;    // keeps diagonal strokes, about 3.5 pixels across, whole
constexpr float concave_radius = 0.45f;  // small: the 1-pixel notches of M, N and W must stay open

constexpr int grid_w = (glyph_columns + 2 * margin) * sub;
constexpr int grid_h = (glyph_rows + 2 * margin) * sub;

uint8_t shade_for(float coverage) {
    if (coverage >= 0.75f) return glyph_body;
    if (coverage >= 0.40f) return glyph_edge_inner;
    if (coverage >= 0.10f) return glyph_edge_outer;
    return glyph_transparent;
}

}  // namespace

std::array<uint8_t, glyph_record_bytes> shade_glyph(const GlyphMask& glyph) {
    std::vector<uint8_t> grid(size_t(grid_w) * grid_h, 0);
    for (int y = 0; y < glyph_rows; ++y)
        for (int x = 0; x < glyph_columns; ++x)
            if (glyph.stroke[y][x])
                for (int sy = 0; sy < sub; ++sy)
                    for (int sx = 0; sx < sub; ++sx)
                        grid[size_t((y + margin) * sub + sy) * grid_w + (x + margin) * sub + sx] = 1;

    // Opening rounds the outer corners, closing the inner ones.
    grid = dilate(erode(grid, grid_w, grid_h, convex_radius * sub), grid_w, grid_h, convex_radius * sub);
    grid = erode(dilate(grid, grid_w, grid_h, concave_radius * sub), grid_w, grid_h, concave_radius * sub);

    std::array<uint8_t, glyph_record_bytes> record{};
    record.fill(glyph_transparent);
    for (int y = 0; y < glyph_rows; ++y) {
        for (int x = 0; x < glyph_columns; ++x) {
            int count = 0;
            for (int sy = 0; sy < sub; ++sy)
                for (int sx = 0; sx < sub; ++sx)
                    count += grid[size_t((y + margin) * sub + sy) * grid_w + (x + margin) * sub + sx];
            record[size_t(y) * glyph_record_columns + x] = shade_for(float(count) / (sub * sub));
        }
    }
    // Light falls from the top left: the lower and right edges of every stroke step one shade down.
    const auto ground = [&](int x, int y) {
        return x >= glyph_columns || y >= glyph_rows ||
               record[size_t(y) * glyph_record_columns + x] == glyph_transparent;
    };
    std::array<uint8_t, glyph_record_bytes> lit = record;
    for (int y = 0; y < glyph_rows; ++y) {
        for (int x = 0; x < glyph_columns; ++x) {
            uint8_t& v = lit[size_t(y) * glyph_record_columns + x];
            if (v == glyph_transparent || !(ground(x + 1, y) || ground(x, y + 1))) continue;
            v = v == glyph_body ? glyph_edge_inner : glyph_edge_outer;
        }
    }
    record = lit;
    record[glyph_record_bytes - 1] = 0x20;
    return record;
}

std::vector<uint8_t> build_font(const std::vector<GlyphMask>& glyphs) {
    std::vector<uint8_t> out;
    for (const GlyphMask& g : glyphs) {
        const auto record = shade_glyph(g);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}
