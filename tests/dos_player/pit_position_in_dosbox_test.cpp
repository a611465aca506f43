// PITCHK.COM in DOSBox: the timed launcher's reading of where timer
// channel 0 stands in its period rises steadily through both halves of the
// square wave and starts again only at a new period.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "player_runs.h"
#include "tests/support/dosbox/dosbox_session.h"

namespace {
using namespace player_runs;

class PitPositionInDosbox : public ::testing::TestWithParam<const char*> {};

TEST_P(PitPositionInDosbox, RisesThroughThePeriodAndWrapsOnlyAtItsEnd) {
    DosboxSession session;
    session.add_copy(programs / "PITCHK.COM", "PITCHK.COM");
    ASSERT_EQ(session.run({"PITCHK.COM > OUT.TXT"}, 60, {"-c", GetParam()}), 0) << session.describe();
    std::string out = session.read("OUT.TXT").value_or("");
    unsigned first, reads, wraps, back_steps, largest_step, highest;
    ASSERT_EQ(std::sscanf(out.c_str(), "FIRST %4x READS %4x WRAPS %4x BACKSTEPS %4x LARGEST STEP %4x HIGHEST %4x",
                          &first, &reads, &wraps, &back_steps, &largest_step, &highest),
              6)
        << out;
    // Programming the channel starts a period, with the output high.
    EXPECT_LT(first, 50u) << out;
    // A read takes a few microseconds: many periods go by, each read a few clocks on.
    EXPECT_GE(wraps, 20u) << out;
    EXPECT_EQ(back_steps, 0u) << "the position went back inside a period: " << out;
    EXPECT_LT(largest_step, 50u) << "a step skipped part of a period: " << out;
    EXPECT_GE(highest, period_clocks - 50) << out;
    EXPECT_LT(highest, period_clocks) << out;
}

INSTANTIATE_TEST_SUITE_P(Speeds, PitPositionInDosbox, ::testing::Values("10000", "3000"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("Cycles") + info.param;
                         });

}  // namespace
