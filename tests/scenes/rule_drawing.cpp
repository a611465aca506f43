// Pictures worked out from the scenes' rules alone, to compare runs with.
#include "rule_drawing.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "intro/data/title_picture.h"
#include "tests/support/pictures/stored_picture_decoder.h"

bool draw_rule_line(Picture& p, int x0, int y0, int x1, int y1, uint8_t colour, bool clip) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const bool x_major = dx >= dy;  // equal distances count as x-major
    const int count = (x_major ? dx : dy) + 1;
    int e = x_major ? 2 * dy - dx : 2 * dx - dy;
    const int straight_increment = x_major ? 2 * dy : 2 * dx;
    const int diagonal_increment = x_major ? 2 * (dy - dx) : 2 * (dx - dy);
    const int sx = x0 > x1 ? -1 : 1, sy = y0 > y1 ? -1 : 1;
    int x = x0, y = y0;
    bool on_frame = true;
    for (int i = 0; i < count; ++i) {
        if (x <= 319) {
            if (x >= 0 && y >= 0 && y <= 199) p.at(x, y) = colour;
            else if (!clip) on_frame = false;
        }
        if (e < 0) {
            e += straight_increment;
            if (x_major) x += sx;
            else y += sy;
        } else {
            e += diagonal_increment;
            x += sx;
            y += sy;
        }
    }
    return on_frame;
}

int rule_sine(int i) {
    static const std::array<int, 1024> table = [] {
        std::array<int, 1024> t{};
        for (int a = 0; a < 1024; ++a)
            t[static_cast<size_t>(a)] = static_cast<int>(std::floor(127.0 * std::sin(2.0 * M_PI * a / 1024.0)));
        t[512] = -1;
        return t;
    }();
    return table[static_cast<size_t>(i % 1024)];
}

namespace {
int times_sine(int v, int sine) { return (static_cast<int8_t>(v & 0xFF) * sine) >> 7; }
}  // namespace

Point3 rule_turn(Point3 v, int angle_a, int angle_b, int angle_c) {
    int s = rule_sine(angle_c), c = rule_sine(angle_c + 256);
    const int y1 = times_sine(v.y, c) - times_sine(v.z, s);
    const int z1 = times_sine(v.y, s) + times_sine(v.z, c);
    s = rule_sine(angle_a), c = rule_sine(angle_a + 256);
    const int x2 = times_sine(v.x, c) + times_sine(z1, s);
    const int z2 = times_sine(z1, c) - times_sine(v.x, s);
    s = rule_sine(angle_b), c = rule_sine(angle_b + 256);
    const int x3 = times_sine(x2, c) - times_sine(y1, s);
    const int y3 = times_sine(x2, s) + times_sine(y1, c);
    return {x3, y3, z2};
}

int rule_project(int v, int z, int d) { return v * (d - z) / (d - 1); }

namespace {
using Wave = std::array<uint8_t, 256>;

Wave wave(double (*f)(double)) {
    Wave w{};
    for (int i = 0; i < 256; ++i)
        w[static_cast<size_t>(i)] =
            static_cast<uint8_t>(126 + std::lround(std::floor(128.0 * f(2.0 * M_PI * i / 255.0) + 0.5)));
    return w;
}
}  // namespace

uint8_t rule_wave_sine(int i) {
    static const Wave table = wave(std::sin);
    return table[static_cast<size_t>(i & 0xFF)];
}

uint8_t rule_wave_cosine(int i) {
    static const Wave table = wave(std::cos);
    return table[static_cast<size_t>(i & 0xFF)];
}

const std::array<uint8_t, 768>& title_dac() {
    static const std::array<uint8_t, 768> dac = [] {
        const DecodedPicture picture = decode_stored_picture(title_picture, title_picture_size);
        std::array<uint8_t, 768> d{};
        for (size_t i = 0; i < d.size() && i < picture.palette.size(); ++i)
            d[i] = static_cast<uint8_t>(picture.palette[i] >> 2);
        return d;
    }();
    return dac;
}

std::string picture_differences(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& shown,
                                int width) {
    if (expected == shown) return "";
    if (expected.size() != shown.size())
        return "size " + std::to_string(shown.size()) + ", not " + std::to_string(expected.size());
    std::ostringstream out;
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != shown[i] && ++wrong <= 4)
            out << "(" << i % width << ", " << i / width << ") is " << int{shown[i]} << ", not " << int{expected[i]}
                << "; ";
    if (wrong) out << wrong << " pixels differ";
    return out.str();
}

std::string dac_differences(const std::array<uint8_t, 768>& expected, const std::array<uint8_t, 768>& shown) {
    if (expected == shown) return "";
    std::ostringstream out;
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != shown[i] && ++wrong <= 4)
            out << "entry " << i / 3 << " component " << i % 3 << " is " << int{shown[i]} << ", not "
                << int{expected[i]} << "; ";
    if (wrong) out << wrong << " components differ";
    return out.str();
}
