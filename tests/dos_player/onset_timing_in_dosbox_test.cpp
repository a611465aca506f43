// LAUNCHER.COM plays onsets.song, a click every 4 rows at three speeds and
// tempos, on DOSBox's GUS while a stand-in intro waits about 11 s; the
// clicks in the captured sound must come at the times their rows give.
//
// The capture runs on DOSBox's mixer clock, which follows run.sh's file
// writer: it runs about 0.5 % slow and, when the host is busy, drops blocks
// of about 16 ms, never adding time while the emulation keeps up. So an
// interval may come out shorter than its rows but never longer, and at
// least one interval of each spacing comes through whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>

#include "capture_onsets.h"
#include "player_runs.h"
#include "tests/support/dosbox/dosbox_session.h"

namespace {
namespace fs = std::filesystem;
using namespace player_runs;

// A modest, fixed speed, which the host keeps up with even when busy.
const char* const cycles = "10000";
constexpr int run_seconds = 120;

// onsets.song: 16 clicks a pattern, so many interrupts apart in each.
constexpr int clicks_per_pattern = 16;
constexpr int click_spacing_interrupts[] = {240, 200, 160};

constexpr double spacing_tolerance_ms = 5;
constexpr double drift_limit = 0.01;
// What the capture may lose over the whole run on a busy host.
constexpr double capture_loss_limit = 0.05;

std::vector<double> click_cycle_ms() {
    std::vector<double> cycle;
    for (int interrupts : click_spacing_interrupts)
        cycle.insert(cycle.end(), clicks_per_pattern, interrupts * period_ms);
    return cycle;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

TEST(OnsetTimingInDosbox, ClicksComeAtTheirRowsTimesAtEachSpeedAndTempo) {
    DosboxSession session;
    const std::string launcher = session.add_launcher(images / "LAUNCHER.COM");
    session.add_copy(modules / "ONSETS.MOD", "NOT_A_.MOD");
    session.add_copy(programs / "WAIT200.COM", "PILMO.DAT");
    fs::path capture = session.root() / "sound.wav";
    ASSERT_EQ(session.run({launcher}, run_seconds, {"-c", cycles, "-a", capture.string()}), 0)
        << session.describe();

    constexpr size_t wav_header_bytes = 44;  // run.sh writes one header, then the samples
    std::vector<int> mono = capture_mono(slurp(capture).substr(wav_header_bytes));
    int peak = capture_peak(mono);
    ASSERT_GT(peak, 1000) << "the card stayed silent\n" << session.describe();

    // A click stays loud for about 20 ms; the next comes 160 ms or more later.
    std::vector<size_t> starts = burst_starts(mono, peak * 3 / 10, capture_rate / 10);
    std::vector<double> times;
    for (size_t frame : starts) times.push_back(frame * 1000.0 / capture_rate);
    // About 55 clicks in 11 s.
    ASSERT_GE(times.size(), 40u) << "clicks found: " << times.size();

    std::vector<double> cycle = click_cycle_ms();
    std::vector<double> intervals = intervals_of(times);
    size_t phase = cycle_phase(intervals, cycle);
    std::vector<double> expected = expected_intervals(intervals.size(), cycle, phase);

    std::vector<double> errors, whole;
    size_t shortened = 0;
    for (size_t k = 0; k < intervals.size(); ++k) {
        double error = intervals[k] - expected[k];
        errors.push_back(error);
        EXPECT_LE(error, spacing_tolerance_ms) << "interval " << k << " took " << intervals[k] << " ms for rows of "
                                               << expected[k] << " ms: the clicks came later than their rows";
        if (error < -spacing_tolerance_ms) ++shortened;
        else whole.push_back(error);
    }
    for (int interrupts : click_spacing_interrupts) {
        double spacing = interrupts * period_ms;
        double longest = 0;
        for (size_t k = 0; k < intervals.size(); ++k) {
            if (expected[k] == spacing) longest = std::max(longest, intervals[k]);
        }
        EXPECT_NEAR(longest, spacing, spacing_tolerance_ms)
            << "the longest interval for rows of " << spacing << " ms";
    }
    double span = times.back() - times.front();
    double expected_span = std::accumulate(expected.begin(), expected.end(), 0.0);
    double drift = span / expected_span - 1;
    EXPECT_LT(drift, drift_limit) << "the clicks came " << 100 * drift << " % late over " << span << " ms";
    EXPECT_GT(drift, -capture_loss_limit)
        << "the clicks came " << -100 * drift << " % early over " << span << " ms";

    double mean = std::accumulate(whole.begin(), whole.end(), 0.0) / whole.size();
    double variance = 0;
    for (double e : whole) variance += (e - mean) * (e - mean);
    double jitter = std::sqrt(variance / whole.size());
    std::ostringstream figures;
    figures << "clicks " << times.size() << " (first at cycle position " << phase << "); interval error, measured "
            << "minus the rows' time: median " << median(errors) << " ms, over the " << whole.size()
            << " whole intervals mean " << mean << " ms, jitter (sd) " << jitter << " ms, largest "
            << *std::max_element(errors.begin(), errors.end()) << " ms; " << shortened
            << " intervals shortened by the capture (smallest " << *std::min_element(errors.begin(), errors.end())
            << " ms); drift over " << span << " ms: " << 100 * drift << " %";
    std::cout << figures.str() << "\n";
    RecordProperty("figures", figures.str());
}

}  // namespace
