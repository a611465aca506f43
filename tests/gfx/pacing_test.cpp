// Retrace waits and the counted pauses, timed on the virtual PC's VGA.
#include <gtest/gtest.h>

#include "tests/support/display/display_timing.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "platform/host/virtual_pc.h"

namespace {
using namespace display_timing;

class PacingTest : public ::testing::Test {
protected:
    VirtualPc pc;
};

TEST_F(PacingTest, WaitRetraceReturnsAtTheStartOfEachRetraceAWholeFrameApart) {
    pc.machine.spend(5'000'000);  // somewhere inside frame 0's display
    wait_retrace();
    Nanoseconds first = pc.machine.now();
    EXPECT_GE(first, VgaAdapter::retrace_time(0));
    EXPECT_LE(first, VgaAdapter::retrace_time(0) + 2 * Machine::port_access_cost);
    wait_retrace();  // made during the retrace it just found: waits for the next
    EXPECT_NEAR(static_cast<double>(pc.machine.now() - first), frame_ns, 2000.0);
    pc.machine.spend(3'000'000);
    wait_retrace();
    EXPECT_NEAR(static_cast<double>(pc.machine.now() - first), 2 * frame_ns, 2000.0);
}

TEST_F(PacingTest, WaitBlankingStartReturnsJustAfterOneBegins) {
    for (Nanoseconds offset :
         {0, 10'000, 12'700'000, 13'500'000}) {  // in a line, near the bottom, in vertical blanking
        pc.machine.spend(offset);
        int64_t before = blanking_starts_by(pc.machine.now());
        wait_blanking_start();
        EXPECT_EQ(blanking_starts_by(pc.machine.now()), before + 1) << "from offset " << offset;
        EXPECT_LE(dots_since_blanking_start(pc.machine.now()), 2 * 26) << "within two status reads";
    }
}

// A pause lasts its count of blanking starts; in time, that depends a little
// on where in the frame it begins, because the vertical blanking is one long
// interval.
TEST_F(PacingTest, DelayLoopLasts150MillisecondsFromAnyStart) {
    double total = 0;
    constexpr int starts = 16;
    for (int i = 0; i < starts; ++i) {
        pc.machine.spend(static_cast<Nanoseconds>(frame_ns / starts) + 333);
        Nanoseconds from = pc.machine.now();
        int64_t begun = blanking_starts_by(from);
        delay_loop();
        EXPECT_EQ(blanking_starts_by(pc.machine.now()) - begun, delay_loop_blanking_starts);
        double ms = static_cast<double>(pc.machine.now() - from) / 1e6;
        EXPECT_NEAR(ms, 150.0, 1.0);
        total += ms;
    }
    EXPECT_NEAR(total / starts, 150.0, 0.3);
}

TEST_F(PacingTest, FadeStepPauseScalesWithTheStepDelay) {
    struct Case {
        uint16_t step_delay;
        double ms;
    };
    // step delay * 4095 / 60000 of 150 ms
    for (Case c : {Case{1, 10.24}, Case{5, 51.19}, Case{12, 122.85}}) {
        Nanoseconds from = pc.machine.now();
        int64_t begun = blanking_starts_by(from);
        fade_step_pause(c.step_delay);
        EXPECT_EQ(blanking_starts_by(pc.machine.now()) - begun, int64_t{c.step_delay} * fade_step_blanking_starts);
        EXPECT_NEAR(static_cast<double>(pc.machine.now() - from) / 1e6, c.ms, 1.6) << "step delay " << c.step_delay;
    }
}
}  // namespace
