// Note onsets in the samples of a sound capture of tools/dosbox/run.sh -a
// (signed 16-bit little-endian stereo at 32000 Hz), and how their spacing lines up
// with the spacing a song's rows give.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

constexpr int capture_rate = 32000;

// One value per frame, the mean of its two channels.
std::vector<int> capture_mono(const std::string& bytes);

int capture_peak(const std::vector<int>& mono);

// Frames at which a burst begins: the first frame whose magnitude reaches
// `level` after at least `quiet_frames` frames that stayed below it. The
// capture's start counts as quiet.
std::vector<size_t> burst_starts(const std::vector<int>& mono, int level, size_t quiet_frames);

// The differences of successive times.
std::vector<double> intervals_of(const std::vector<double>& times);

// A song repeats a cycle of expected intervals; the first onset found may
// be any of the cycle's. Returns the position in the cycle of the first
// interval: the one with the smallest total deviation.
size_t cycle_phase(const std::vector<double>& intervals, const std::vector<double>& cycle);

// The expected interval for each measured one, from the cycle at `phase`.
std::vector<double> expected_intervals(size_t count, const std::vector<double>& cycle, size_t phase);
