// The timed launcher (TIMED.COM: LAUNCHER.COM with its timer interrupt's
// body timed from the PIT) plays a module in DOSBox at a fixed, modest
// speed; every invocation must end within the 1 ms timer period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "player_runs.h"
#include "tests/support/dosbox/dosbox_session.h"

namespace {
namespace fs = std::filesystem;
using namespace player_runs;

// Roughly a 486; at 3000 cycles (a slow 386) the 8-channel module's voice
// phase takes longer than a period.
const char* const cycles = "10000";
constexpr unsigned interrupts_per_bios_tick = 55;

struct HandlerFigures {
    unsigned long calls = 0, nested = 0, busy = 0;
    unsigned row = 0, effect = 0, fade = 0, voice = 0, idle = 0;
    unsigned longest() const { return std::max({row, effect, fade, voice, idle}); }
};

// The two lines TIMED.COM prints before the closing message.
std::optional<HandlerFigures> parse_figures(const std::string& text) {
    HandlerFigures f;
    if (std::sscanf(
            text.c_str(),
            "HANDLER CALLS %8lx NESTED %8lx BUSY %8lx\r\nLONGEST ROW %4x EFFECT %4x FADE %4x VOICE %4x IDLE %4x",
            &f.calls, &f.nested, &f.busy, &f.row, &f.effect, &f.fade, &f.voice, &f.idle) != 8)
        return std::nullopt;
    return f;
}

struct TimedRun {
    const char* name;
    fs::path module;
    const char* stand_in;  // in the intro's place
    unsigned wait_ticks;
};

void PrintTo(const TimedRun& run, std::ostream* out) { *out << run.name; }

class HandlerTimeInDosbox : public ::testing::TestWithParam<TimedRun> {};

TEST_P(HandlerTimeInDosbox, EveryInvocationEndsWithinOneTimerPeriod) {
    const TimedRun& run = GetParam();
    if (!fs::exists(run.module)) GTEST_SKIP() << "no " << run.module;
    DosboxSession session;
    const std::string launcher = session.add_launcher(programs / "TIMED.COM");
    session.add_copy(run.module, "NOT_A_.MOD");
    session.add_copy(programs / run.stand_in, "PILMO.DAT");
    int timeout = static_cast<int>(run.wait_ticks / 18) + 60;
    ASSERT_EQ(session.run({launcher}, timeout, {"-c", cycles}), 0) << session.describe();
    std::string out = session.read("OUT.TXT").value_or("");
    std::optional<HandlerFigures> f = parse_figures(out);
    ASSERT_TRUE(f) << out << "\n" << session.describe();

    // The player ran for the stand-in's wait, and its rows and voices were timed.
    double expected_calls = run.wait_ticks * interrupts_per_bios_tick;
    EXPECT_NEAR(f->calls, expected_calls, expected_calls * 0.05);
    EXPECT_GT(f->row, 0u);
    EXPECT_GT(f->voice, 0u);

    EXPECT_EQ(f->nested, 0u) << "timer interrupts came while the body still worked";
    EXPECT_LT(f->longest(), period_clocks) << out;

    std::ostringstream figures;
    figures << run.name << " at " << cycles << " cycles: " << f->calls << " invocations, longest "
            << microseconds(f->longest()) << " us of the " << microseconds(period_clocks) << " us period (row tick "
            << microseconds(f->row) << ", effect tick " << microseconds(f->effect) << ", fade "
            << microseconds(f->fade) << ", voice phase " << microseconds(f->voice) << ", idle "
            << microseconds(f->idle) << "), mean " << microseconds(static_cast<double>(f->busy) / f->calls)
            << " us, nested " << f->nested;
    std::cout << figures.str() << "\n";
    RecordProperty("figures", figures.str());
}

INSTANTIATE_TEST_SUITE_P(Modules, HandlerTimeInDosbox,
                         ::testing::Values(
                             // The intro's song, a whole pass (68 s) and the start of the loop.
                             TimedRun{"IntroSong", images / "NOT_A_.MOD", "WAIT1300.COM", 1300},
                             // Eight channels of restarts, sample changes and effects, looping every 3.8 s.
                             TimedRun{"Heavy8Channels", modules / "HEAVY8.MOD", "WAIT200.COM", 200}),
                         [](const ::testing::TestParamInfo<TimedRun>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
