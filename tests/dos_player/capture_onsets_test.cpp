// The onset finder and the spacing's line-up on made-up captures.
#include "capture_onsets.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
std::string frames_bytes(const std::vector<std::pair<int16_t, int16_t>>& frames) {
    std::string bytes;
    for (auto [left, right] : frames) {
        for (int16_t v : {left, right}) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    }
    return bytes;
}

// A square burst of 1 kHz after a short rise, as the card plays a click.
void add_click(std::vector<int>& mono, size_t at, int amplitude) {
    for (size_t i = 0; i < 640; ++i) {
        int rise = i < 32 ? static_cast<int>(i) * amplitude / 32 : amplitude;
        int sign = (i / 16) % 2 ? -1 : 1;
        if (at + i < mono.size()) mono[at + i] = sign * rise;
    }
}
}  // namespace

TEST(CaptureMono, AveragesTheTwoChannelsOfLittleEndianFrames) {
    std::string bytes = frames_bytes({{100, 300}, {-2000, -1000}, {32767, 32767}});
    bytes.push_back(1);  // a torn frame at the end is left out
    EXPECT_EQ(capture_mono(bytes), (std::vector<int>{200, -1500, 32767}));
}

TEST(CapturePeak, IsTheLargestMagnitude) {
    EXPECT_EQ(capture_peak({3, -9000, 4000}), 9000);
    EXPECT_EQ(capture_peak({}), 0);
}

TEST(BurstStarts, FindsEachClickWhereItFirstReachesTheLevel) {
    std::vector<int> mono(32000, 0);
    for (size_t at : {100u, 8000u, 16500u, 30000u}) add_click(mono, at, 5000);
    // The rise reaches 1500 on the click's frame 10 (10 * 5000 / 32 = 1562).
    EXPECT_EQ(burst_starts(mono, 1500, 3200), (std::vector<size_t>{110, 8010, 16510, 30010}));
}

TEST(BurstStarts, CountsTheCaptureStartAsQuietAndAClickAsOneBurst) {
    std::vector<int> mono(4000, 0);
    add_click(mono, 0, 5000);  // its zero crossings do not start new bursts
    EXPECT_EQ(burst_starts(mono, 5000, 3200), (std::vector<size_t>{32}));
}

TEST(BurstStarts, JoinsBurstsThatComeCloserThanTheQuietTime) {
    std::vector<int> mono(20000, 0);
    add_click(mono, 1000, 5000);
    add_click(mono, 3000, 5000);   // about 1370 quiet frames after the first
    add_click(mono, 10000, 5000);  // about 6370 after the second
    EXPECT_EQ(burst_starts(mono, 1500, 3200), (std::vector<size_t>{1010, 10010}));
}

TEST(BurstStarts, IgnoresWhatStaysBelowTheLevel) {
    std::vector<int> mono(20000, 0);
    add_click(mono, 1000, 1000);
    EXPECT_TRUE(burst_starts(mono, 1500, 3200).empty());
}

TEST(IntervalsOf, GivesSuccessiveDifferences) {
    EXPECT_EQ(intervals_of({1.0, 4.0, 10.0}), (std::vector<double>{3.0, 6.0}));
    EXPECT_TRUE(intervals_of({1.0}).empty());
}

TEST(CyclePhase, LinesTheIntervalsUpWithTheCycle) {
    std::vector<double> cycle = {240, 240, 240, 200, 200, 200, 160, 160};
    // From the cycle's 5th entry on, with jitter and one interval the
    // capture shortened.
    std::vector<double> intervals = {200.4, 199.8, 160.3, 159.6, 239.9, 221.0, 240.2, 200.1};
    EXPECT_EQ(cycle_phase(intervals, cycle), 4u);
    EXPECT_EQ(expected_intervals(4, cycle, 6), (std::vector<double>{160, 160, 240, 240}));
}
