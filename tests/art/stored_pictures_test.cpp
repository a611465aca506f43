// The stored pictures: their codes, palettes and colours, as the scenes use them.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <vector>

#include "end_picture.h"
#include "tests/support/pictures/stored_picture_decoder.h"
#include "title_picture.h"

namespace {

// Components are on a 6-bit scale, 0 to 63. The decoder's palette has 8-bit ones, so the test
// shifts those right by 2 before comparing: 255 gives 63.
struct DacEntry {
    int index;
    int r, g, b;
};

struct StoredPicture {
    const char* name;
    const uint8_t* data;
    size_t size;
    size_t code_budget;            // keeps the DOS program inside its 64 KB
    std::vector<DacEntry> fixed;   // entries the scenes rely on
    std::set<int> allowed_pixels;  // empty: any entry not kept for the scenes
};

// A static inside a function is built on first use, so the table is ready when the suite asks for
// it during static initialisation.
const std::vector<StoredPicture>& pictures() {
    static const std::vector<StoredPicture> all = {
        {"title_picture",
         title_picture,
         title_picture_size,
         20 * 1024,
         {{0, 0, 0, 0},
          {1, 63, 63, 63},
          {15, 63, 63, 63},
          {252, 20, 20, 36},
          {253, 53, 53, 53},
          {254, 40, 40, 47},
          {255, 29, 29, 41}},
         {}},
        {"end_picture",
         end_picture,
         end_picture_size,
         7 * 1024,
         {{0, 63, 63, 63}, {1, 0, 0, 0}, {2, 28, 28, 48}, {3, 44, 44, 44}},
         {0, 1, 2, 3}},
    };
    return all;
}

// The test framework finds this by argument-dependent lookup; without it a failing parameter would
// be printed as raw bytes.
void PrintTo(const StoredPicture& p, std::ostream* os) { *os << p.name; }

class StoredPictureTest : public ::testing::TestWithParam<StoredPicture> {};

TEST_P(StoredPictureTest, CodesGiveOneScreenThenMarkerAndPalette) {
    const StoredPicture& p = GetParam();
    const DecodedPicture d = decode_stored_picture(p.data, p.size);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.pixels.size(), 64000u);
    // After the codes come one marker byte and 256 palette entries of 3 bytes, with nothing left
    // over.
    EXPECT_EQ(d.code_bytes + 1 + 768, p.size);
    EXPECT_LE(d.code_bytes, p.code_budget);
}

TEST_P(StoredPictureTest, PaletteHoldsTheEntriesTheScenesUse) {
    const StoredPicture& p = GetParam();
    const DecodedPicture d = decode_stored_picture(p.data, p.size);
    ASSERT_EQ(d.error, "");
    for (const DacEntry& e : p.fixed) {
        SCOPED_TRACE("entry " + std::to_string(e.index));
        EXPECT_EQ(d.palette[e.index * 3 + 0] >> 2, e.r);
        EXPECT_EQ(d.palette[e.index * 3 + 1] >> 2, e.g);
        EXPECT_EQ(d.palette[e.index * 3 + 2] >> 2, e.b);
    }
}

TEST_P(StoredPictureTest, PixelsUseOnlyTheirOwnColours) {
    const StoredPicture& p = GetParam();
    const DecodedPicture d = decode_stored_picture(p.data, p.size);
    ASSERT_EQ(d.error, "");
    std::set<int> used(d.pixels.begin(), d.pixels.end());
    if (!p.allowed_pixels.empty()) {
        for (int v : used) EXPECT_TRUE(p.allowed_pixels.count(v)) << "pixel value " << v;
        // An explicit list settles the matter. The end picture may use entry 1, for instance, and
        // the reserved entries below concern only pictures without a list.
        return;
    }
    // The title's wipe colour and text colours change under it later; the picture keeps off them.
    for (int kept : {15, 252, 253, 254, 255}) EXPECT_FALSE(used.count(kept)) << "pixel value " << kept;
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredPictureTest, ::testing::ValuesIn(pictures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitlePicture, IsRichInColourButEveryUsedEntryIsSet) {
    const DecodedPicture d = decode_stored_picture(title_picture, title_picture_size);
    ASSERT_EQ(d.error, "");
    const std::set<int> used(d.pixels.begin(), d.pixels.end());
    EXPECT_GE(used.size(), 80u);
    EXPECT_LE(used.size(), 130u);
    // A used entry left black by mistake would show as a hole; only outlines use black.
    for (int v : used) {
        if (v == 0) continue;
        // The OR is zero only if all three components are zero.
        EXPECT_NE(d.palette[v * 3] | d.palette[v * 3 + 1] | d.palette[v * 3 + 2], 0) << "entry " << v;
    }
}

TEST(StoredPictureDecoder, RejectsMalformedPictures) {
    // One screen of colour 5: each row six runs (5 x 63 + 5).
    std::vector<uint8_t> good;
    // The low six bits of a run code are its length: FFh is 63 and C5h is 5. A row thus takes 12
    // bytes, which the offsets below rely on.
    for (int y = 0; y < 200; ++y) {
        for (int k = 0; k < 5; ++k) good.insert(good.end(), {0xFF, 5});
        good.insert(good.end(), {0xC5, 5});
    }
    good.push_back(0x0C);
    good.insert(good.end(), 768, 0);
    ASSERT_EQ(decode_stored_picture(good.data(), good.size()).error, "");

    std::vector<uint8_t> crossing = good;  // first row's last run one longer, second row's first one shorter
    // Byte 10 is row 0's last run code, now 6 long, and byte 12 is row 1's first, now 62. The
    // pixel total is unchanged, so only the crossing of the row end can give them away.
    crossing[10] = 0xC6;
    crossing[12] = 0xFE;
    EXPECT_NE(decode_stored_picture(crossing.data(), crossing.size()).error.find("row end"), std::string::npos);

    std::vector<uint8_t> no_marker = good;
    // The marker stands just before the 768 palette bytes, 769 from the end.
    no_marker[no_marker.size() - 769] = 0x0D;
    EXPECT_NE(decode_stored_picture(no_marker.data(), no_marker.size()).error.find("marker"), std::string::npos);

    std::vector<uint8_t> short_palette(good.begin(), good.end() - 1);
    EXPECT_NE(decode_stored_picture(short_palette.data(), short_palette.size()).error.find("palette"),
              std::string::npos);
}

}  // namespace
