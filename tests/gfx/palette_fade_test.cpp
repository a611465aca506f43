// The palette fade-in: what each step writes, how many steps, and the pause
// after every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/display/display_timing.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/palette_fade.h"
#include "tests/support/ports/port_trace.h"

namespace {
using namespace display_timing;

struct Step {
    Nanoseconds start;  // the index write
    Nanoseconds end;    // the last component write
    uint8_t first_entry;
    std::vector<uint8_t> components;
};

class PaletteFadeTest : public ::testing::Test {
protected:
    VirtualPc pc;

    // Runs a fade and splits its DAC writes into steps.
    std::vector<Step> fade(uint8_t first, const std::vector<uint8_t>& target, uint16_t step_delay = 5) {
        PortTrace trace(pc);
        fade_in_palette(first, static_cast<uint16_t>(target.size() / 3), target.data(), step_delay);
        returned = pc.machine.now();
        std::vector<Step> steps;
        for (size_t i = 0; i < trace.accesses.size(); ++i) {
            const PortAccess& w = trace.accesses[i];
            const Nanoseconds time = trace.times[i];
            if (!w.write) continue;
            if (w.port == vga::dac_write_index) steps.push_back({time, time, static_cast<uint8_t>(w.value), {}});
            else if (w.port == vga::dac_data && !steps.empty()) {
                steps.back().components.push_back(static_cast<uint8_t>(w.value));
                steps.back().end = time;
            }
        }
        return steps;
    }

    Nanoseconds returned = 0;
};

// Components climb by one a step from 1 and stop at their targets; the fade
// takes max(1, largest target) steps.
TEST_F(PaletteFadeTest, EachStepWritesTheWholeRangeAtTheLevelOrTheTarget) {
    struct Case {
        const char* name;
        std::vector<uint8_t> target;
        size_t steps;
    };
    const Case cases[] = {
        {"AllBlack", {0, 0, 0, 0, 0, 0}, 1},
        {"AtMostOne", {1, 0, 1, 1, 1, 0}, 1},
        {"UpToTwo", {2, 0, 1}, 2},
        {"UpToFive", {5, 0, 3, 1, 4, 2}, 5},
        {"FullBrightness", {63, 0, 32, 1, 62, 63}, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> steps = fade(7, c.target);
        ASSERT_EQ(steps.size(), c.steps);
        for (size_t s = 0; s < steps.size(); ++s) {
            EXPECT_EQ(steps[s].first_entry, 7);
            ASSERT_EQ(steps[s].components.size(), c.target.size());
            for (size_t i = 0; i < c.target.size(); ++i)
                EXPECT_EQ(steps[s].components[i], std::min<int>(c.target[i], static_cast<int>(s) + 1))
                    << "step " << s + 1 << ", component " << i;
        }
        for (size_t i = 0; i < c.target.size(); ++i) EXPECT_EQ(pc.machine.vga.dac()[3 * 7 + i], c.target[i]);
    }
}

// The title's fade: all 256 entries with step delay 5.
TEST_F(PaletteFadeTest, EveryStepStartsAtABlankingAndIsFollowedByItsPause) {
    std::vector<uint8_t> target(palette_bytes);
    for (int i = 0; i < palette_bytes; ++i) target[i] = static_cast<uint8_t>((i * 5) % 64);
    std::vector<Step> steps = fade(0, target, 5);
    ASSERT_EQ(steps.size(), 63u);
    const int64_t pause = 5 * fade_step_blanking_starts;
    for (size_t s = 0; s < steps.size(); ++s) {
        SCOPED_TRACE(::testing::Message() << "step " << s + 1);
        EXPECT_LE(dots_since_blanking_start(steps[s].start), 3 * 26) << "writes begin as a blanking begins";
        // After the pause, the next step waits for one more blanking start.
        Nanoseconds next = s + 1 < steps.size() ? steps[s + 1].start : returned;
        int64_t between = blanking_starts_by(next) - blanking_starts_by(steps[s].end);
        EXPECT_EQ(between, s + 1 < steps.size() ? pause + 1 : pause);
        EXPECT_NEAR(static_cast<double>(next - steps[s].end) / 1e6, 51.2, 1.8);
    }
    EXPECT_TRUE(std::equal(target.begin(), target.end(), pc.machine.vga.dac()));
}
}  // namespace
