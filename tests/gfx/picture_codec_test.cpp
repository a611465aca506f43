// The picture codec: runs and literals, the end of the pixels, the palette.
#include <gtest/gtest.h>

#include <array>

#include "gfx_fixture.h"
#include "intro/data/end_picture.h"
#include "intro/data/title_picture.h"
#include "intro/gfx/picture_codec.h"

namespace {
// An encoded picture, built code by code.
struct Codes {
    std::vector<uint8_t> bytes;
    // Counts decoded pixels, not encoded bytes, so that runs_to knows how far the picture has
    // come. Palette bytes are left out.
    uint32_t pixels = 0;

    // The byte goes in unchecked: from C0h up it would be read as a run code and take the next
    // byte as its value.
    Codes& literal(uint8_t b) {
        bytes.push_back(b);
        ++pixels;
        return *this;
    }
    // n has to fit in the low six bits, 0 to 63. With 64 the code would still be C0h, a run of
    // none, while pixels grew by 64.
    Codes& run(uint8_t n, uint8_t value) {
        bytes.push_back(static_cast<uint8_t>(0xC0 | n));
        bytes.push_back(value);
        pixels += n;
        return *this;
    }
    // Runs of at most 63 up to pixel count `end`.
    Codes& runs_to(uint32_t end, uint8_t value) {
        while (pixels < end) run(static_cast<uint8_t>(std::min<uint32_t>(63, end - pixels)), value);
        return *this;
    }
    Codes& palette(const std::array<uint8_t, palette_bytes>& p) {
        bytes.insert(bytes.end(), p.begin(), p.end());
        return *this;
    }
};

// Multiplying by 7 varies the low two bits as well, so a missing shift shows: bytes 0, 1 and 2 are
// 3, 10 and 17, expected back as 0, 2 and 4. A palette read one byte early or late fails too.
std::array<uint8_t, palette_bytes> test_palette() {
    std::array<uint8_t, palette_bytes> p{};
    for (int i = 0; i < palette_bytes; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

class PictureCodecTest : public GfxTest {
protected:
    // No length is passed, so the codes must fill the frame and the palette must be complete, or
    // decoding would read past the vector.
    void decode(const Codes& c) { decode_picture(c.bytes.data(), frame); }

    void expect_palette(const std::array<uint8_t, palette_bytes>& p) {
        for (int i = 0; i < palette_bytes; ++i) ASSERT_EQ(palette_buffer.bytes[i], p[i] >> 2) << "byte " << i;
    }
};

TEST_F(PictureCodecTest, LiteralsAndRunsComeOutInFrameOrder) {
    Codes c;
    c.literal(0x00).literal(0x7F).literal(0x80).literal(0xBF);  // bits 7 and 6 not both set: pixels
    c.run(3, 0x05);
    c.run(1, 0xC7);  // a value of C0h or above needs a run
    c.run(0, 0x99);  // reads its value, stores nothing
    c.literal(0x42);
    c.run(63, 0x11);
    // 72 pixels are set by now. The fill adds 1014 runs of 63 and one of 46 to reach 64000
    // exactly, so the marker is due before the palette.
    c.runs_to(frame_bytes, 0x22).literal(0x0C).palette(test_palette());
    decode(c);
    // 0x42 directly after 0xC7 shows that the run of none took up no pixel.
    const uint8_t expected[] = {0x00, 0x7F, 0x80, 0xBF, 0x05, 0x05, 0x05, 0xC7, 0x42};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(frame.get(static_cast<uint16_t>(i)), expected[i]) << "pixel " << i;
    for (int i = 9; i < 9 + 63; ++i) ASSERT_EQ(frame.get(static_cast<uint16_t>(i)), 0x11) << "pixel " << i;
    EXPECT_EQ(frame.get(9 + 63), 0x22);
    EXPECT_EQ(frame.get(frame_bytes - 1), 0x22);
    expect_palette(test_palette());
}

// The last run ends exactly at 64000: the marker code is still read, and the
// palette starts after it. The marker itself is not stored.
TEST_F(PictureCodecTest, MarkerAfterARunEndingAt64000IsReadNotStored) {
    Codes c;
    c.runs_to(frame_bytes, 0x33);
    // A run is two bytes, so its code is the last but one. Here 1015 runs of 63 make 63945 and the
    // last run has 55, code F7h.
    ASSERT_EQ(c.bytes[c.bytes.size() - 2] & 0xC0, 0xC0) << "the last code is a run";
    c.literal(0x0C).palette(test_palette());
    decode(c);
    EXPECT_EQ(frame.get(frame_bytes - 1), 0x33);
    EXPECT_TRUE(tail_untouched());
    expect_palette(test_palette());
}

TEST_F(PictureCodecTest, RunAcrossTheEndIsCutAtTheFrame) {
    Codes c;
    // No marker is added, because a run that passes the end finishes the pixels by itself. A
    // decoder that read one here would take the first palette byte for it and fail the palette
    // check.
    c.runs_to(63990, 0x44).run(63, 0x55);  // 10 pixels inside, 53 past the end: decoding stops
    c.palette(test_palette());
    decode(c);
    EXPECT_EQ(frame.get(63989), 0x44);
    for (uint16_t i = 63990; i < frame_bytes; ++i) ASSERT_EQ(frame.get(i), 0x55);
    EXPECT_TRUE(tail_untouched());
    expect_palette(test_palette());
}

TEST_F(PictureCodecTest, PaletteBytesLoseTheirLowTwoBits) {
    struct Shift {
        uint8_t picture, dac;
    };
    // Pairs on either side of a multiple of four show that the shift rounds down: 0x03 gives 0 and
    // 0x04 gives 1, 0xFB gives 62 and 0xFC gives 63.
    const Shift shifts[] = {{0x00, 0}, {0x03, 0}, {0x04, 1}, {0x80, 32}, {0xFB, 62}, {0xFC, 63}, {0xFF, 63}};
    std::array<uint8_t, palette_bytes> p{};
    // 7 and 3 share no factor, so each of the seven values comes up as red, green and blue.
    for (int i = 0; i < palette_bytes; ++i) p[i] = shifts[i % 7].picture;
    Codes c;
    c.runs_to(frame_bytes, 0).literal(0x0C).palette(p);
    decode(c);
    for (int i = 0; i < palette_bytes; ++i) ASSERT_EQ(palette_buffer.bytes[i], shifts[i % 7].dac) << "byte " << i;
}

TEST_F(PictureCodecTest, DecodingSendsNothingToTheDac) {
    std::vector<uint8_t> before(pc.machine.vga.dac(), pc.machine.vga.dac() + palette_bytes);
    Codes c;
    c.runs_to(frame_bytes, 1).literal(0x0C).palette(test_palette());
    decode(c);
    EXPECT_EQ(std::vector<uint8_t>(pc.machine.vga.dac(), pc.machine.vga.dac() + palette_bytes), before);
}

TEST_F(PictureCodecTest, LoadPaletteWritesAllEntriesShifted) {
    std::array<uint8_t, palette_bytes> p = test_palette();
    load_palette(p.data());
    for (int i = 0; i < palette_bytes; ++i) ASSERT_EQ(pc.machine.vga.dac()[i], p[i] >> 2) << "byte " << i;
}

// The stored pictures decode whole, with the colours the later scenes use.
TEST_F(PictureCodecTest, StoredPicturesCarryTheColoursTheScenesRelyOn) {
    struct Entry {
        int index;
        uint8_t r, g, b;
    };
    // Reads palette_buffer, so it speaks for the picture decoded last. Entry 252, for example,
    // starts at byte 756.
    auto expect_entries = [](std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            const uint8_t* rgb = palette_buffer.bytes + 3 * e.index;
            EXPECT_EQ(rgb[0], e.r) << "entry " << e.index;
            EXPECT_EQ(rgb[1], e.g) << "entry " << e.index;
            EXPECT_EQ(rgb[2], e.b) << "entry " << e.index;
        }
    };
    decode_picture(title_picture, frame);
    EXPECT_TRUE(tail_untouched());
    expect_entries({{0, 0, 0, 0},
                    {1, 63, 63, 63},
                    {15, 63, 63, 63},
                    {252, 20, 20, 36},
                    {253, 53, 53, 53},
                    {254, 40, 40, 47},
                    {255, 29, 29, 41}});

    // This replaces both the frame and palette_buffer, so the title's checks have to come first.
    decode_picture(end_picture, frame);
    EXPECT_TRUE(tail_untouched());
    expect_entries({{0, 63, 63, 63}, {1, 0, 0, 0}, {2, 28, 28, 48}, {3, 44, 44, 44}});
    std::vector<uint8_t> pixels = frame_bytes_now();
    // With the four entries checked above, this covers every colour the end picture uses.
    for (int i = 0; i < frame_bytes; ++i) ASSERT_LE(pixels[i], 3) << "pixel " << i;
}
}  // namespace
