// The plasma's wave tables against the formula they were made from.
#include <gtest/gtest.h>

#include <cmath>

#include "intro/data/plasma_tables.h"

namespace {
// (126 + r) mod 256, r = 128 x wave(2 pi i / 255) to the nearest integer, halves up.
uint8_t wave_entry(double (*wave)(double), int i) {
    long r = std::lround(std::floor(128.0 * wave(2.0 * M_PI * i / 255.0) + 0.5));
    return static_cast<uint8_t>(((126 + r) % 256 + 256) % 256);
}

TEST(PlasmaTables, WavesFollowTheirFormulaOverAll256Entries) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(wave_sine[i], wave_entry(std::sin, i)) << "sine " << i;
        EXPECT_EQ(wave_cosine[i], wave_entry(std::cos, i)) << "cosine " << i;
    }
}

TEST(PlasmaTables, WavesRepeatAfter255EntriesAndTheTroughWrapsTo254) {
    EXPECT_EQ(wave_sine[255], wave_sine[0]);
    EXPECT_EQ(wave_cosine[255], wave_cosine[0]);
    const uint8_t sine_start[] = {126, 129, 132, 135, 139};
    const uint8_t cosine_start[] = {254, 254, 254, 254, 253};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wave_sine[i], sine_start[i]) << i;
        EXPECT_EQ(wave_cosine[i], cosine_start[i]) << i;
    }
    // Near the trough (i = 191.25) 126 - 128 = -2 is stored as 254.
    EXPECT_EQ(wave_sine[191], 254);
}

TEST(PlasmaTables, RowOffsetsAre80BytesApart) {
    for (int y = 0; y < 60; ++y) EXPECT_EQ(row_offsets.at[y], 80 * y) << y;
}
}  // namespace
