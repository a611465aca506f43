// The tempo accumulator's increment for a tick rate.
#include <gtest/gtest.h>

#include "launcher/player/tempo.h"

namespace {

// For 50 the quotient is 214748364.8, cut to 0x0CCCCCCC; 125 divides exactly into 0x20000000.
TEST(TempoIncrement, IsTheRateTimesTwoToThe32OverAThousandRoundedDown) {
    struct Case {
        uint16_t ticks_per_second;
        uint32_t increment;
    };
    const Case cases[] = {
        {50, 0x0CCCCCCC}, {12, 0x03126E97}, {102, 0x1A1CAC08}, {0, 0}, {1, 0x00418937}, {125, 0x20000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tempo_increment_for(c.ticks_per_second), c.increment) << c.ticks_per_second;
}

TEST(TempoIncrement, AgreesWithTheExactQuotientOverTheEffectsRange) {
    // Stops at 999 because 1000 would give 2^32 itself, one more than 32 bits hold. The rate is
    // widened before the shift, which would otherwise lose it.
    for (uint32_t h = 1; h < 1000; ++h) {
        uint64_t exact = (static_cast<uint64_t>(h) << 32) / 1000;
        EXPECT_EQ(tempo_increment_for(static_cast<uint16_t>(h)), exact) << h;
    }
}

}  // namespace
