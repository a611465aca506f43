// screenshot_match: a shot passes when its own window holds a match and no
// other shot's window does. Made-up recordings of one colour per second.
#include <gtest/gtest.h>

#include "program_run.h"
#include "rgb_image.h"
#include "synthetic_frames.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

class ScreenshotMatch : public ::testing::Test {
protected:
    void SetUp() override {
        // A second of black text mode, then red, green and blue for a second
        // each: the intro starts with the red, at 1 s.
        std::vector<SyntheticFrame> frames = {text_frame()};
        const uint8_t colours[3][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}};
        for (int scene = 0; scene < 3; ++scene) {
            for (int k = 0; k < 70; ++k) {
                SyntheticFrame frame = solid_frame(1 + scene + k / 70.0, colours[scene][0], colours[scene][1],
                                                   colours[scene][2]);
                frame.repeat = k > 0;
                frames.push_back(frame);
            }
        }
        write_file(folder / "frames.raw", frames_raw(frames));
        write_solid_ppm(folder / "red.ppm", 640, 400, 255, 0, 0);
        write_solid_ppm(folder / "green.ppm", 640, 400, 0, 255, 0);
        write_solid_ppm(folder / "blue.ppm", 640, 400, 0, 0, 255);
        write_solid_ppm(folder / "dull_red.ppm", 320, 200, 240, 10, 10);  // 20.6 from red
    }
    ProgramRun match(const std::vector<std::string>& shots, std::vector<std::string> arguments = {}) {
        arguments.push_back((folder / "frames.raw").string());
        for (const std::string& shot : shots) {
            size_t file = shot.rfind(':') + 1;
            arguments.push_back(shot.substr(0, file) + (folder / shot.substr(file)).string());
        }
        return run_program(SCREENSHOT_MATCH, arguments);
    }

    // Must stay above folder: members are initialised in the order of their declaration, and
    // folder takes its path from this one.
    TempFolder temp{"e2e-tools"};
    const fs::path folder = temp.path();
};

TEST_F(ScreenshotMatch, PassesWhenEachShotShowsItsOwnScene) {
    // The windows are 0.2 to 0.8, 1.2 to 1.8 and 2.2 to 2.8 s, each well inside one colour. Two
    // pure colours lie 255 * sqrt(2) = 360.6 apart, far beyond the limit.
    ProgramRun run = match({"red:0.5:0.3:red.ppm", "green:1.5:0.3:green.ppm", "blue:2.5:0.3:blue.ppm"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("all shots match"), std::string::npos) << run.output;
}

TEST_F(ScreenshotMatch, ToleratesSmallColourDifferencesAndOtherSizes) {
    ProgramRun run = match({"red:0.5:0.3:dull_red.ppm", "green:1.5:0.3:green.ppm"});
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ScreenshotMatch, TakesItsLimitFromTheCommandLine) {
    EXPECT_EQ(match({"red:0.5:0.3:dull_red.ppm"}, {"--limit", "25"}).status, 0);
    EXPECT_EQ(match({"red:0.5:0.3:dull_red.ppm"}, {"--limit", "15"}).status, 1);
    // A limit of 0 counts as a bad argument, hence status 2 and not a failed match, even though
    // the picture is pure red.
    EXPECT_EQ(match({"red:0.5:0.3:red.ppm"}, {"--limit", "0"}).status, 2);
}

TEST_F(ScreenshotMatch, CountsFromTheRecordingsStartWhenAbsolute) {
    // The window is 1.2 to 1.8 s. From the recording's start that is red; from the intro's start,
    // one second later, it is green.
    EXPECT_EQ(match({"red:1.5:0.3:red.ppm"}, {"--absolute"}).status, 0);
    EXPECT_EQ(match({"red:1.5:0.3:red.ppm"}).status, 1);
}

TEST_F(ScreenshotMatch, FailsWhenAShotShowsAnotherScene) {
    // The red picture, taken when the green should show.
    ProgramRun run = match({"red:0.5:0.3:red.ppm", "green:1.5:0.3:red.ppm", "blue:2.5:0.3:blue.ppm"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("FAIL: nothing within"), std::string::npos) << run.output;
    // The second shot fails twice: its own window holds only green, and the red shot's window
    // holds its picture.
    EXPECT_NE(run.output.find("FAIL: it looks like red"), std::string::npos) << run.output;
}

TEST_F(ScreenshotMatch, FindsTheMatchAnywhereInsideTheWindow) {
    // Green starts 1 s after the intro: a window reaching past it finds it.
    EXPECT_EQ(match({"late:0.7:0.4:green.ppm"}).status, 0);
    // This window ends at 0.9 s, before the green begins; the one above runs from 0.3 to 1.1 s and
    // reaches it.
    EXPECT_EQ(match({"early:0.7:0.2:green.ppm"}).status, 1);
}

TEST_F(ScreenshotMatch, FailsWhenTwoWindowsLookAlike) {
    // Both windows lie in the green second: the shots cannot tell them apart.
    ProgramRun run = match({"first:1.2:0.1:green.ppm", "second:1.7:0.1:green.ppm"});
    // Each shot matches in its own window, so the failure comes only from the check against the
    // other's.
    EXPECT_EQ(run.status, 1) << run.output;
}

TEST_F(ScreenshotMatch, RefusesBadArgumentsAndMissingFiles) {
    EXPECT_EQ(run_program(SCREENSHOT_MATCH, {}).status, 2);
    EXPECT_EQ(match({"red:half:0.3:red.ppm"}).status, 2);
    EXPECT_EQ(match({"red:0.5:0.3:missing.ppm"}).status, 2);
    // The program reads the shots before the recording, so the picture named here has to exist for
    // the missing recording to be what stops it.
    EXPECT_EQ(run_program(SCREENSHOT_MATCH,
                          {(folder / "missing.raw").string(), "red:0.5:0.3:" + (folder / "red.ppm").string()})
                  .status,
              2);
}

TEST(Thumbnail, DistanceRunsFromZeroToBlackAgainstWhite) {
    // At 64 x 40 each cell of the 40 x 25 grid receives a pixel. An empty cell would stay 0 in
    // both thumbnails and pull the mean below sqrt(3 * 255 * 255) = 441.67.
    std::vector<uint8_t> black(64 * 40 * 3, 0), white(64 * 40 * 3, 255);
    Thumbnail dark = make_thumbnail(black.data(), 64, 40);
    Thumbnail light = make_thumbnail(white.data(), 64, 40);
    EXPECT_DOUBLE_EQ(thumbnail_distance(dark, dark), 0);
    EXPECT_NEAR(thumbnail_distance(dark, light), 441.67, 0.01);
}

TEST(Thumbnail, IsTheSameForAPictureAndItsDoubledCopy) {
    std::vector<uint8_t> small(320 * 200 * 3), doubled(640 * 400 * 3);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            for (int c = 0; c < 3; ++c) {
                // Halving the coordinates gives each 2 x 2 block one value, which wraps at 256.
                // The small picture's pixel is written four times with that same value.
                uint8_t value = static_cast<uint8_t>((x / 2) * 7 + (y / 2) * 3 + c * 50);
                doubled[(size_t(y) * 640 + x) * 3 + c] = value;
                small[(size_t(y / 2) * 320 + x / 2) * 3 + c] = value;
            }
    EXPECT_NEAR(thumbnail_distance(make_thumbnail(small.data(), 320, 200),
                                   make_thumbnail(doubled.data(), 640, 400)),
                0, 1e-3);
}
}  // namespace
