// The title's letter map read from the rasterised drawing's colour codes.
#include "title_map.h"

#include <stdexcept>
#include <string>

TitleMap read_title_map(const RgbImage& drawing) {
    if (drawing.width != TitleMap::width || drawing.height != TitleMap::height)
        throw std::runtime_error("the title drawing is 320x200");
    TitleMap map;
    const size_t n = size_t(TitleMap::width) * TitleMap::height;
    map.letter.assign(n, 0);
    map.shine.assign(n, 0);
    map.sparkle.assign(n, 0);
    std::vector<uint8_t> shine_only(n, 0);
    for (int y = 0; y < drawing.height; ++y) {
        for (int x = 0; x < drawing.width; ++x) {
            const uint8_t* p = drawing.pixel(x, y);
            const size_t i = size_t(y) * TitleMap::width + x;
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                map.shine[i] = 1;
            } else if (p[0] == 0 && p[1] == 255 && p[2] == 0) {
                // The letter number stays 0 under a sparkle, so is_letter sees ground there.
                map.sparkle[i] = 1;
            } else if (p[1] == 0 && p[2] == 0 && p[0] % 16 == 0 && p[0] / 16 <= 10) {
                // The red level carries the number: 48 is letter 3 and 160 is letter 10, while 176
                // or 50 is rejected.
                map.letter[i] = uint8_t(p[0] / 16);
            } else {
                throw std::runtime_error("title drawing: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                         ") is no code colour");
            }
        }
    }
    // A shine mark belongs to the letter it lies on: take the letter from its neighbours.
    for (int pass = 0; pass < 8; ++pass) {
        // Filling in place lets a number run right or down through a whole mark in one pass, but
        // only one pixel left or up. Shine pixels still unreached after the last pass keep letter
        // 0.
        for (int y = 0; y < TitleMap::height; ++y) {
            for (int x = 0; x < TitleMap::width; ++x) {
                const size_t i = size_t(y) * TitleMap::width + x;
                if (!map.shine[i] || map.letter[i]) continue;
                // Left, right, above, below: the first neighbour with a letter wins where a mark
                // touches two.
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (map.is_letter(nx, ny)) {
                        map.letter[i] = map.letter[size_t(ny) * TitleMap::width + nx];
                        break;
                    }
                }
            }
        }
    }
    return map;
}
