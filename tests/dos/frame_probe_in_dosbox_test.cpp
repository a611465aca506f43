// The timed intro (TIMEDINT.DAT, the frame probe's build of PILMO.DAT) in
// the intro's place under LAUNCHER.COM: it counts every scene's retrace
// waits and pauses as the intro makes them, gives the timer back to the
// launcher and leaves the closing message to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
const std::filesystem::path images = DOS_IMAGE_DIR;
const std::filesystem::path probes = DOS_PROBE_DIR;

struct SceneCounts {
    const char* scene;
    unsigned long waits, pauses, blanking_starts;
};

// 14 delay loops of 4205 blanking starts and 63 fade steps of 1435 in the
// title; 12 delay loops in the end scene.
const SceneCounts expected[] = {
    {"title", 343, 77, 14 * 4205 + 63 * 1435},
    {"wireframe", 1122, 0, 0},
    {"flying shapes", 273, 0, 0},
    {"interference", 381, 0, 0},
    {"plasma", 601, 0, 0},
    {"end", 0, 12, 12 * 4205},
};

TEST(FrameProbeInDosbox, CountsEveryScenesRetraceWaitsAndPausesAndEndsTheIntro) {
    DosboxSession session;
    const std::string launcher = session.add_launcher(images / "LAUNCHER.COM");
    session.add_copy(images / "NOT_A_.MOD", "NOT_A_.MOD");
    session.add_copy(probes / "TIMEDINT.DAT", "PILMO.DAT");
    ASSERT_EQ(session.run({launcher}, 300), 0) << session.describe();
    std::string out = session.read("OUT.TXT").value_or("");

    std::istringstream lines(out);
    std::string line;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(expected[n].scene);
        unsigned scene = 0;
        unsigned long waits = 0, pauses = 0, starts = 0, missed = 0;
        ASSERT_TRUE(std::getline(lines, line)) << out;
        ASSERT_EQ(std::sscanf(line.c_str(), "SCENE %x WAITS %lx PAUSES %lx STARTS %lx MISSED %lx", &scene, &waits,
                              &pauses, &starts, &missed),
                  5)
            << line;
        EXPECT_EQ(scene, static_cast<unsigned>(n));
        EXPECT_EQ(waits, expected[n].waits);
        EXPECT_EQ(pauses, expected[n].pauses);
        EXPECT_EQ(starts, expected[n].blanking_starts);
        ASSERT_TRUE(std::getline(lines, line)) << out;
        EXPECT_EQ(line.rfind("SCENE " + std::to_string(n) + " LONGEST ", 0), 0u) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "ROM BASIC NOT FOUND.") << "the launcher's closing message follows the figures";
}
}  // namespace
