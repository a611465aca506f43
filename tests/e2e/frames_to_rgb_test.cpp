// frames_to_rgb: one picture per period of the chosen rate, each the frame
// on screen halfway through it.
#include <gtest/gtest.h>

#include <cmath>

#include "program_run.h"
#include "synthetic_frames.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

constexpr double display_rate = 70.0863;  // 25.175 MHz / (800 x 449)
// Lies between half a display period (7.1 ms) and a whole one (14.3 ms), so the middle of the
// first picture comes before any frame.
constexpr double first_retrace = 0.0131;
constexpr size_t picture_bytes = 640 * 400 * 3;

class FramesToRgb : public ::testing::Test {
protected:
    // Frames at the display's retraces; frame k all one colour that tells k:
    // six-bit red k % 63 + 1, green k / 63.
    fs::path retrace_frames(int count) {
        // Red starts at 1 so that 0 is left to mean black, and green counts the blocks of 63; both
        // fit six bits for up to 4032 frames.
        std::vector<SyntheticFrame> frames;
        for (int k = 0; k < count; ++k)
            frames.push_back(solid_frame(first_retrace + k / display_rate, static_cast<uint8_t>(k % 63 + 1),
                                         static_cast<uint8_t>(k / 63), 0));
        write_file(folder / "frames.raw", frames_raw(frames));
        return folder / "frames.raw";
    }

    // The frame each picture shows, -1 for black.
    std::vector<int> shown_frames(const std::vector<std::string>& arguments) {
        ProgramRun run = run_program(FRAMES_TO_RGB, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.size() % picture_bytes, 0u) << "pictures are 640x400 RGB";
        std::vector<int> shown;
        // The size check above does not end the test, so this bound leaves out a torn last picture
        // instead of reading past the output.
        for (size_t at = 0; at + picture_bytes <= run.output.size(); at += picture_bytes) {
            // The first pixel stands for the whole picture, and the shift takes back the six DAC
            // bits. Red 2 and green 1 give 2 - 1 + 63 = 64, the k they were made from.
            int red = static_cast<uint8_t>(run.output[at]) >> 2;
            int green = static_cast<uint8_t>(run.output[at + 1]) >> 2;
            shown.push_back(red == 0 ? -1 : red - 1 + 63 * green);
        }
        return shown;
    }

    TempFolder temp{"e2e-tools"};
    const fs::path folder = temp.path();
};

TEST_F(FramesToRgb, AtTheDisplaysRateShowsEveryFrameOnceInOrder) {
    std::vector<int> shown = shown_frames({retrace_frames(20).string()});
    ASSERT_EQ(shown.size(), 21u) << "black, then the 20 frames";
    EXPECT_EQ(shown[0], -1) << "before the first retrace the screen is black";
    // The middle of picture k + 1 comes 8.3 ms after frame k's retrace, well inside that frame's
    // 14.3 ms, so small rounding cannot pick a neighbour.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(shown[k + 1], k);
}

TEST_F(FramesToRgb, At60DropsFramesEvenlyAndKeepsTime) {
    const int count = 140;  // two seconds
    std::vector<int> shown = shown_frames({"--rate", "60", retrace_frames(count).string()});
    ASSERT_NEAR(double(shown.size()), 2.0 * 60, 2);
    for (size_t p = 1; p < shown.size(); ++p) {
        // The frame on screen halfway through picture p.
        double middle = (p + 0.5) / 60;
        // The floor gives the last frame begun by then: picture 7 (middle at 125 ms) shows frame 7
        // and picture 8 (141.7 ms) frame 9, so frame 8 is dropped. The minimum keeps the last
        // frame up once the retraces run out.
        int expected = std::min(count - 1, int(std::floor((middle - first_retrace) * display_rate)));
        EXPECT_EQ(shown[p], expected) << "picture " << p;
    }
}

