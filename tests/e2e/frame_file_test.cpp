// Reading frames.raw and turning its frames into RGB.
#include "tools/video/frame_rgb.h"

#include <gtest/gtest.h>

#include <utility>

#include "synthetic_frames.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

class FrameFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& bytes) {
        write_file(folder / "frames.raw", bytes);
        return folder / "frames.raw";
    }
    TempFolder temp{"e2e-tools"};
    // folder is built from temp, so temp must stay declared above it: members are initialised in
    // the order of their declaration.
    const fs::path folder = temp.path();
};

TEST_F(FrameFileTest, ReadsEveryRecordAndFillsInRepeatedPictures) {
    SyntheticFrame text = text_frame(0.013);
    SyntheticFrame red = solid_frame(0.027, 63, 0, 0);
    SyntheticFrame again = red;
    again.repeat = true;
    again.seconds = 0.041;
    FrameFile file(write(frames_raw({text, red, again})));
    ASSERT_EQ(file.error(), "");

    RecordedFrame frame;
    ASSERT_TRUE(file.next(frame));
    EXPECT_EQ(frame.number, 0u);
    EXPECT_EQ(frame.kind, 0);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.pixels.size(), 640u * 400);
    ASSERT_TRUE(file.next(frame));
    EXPECT_EQ(frame.time_ns, 27'000'000u);
    EXPECT_FALSE(frame.repeat);
    ASSERT_TRUE(file.next(frame));
    EXPECT_EQ(frame.number, 2u);
    EXPECT_NEAR(frame.seconds(), 0.041, 1e-9);
    EXPECT_TRUE(frame.repeat);
    EXPECT_EQ(frame.width, 320);
    ASSERT_EQ(frame.pixels.size(), 320u * 200);
    EXPECT_EQ(frame.pixels[1234], 1) << "a repeat must keep the picture before";
    EXPECT_EQ(frame.dac[3], 63);
    EXPECT_FALSE(file.next(frame));
    EXPECT_EQ(file.error(), "");
}

TEST_F(FrameFileTest, RefusesAWrongHeader) {
    std::string bytes = frames_raw({});
    bytes[0] = 'X';
    EXPECT_NE(FrameFile(write(bytes)).error(), "");
    EXPECT_NE(FrameFile(folder / "missing.raw").error(), "");
}

TEST_F(FrameFileTest, StopsWithAnErrorOnARecordCutShort) {
    std::string bytes = frames_raw({solid_frame(0, 1, 2, 3), solid_frame(0.014, 1, 2, 3)});
    // A 320x200 picture has 64000 pixels, so losing the last 100 bytes damages the second record
    // alone and the first must still read.
    FrameFile file(write(bytes.substr(0, bytes.size() - 100)));
    RecordedFrame frame;
    EXPECT_TRUE(file.next(frame));
    EXPECT_FALSE(file.next(frame));
    EXPECT_NE(file.error(), "");
}

TEST_F(FrameFileTest, StopsWithAnErrorOnARepeatWithNothingBefore) {
    SyntheticFrame frame = solid_frame(0, 1, 2, 3);
    frame.repeat = true;
    FrameFile file(write(frames_raw({frame})));
    RecordedFrame read;
    EXPECT_FALSE(file.next(read));
    EXPECT_NE(file.error(), "");
}

TEST_F(FrameFileTest, StopsWithAnErrorOnASizeThatIsNoScanGrid) {
    SyntheticFrame frame;
    // 640 is no multiple of 300, so a row this wide cannot fill the scan by repeating whole
    // pixels.
    frame.width = 300;
    FrameFile file(write(frames_raw({frame})));
    RecordedFrame read;
    EXPECT_FALSE(file.next(read));
    EXPECT_NE(file.error(), "");
}

RecordedFrame recorded(uint16_t width, uint16_t height) {
    RecordedFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(size_t{width} * height);
    // Seven colours in turn make neighbours differ both ways: 320 leaves 5 when divided by 7, so
    // the pixel below has another entry too. The reds run from 0 to 60 and stay within six bits.
    for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(i % 7);
    for (int entry = 0; entry < 7; ++entry) frame.dac[entry * 3] = static_cast<uint8_t>(entry * 10);
    return frame;
}

// The red of scan pixel (x, y), and of the frame's own pixel (x, y) in eight bits.
int scan_red(const std::vector<uint8_t>& rgb, int x, int y) { return rgb[(size_t(y) * scan_width + x) * 3]; }
int own_red(const RecordedFrame& frame, int x, int y) {
    int six = frame.dac[frame.pixels[size_t(y) * frame.width + x] * 3];
    // The top two bits are copied into the low ones, so that six bits span all of eight: 63 gives
    // 252 + 3 = 255, and 32 gives 128 + 2 = 130.
    return six << 2 | six >> 4;
}

TEST(ScanRgb, DoublesMode13hBothWays) {
    RecordedFrame frame = recorded(320, 200);
    std::vector<uint8_t> rgb;
    to_scan_rgb(frame, rgb);
    ASSERT_EQ(rgb.size(), 640u * 400 * 3);
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {319, 199}, {160, 100}}) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(scan_red(rgb, 2 * x + dx, 2 * y + dy), own_red(frame, x, y)) << x << "," << y;
    }
    // These are pixels 965 and 966, entries 6 and 0. Were they alike, the comparisons above could
    // miss a picture shifted by one pixel.
    EXPECT_NE(own_red(frame, 5, 3), own_red(frame, 6, 3));
}

TEST(ScanRgb, DoublesTheUnchainedModeAcrossOnly) {
    RecordedFrame frame = recorded(320, 400);
    std::vector<uint8_t> rgb;
    to_scan_rgb(frame, rgb);
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {5, 4}, {319, 399}}) {
        EXPECT_EQ(scan_red(rgb, 2 * x, y), own_red(frame, x, y)) << x << "," << y;
        EXPECT_EQ(scan_red(rgb, 2 * x + 1, y), own_red(frame, x, y)) << x << "," << y;
    }
    // Entries 6 and 4: rows next to each other must differ, or a wrongly doubled row could pass
    // the loop.
    EXPECT_NE(own_red(frame, 5, 3), own_red(frame, 5, 4));
}

TEST(ScanRgb, WidensTheDacSoThatFullScaleIsWhite) {
    RecordedFrame frame = recorded(640, 400);
    frame.pixels.assign(frame.pixels.size(), 9);
    // Entry 9, which the whole picture uses, starts at 9 * 3 = 27; its red, green and blue try the
    // top, the middle and the bottom of the range.
    frame.dac[27] = 63;
    frame.dac[28] = 32;
    frame.dac[29] = 0;
    std::vector<uint8_t> rgb;
    to_scan_rgb(frame, rgb);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 130);
    EXPECT_EQ(rgb[2], 0);
    to_rgb(frame, rgb);
    ASSERT_EQ(rgb.size(), 640u * 400 * 3);
    EXPECT_EQ(rgb[1], 130);
}
}  // namespace
