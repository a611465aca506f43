// The picture encoder: rows coded on their own, runs stopped at row ends, round trips.
#include <gtest/gtest.h>

#include <vector>

#include "picture_encoder.h"
#include "tests/support/pictures/stored_picture_decoder.h"

namespace {

struct RowCase {
    const char* name;
    std::vector<uint8_t> row_start;  // the rest of the row repeats the last value
    std::vector<uint8_t> codes;      // expected codes for row_start's distinct part
};

// Codes of a row beginning with `start` and filled out with its last value.
std::vector<uint8_t> first_row_codes(const std::vector<uint8_t>& start) {
    IndexedImage image(320, 200, 0);
    for (int x = 0; x < 320; ++x) image.at(x, 0) = start[std::min<size_t>(size_t(x), start.size() - 1)];
    const std::vector<uint8_t> all = encode_picture(image, DacPalette{});
    // Row 1 is all zeros: five runs of 63 and one of 5, twelve bytes.
    const size_t rows_after = 199 * 12 + 1 + 768;
    return std::vector<uint8_t>(all.begin(), all.end() - std::ptrdiff_t(rows_after));
}

TEST(PictureEncoder, CodesEachRowOnItsOwn) {
    const std::vector<RowCase> cases = {
        {"uniform row: five full runs and the rest", {7}, {0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xC5, 7}},
        {"lone low pixel is a literal", {1, 2}, {1, 0xFF, 2, 0xFF, 2, 0xFF, 2, 0xFF, 2, 0xFF, 2, 0xC4, 2}},
        {"lone pixel C0h or above needs a run",
         {0xC0, 0xBF},
         {0xC1, 0xC0, 0xFF, 0xBF, 0xFF, 0xBF, 0xFF, 0xBF, 0xFF, 0xBF, 0xFF, 0xBF, 0xC4, 0xBF}},
        {"pair of pixels is a run", {3, 3, 4}, {0xC2, 3, 0xFF, 4, 0xFF, 4, 0xFF, 4, 0xFF, 4, 0xFF, 4, 0xC3, 4}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_row_codes(c.row_start), c.codes);
    }
}

TEST(PictureEncoder, RunsStopAtTheRowEnd) {
    // One colour everywhere: a run that ignored row ends would be cheaper, and wrong.
    const std::vector<uint8_t> all = encode_picture(IndexedImage(320, 200, 9), DacPalette{});
    EXPECT_EQ(picture_code_bytes(all), 200u * 12u);
    EXPECT_EQ(decode_stored_picture(all.data(), all.size()).error, "");
}

TEST(PictureEncoder, RoundTripsAPictureAndItsPalette) {
    IndexedImage image(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) image.at(x, y) = uint8_t((x / 3 + y * 7) % 256);
    DacPalette palette{};
    for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i % 64), uint8_t(63 - i % 64), uint8_t(i / 4)};

    const std::vector<uint8_t> all = encode_picture(image, palette);
    const DecodedPicture d = decode_stored_picture(all.data(), all.size());
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.pixels, image.pixels);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(d.palette[size_t(i) * 3] >> 2, palette[size_t(i)].r);
        EXPECT_EQ(d.palette[size_t(i) * 3 + 1] >> 2, palette[size_t(i)].g);
        EXPECT_EQ(d.palette[size_t(i) * 3 + 2] >> 2, palette[size_t(i)].b);
    }
    EXPECT_EQ(d.palette[1], 0xFF);  // 63 is stored as full 8-bit white
}

TEST(PictureEncoder, RefusesOtherSizes) {
    EXPECT_THROW(encode_picture(IndexedImage(320, 199), DacPalette{}), std::invalid_argument);
}

}  // namespace