TEST_F(FramesToRgb, KeepsTheSizeAcrossModesAndHoldsRepeatedPictures) {
    SyntheticFrame text = text_frame(first_retrace);
    SyntheticFrame red = solid_frame(first_retrace + 1 / display_rate, 20, 0, 0);
    SyntheticFrame repeat = red;
    repeat.repeat = true;
    repeat.seconds = first_retrace + 2 / display_rate;
    SyntheticFrame tall = unchained_frame(first_retrace + 3 / display_rate, 40, 0, 0);
    write_file(folder / "frames.raw", frames_raw({text, red, repeat, tall}));

    std::vector<int> shown = shown_frames({(folder / "frames.raw").string()});
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1], -1) << "the text frame is black";
    EXPECT_EQ(shown[2], 19);
    EXPECT_EQ(shown[3], 19) << "a repeat shows the picture before";
    EXPECT_EQ(shown[4], 39);
}

TEST_F(FramesToRgb, CountsThePicturesItWouldWrite) {
    const fs::path frames = retrace_frames(140);
    for (std::string rate : {"70.086", "60", "25"}) {
        ProgramRun count = run_program(FRAMES_TO_RGB, {"--rate", rate, "--count", frames.string()});
        EXPECT_EQ(count.status, 0);
        EXPECT_EQ(count.output, std::to_string(shown_frames({"--rate", rate, frames.string()}).size()) + "\n")
            << "at " << rate;
    }
    EXPECT_EQ(run_program(FRAMES_TO_RGB, {"--count", retrace_frames(20).string()}).output, "21\n")
        << "black, then the 20 frames";
}

// --each: every frame once, a repeat as the picture before, each at its
// own size as a binary PPM picture.
TEST_F(FramesToRgb, EachWritesEveryFrameAtItsOwnSizeAsPpm) {
    SyntheticFrame text = text_frame();
    SyntheticFrame red = solid_frame(0.02, 20, 0, 0);
    SyntheticFrame repeat = red;
    repeat.repeat = true;
    SyntheticFrame tall = unchained_frame(0.04, 0, 63, 0);
    write_file(folder / "frames.raw", frames_raw({text, red, repeat, tall}));
    ProgramRun run = run_program(FRAMES_TO_RGB, {"--each", (folder / "frames.raw").string()});
    ASSERT_EQ(run.status, 0);
    const struct {
        const char* header;
        size_t bytes;
        uint8_t red, green;
    } expected[] = {{"P6\n640 400\n255\n", 640 * 400 * 3, 0, 0},
                    {"P6\n320 200\n255\n", 320 * 200 * 3, 20 << 2 | 20 >> 4, 0},
                    {"P6\n320 200\n255\n", 320 * 200 * 3, 20 << 2 | 20 >> 4, 0},
                    {"P6\n320 400\n255\n", 320 * 400 * 3, 0, 255}};
    size_t at = 0;
    for (const auto& e : expected) {
        const std::string header = e.header;
        ASSERT_EQ(run.output.substr(at, header.size()), header);
        at += header.size();
        ASSERT_LE(at + e.bytes, run.output.size());
        EXPECT_EQ(static_cast<uint8_t>(run.output[at]), e.red) << header;
        EXPECT_EQ(static_cast<uint8_t>(run.output[at + e.bytes - 2]), e.green) << header;
        at += e.bytes;
    }
    EXPECT_EQ(at, run.output.size());
    EXPECT_EQ(run_program(FRAMES_TO_RGB, {"--each", "--count", (folder / "frames.raw").string()}).status, 2);
}

TEST_F(FramesToRgb, FailsOnBadArgumentsAndDamagedFiles) {
    EXPECT_EQ(run_program(FRAMES_TO_RGB, {}).status, 2);
    // Status 2 means bad arguments and 1 a file that cannot be read whole, so a 2 here shows that
    // the rate was refused, not the file x.
    EXPECT_EQ(run_program(FRAMES_TO_RGB, {"--rate", "0", "x"}).status, 2);
    EXPECT_EQ(run_program(FRAMES_TO_RGB, {(folder / "missing.raw").string()}).status, 1);
    std::string bytes = frames_raw({solid_frame(first_retrace, 1, 0, 0), solid_frame(0.03, 2, 0, 0)});
    write_file(folder / "cut.raw", bytes.substr(0, bytes.size() - 10));
    ProgramRun run = run_program(FRAMES_TO_RGB, {(folder / "cut.raw").string()});
    EXPECT_EQ(run.status, 1);
}
}  // namespace
