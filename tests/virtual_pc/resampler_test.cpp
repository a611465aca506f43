// The resampler: a tone's pitch and level kept, blocks of any size, aliasing removed,
// a change of rate followed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/devices/resampler.h"

namespace {
constexpr double pi = 3.14159265358979323846;

// The right channel is the left one negated, so that mixed or swapped channels show up in the
// output.
std::vector<int16_t> tone(double hz, uint32_t rate, size_t frames, double amplitude = 16000) {
    std::vector<int16_t> lr;
    for (size_t i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * pi * hz * i / rate)));
        lr.push_back(v);
        lr.push_back(static_cast<int16_t>(-v));
    }
    return lr;
}

// Skips the first frames, where the filter is still filling. The output must be longer than skip,
// or the mean would divide by zero.
double rms_left(const std::vector<float>& out, size_t skip) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = skip * 2; i < out.size(); i += 2, ++n) sum += out[i] * out[i];
    return std::sqrt(sum / n);
}

TEST(Resampler, KeepsAToneItsPitchAndLevel) {
    Resampler r(30870, 48000);
    std::vector<int16_t> in = tone(1000, 30870, 30870);
    std::vector<float> out;
    r.process(in.data(), in.size() / 2, out);
    // The 16 frames held back are worth about 25 output frames, which the tolerance of 30 covers.
    EXPECT_NEAR(out.size() / 2.0, 48000.0, 30.0);  // less the 16 input frames held back
    // Rising zero crossings of the left channel over the steady part.
    int crossings = 0;
    for (size_t i = 2 * 100; i + 2 < out.size(); i += 2) crossings += out[i] <= 0 && out[i + 2] > 0;
    EXPECT_NEAR(crossings, 1000 * (out.size() / 2.0 - 100) / 48000, 2);
    EXPECT_NEAR(rms_left(out, 100), 16000 / 32768.0 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(out[1001], -out[1000], 1e-6) << "the channels stay apart";
}

TEST(Resampler, BlocksOfAnySizeGiveTheSameOutput) {
    std::vector<int16_t> in = tone(3000, 30870, 5000);
    Resampler whole(30870, 44100), pieces(30870, 44100);
    std::vector<float> a, b;
    whole.process(in.data(), 5000, a);
    // Blocks of 7 are shorter than the 16 frames held back, so the filter has to span several
    // calls; the last block has only 2 frames.
    for (size_t at = 0; at < 5000; at += 7) pieces.process(&in[at * 2], std::min<size_t>(7, 5000 - at), b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

TEST(Resampler, DownwardsItRemovesWhatTheLowerRateCannotHold) {
    Resampler r(30870, 22050);
    // The input rate can carry 14,000 Hz, but at 22,050 Hz it would fold back to 8,050 Hz and be
    // heard as a false tone.
    std::vector<int16_t> in = tone(14000, 30870, 30870);  // above 11,025 Hz
    std::vector<float> out;
    r.process(in.data(), in.size() / 2, out);
    EXPECT_LT(rms_left(out, 100), 16000 / 32768.0 / std::sqrt(2.0) / 100) << "at least 40 dB down";
}

TEST(Resampler, FollowsAChangeOfTheInputRate) {
    Resampler r(44100, 48000);
    std::vector<int16_t> in = tone(500, 44100, 4410);
    std::vector<float> out;
    r.process(in.data(), 4410, out);
    size_t first = out.size() / 2;
    r.set_in_rate(30870);
    in = tone(500, 30870, 30870);
    r.process(in.data(), 30870, out);
    // One second of input at the new rate must give one second of output. Had the old ratio stayed
    // in force, only about 33,600 frames would have been added.
    EXPECT_NEAR((out.size() / 2 - first), 48000.0, 30.0);
}
}  // namespace
