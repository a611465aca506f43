// Note onsets found in a DOSBox sound capture, and their spacing against the rows' times.
#include "capture_onsets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

std::vector<int> capture_mono(const std::string& bytes) {
    std::vector<int> mono;
    mono.reserve(bytes.size() / 4);
    auto sample = [&](size_t at) {
        // The unsigned casts stop a negative low byte from overwriting the high one.
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    // Trailing bytes short of a whole frame are dropped.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) mono.push_back((sample(at) + sample(at + 2)) / 2);
    return mono;
}

int capture_peak(const std::vector<int>& mono) {
    int peak = 0;
    for (int v : mono) peak = std::max(peak, std::abs(v));
    return peak;
}

std::vector<size_t> burst_starts(const std::vector<int>& mono, int level, size_t quiet_frames) {
    std::vector<size_t> starts;
    size_t quiet = quiet_frames;  // frames since the last loud one
    for (size_t i = 0; i < mono.size(); ++i) {
        if (std::abs(mono[i]) >= level) {
            // With quiet_frames 3 and loud frames 0, 2 and 6, only 0 and 6 are starts.
            if (quiet >= quiet_frames) starts.push_back(i);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return starts;
}

std::vector<double> intervals_of(const std::vector<double>& times) {
    std::vector<double> intervals;
    for (size_t k = 1; k < times.size(); ++k) intervals.push_back(times[k] - times[k - 1]);
    return intervals;
}

std::vector<double> expected_intervals(size_t count, const std::vector<double>& cycle, size_t phase) {
    std::vector<double> expected;
    // The cycle must not be empty if count is above zero.
    for (size_t k = 0; k < count; ++k) expected.push_back(cycle[(phase + k) % cycle.size()]);
    return expected;
}

size_t cycle_phase(const std::vector<double>& intervals, const std::vector<double>& cycle) {
    size_t best = 0;
    double best_deviation = std::numeric_limits<double>::infinity();
    for (size_t phase = 0; phase < cycle.size(); ++phase) {
        std::vector<double> expected = expected_intervals(intervals.size(), cycle, phase);
        double deviation = 0;
        for (size_t k = 0; k < intervals.size(); ++k) deviation += std::fabs(intervals[k] - expected[k]);
        // Strictly less, so a tie keeps the earliest phase, and no intervals give 0.
        if (deviation < best_deviation) {
            best_deviation = deviation;
            best = phase;
        }
    }
    return best;
}
