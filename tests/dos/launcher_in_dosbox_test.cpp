// LAUNCHER.COM in DOSBox: alone, with the intro, and with probes around it
// and in the intro's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
namespace fs = std::filesystem;

// Each line ends with line feed, then carriage return; DOS does not print the "$".
constexpr char closing_message[] =
    "ROM BASIC NOT FOUND.\n\r"
    "SYSTEM HALTED.\n\r"
    "DESTROY RESET TO CONTINUE\n\r"
    "\n\r"
    ":)))))\n\r";

constexpr int short_run_seconds = 60;
// The intro takes as long on DOSBox as on a PC, about a minute.
constexpr int intro_run_seconds = 300;

const fs::path images = DOS_IMAGE_DIR;
const fs::path probes = DOS_PROBE_DIR;

struct VectorAndTicks {
    unsigned segment = 0, offset = 0;
    unsigned long ticks = 0;
};

// VECTICK.COM's line, "VECTOR 8 = ssss:oooo TICKS = tttttttt".
std::optional<VectorAndTicks> parse_vectick(const std::string& text) {
    VectorAndTicks v;
    if (std::sscanf(text.c_str(), "VECTOR 8 = %4x:%4x TICKS = %8lx", &v.segment, &v.offset, &v.ticks) != 3)
        return std::nullopt;
    return v;
}

class LauncherInDosbox : public ::testing::Test {
protected:
    void SetUp() override { launcher = session.add_launcher(images / "LAUNCHER.COM"); }

    std::string output(const std::string& name) { return session.read(name).value_or("<missing>"); }

    // The launcher's run between two readings of vector 8 and the BIOS
    // clock, BEFORE.TXT and AFTER.TXT.
    void run_between_readings() {
        session.add_copy(probes / "VECTICK.COM", "VECTICK.COM");
        ASSERT_EQ(session.run({"VECTICK.COM > BEFORE.TXT", launcher, "VECTICK.COM > AFTER.TXT"}, short_run_seconds),
                  0)
            << "the clock stopped or a program hung\n"
            << session.describe();
    }

    DosboxSession session;
    std::string launcher;  // the command line that runs it
};

TEST_F(LauncherInDosbox, AlonePrintsOnlyTheClosingMessageAndEndsOnTheKeyFromInput) {
    // A key read from the keyboard instead would never come: DOSBox would not end.
    ASSERT_EQ(session.run({launcher}, short_run_seconds), 0) << session.describe();
    EXPECT_EQ(output("OUT.TXT"), closing_message) << session.describe();
}

TEST_F(LauncherInDosbox, GivesTheTimerBackAndLeavesTheClockRunning) {
    ASSERT_NO_FATAL_FAILURE(run_between_readings());
    auto before = parse_vectick(output("BEFORE.TXT"));
    auto after = parse_vectick(output("AFTER.TXT"));
    ASSERT_TRUE(before && after) << session.describe();
    EXPECT_EQ(after->segment, before->segment);
    EXPECT_EQ(after->offset, before->offset);
    EXPECT_GT(after->ticks, before->ticks);
    EXPECT_EQ(output("OUT.TXT"), closing_message);
}

// A probe in the intro's place shows the launcher's side of the child's run:
// the child inherits its output, finds the timer hooked, and the BIOS clock
// goes on through the launcher's handler.
TEST_F(LauncherInDosbox, RunsTheChildWithTheTimerHookedAndTheClockGoing) {
    session.add_copy(probes / "VECTICK.COM", "PILMO.DAT");
    ASSERT_NO_FATAL_FAILURE(run_between_readings());
    std::string out = output("OUT.TXT");
    size_t child_line_end = out.find("\r\n");
    ASSERT_NE(child_line_end, std::string::npos) << out;
    auto before = parse_vectick(output("BEFORE.TXT"));
    auto during = parse_vectick(out.substr(0, child_line_end));
    auto after = parse_vectick(output("AFTER.TXT"));
    ASSERT_TRUE(before && during && after) << out << "\n" << session.describe();

    EXPECT_NE(during->segment, before->segment) << "vector 8 was not hooked while the child ran";
    EXPECT_GT(during->ticks, before->ticks);
    EXPECT_EQ(after->segment, before->segment);
    EXPECT_EQ(after->offset, before->offset);
    EXPECT_GT(after->ticks, during->ticks);
    EXPECT_EQ(out.substr(child_line_end + 2), closing_message);
}

// With the module and a child that lasts two seconds, the GUS plays: the
// card found at 240h, the samples in its memory, the timer driving it.
TEST_F(LauncherInDosbox, PlaysTheModuleOnTheCardWhileTheChildRuns) {
    if (!fs::exists(images / "NOT_A_.MOD")) GTEST_SKIP() << "no NOT_A_.MOD in " << images;
    session.add_copy(images / "NOT_A_.MOD", "NOT_A_.MOD");
    session.add_copy(probes / "TICKWAIT.COM", "PILMO.DAT");
    fs::path capture = session.root() / "sound.raw";
    ASSERT_EQ(session.run({launcher}, short_run_seconds, {"-a", capture.string()}), 0) << session.describe();
    EXPECT_EQ(output("OUT.TXT"), closing_message);

    std::ifstream in(capture, std::ios::binary);
    int peak = 0;
    long loud_samples = 0;
    for (char bytes[2]; in.read(bytes, 2);) {
        int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
        peak = std::max(peak, std::abs(sample));
        if (std::abs(sample) > 256) ++loud_samples;
    }
    EXPECT_GT(peak, 1000) << "the card stayed silent";
    EXPECT_GT(loud_samples, 32000) << "hardly any sound";
}

// WATCH21.COM runs the launcher and logs every load-and-execute call and
// every terminate underneath it, which shows whether the intro was started,
// ran to its end and came back.
struct WatchedRun {
    const char* name;
    bool with_intro;
    const char* watch_log;  // after the closing message
    int timeout_seconds;
};

void PrintTo(const WatchedRun& run, std::ostream* out) { *out << run.name; }

class LauncherUnderWatch : public LauncherInDosbox, public ::testing::WithParamInterface<WatchedRun> {};

TEST_P(LauncherUnderWatch, StartsTheIntroAndEndsWithReturnCodeZero) {
    const WatchedRun& run = GetParam();
    session.add_copy(probes / "WATCH21.COM", "WATCH21.COM");
    if (run.with_intro) {
        session.add_copy(images / "PILMO.DAT", "PILMO.DAT");
        if (fs::exists(images / "NOT_A_.MOD")) session.add_copy(images / "NOT_A_.MOD", "NOT_A_.MOD");
    }
    ASSERT_EQ(session.run({"WATCH21.COM " + launcher}, run.timeout_seconds), 0) << session.describe();
    EXPECT_EQ(output("OUT.TXT"), std::string(closing_message) + run.watch_log) << session.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LauncherUnderWatch,
    ::testing::Values(
        // Our own call, the launcher's (file not found), the launcher's end, ours.
        WatchedRun{"IntroMissing", false, "EXEC 00\r\nEXEC 00\r\nRESULT 0002\r\nEND 00\r\nRESULT 0000\r\n",
                   short_run_seconds},
        // The intro loads, ends by itself with return code 0 and hands back.
        WatchedRun{"IntroPresent", true, "EXEC 00\r\nEXEC 00\r\nEND 00\r\nRESULT 0000\r\nEND 00\r\nRESULT 0000\r\n",
                   intro_run_seconds}),
    [](const ::testing::TestParamInfo<WatchedRun>& info) { return std::string(info.param.name); });

}  // namespace
