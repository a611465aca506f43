// The windowed-sinc resampler: its filter table and its streaming.
#include "resampler.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kaiser_beta = 8.0;
constexpr double pi = 3.14159265358979323846;
constexpr int half = Resampler::taps / 2;

// Power series of the Bessel function I0, each term made from the last by the factor (x / 2k)
// squared. For x = 8 the factor is (4 / k) squared, so terms shrink from k = 5 on and 29 of them
// are ample.
double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}
}  // namespace

Resampler::Resampler(uint32_t in_rate_hz, uint32_t out_rate_hz) : in_rate_(in_rate_hz), out_rate_(out_rate_hz) {
    // Silence before the first sample, so the first outputs have a past.
    history_.assign(2 * (half - 1), 0.0f);
    // Frame 15, just past the 15 silent ones, so the first output falls on the first real input
    // frame and its window starts at history_[0].
    position_ = int64_t{half - 1} << 32;
    build_table();
}

void Resampler::set_in_rate(uint32_t in_rate_hz) {
    if (in_rate_hz == in_rate_) return;
    in_rate_ = in_rate_hz;
    build_table();
}

void Resampler::build_table() {
    step_ = (static_cast<int64_t>(in_rate_) << 32) / out_rate_;
    // Pass band up to 90% of the lower Nyquist frequency, in input-rate units.
    double cutoff = 0.9 * std::min(1.0, static_cast<double>(out_rate_) / in_rate_);
    // One row more than there are phases, because process blends row p with row p + 1 and p
    // reaches 255.
    table_.assign(size_t{phases + 1} * taps, 0.0f);
    double i0_beta = bessel_i0(kaiser_beta);
    for (int p = 0; p <= phases; ++p) {
        double frac = static_cast<double>(p) / phases;
        double sum = 0;
        for (int t = 0; t < taps; ++t) {
            double x = (t - (half - 1)) - frac;  // distance from the output point
            double r = x / half;
            double window = std::abs(r) >= 1 ? 0 : bessel_i0(kaiser_beta * std::sqrt(1 - r * r)) / i0_beta;
            // sin(x) / x has the limit 1 at zero, where the division itself would give NaN.
            double sinc = x == 0 ? 1 : std::sin(pi * cutoff * x) / (pi * cutoff * x);
            double k = cutoff * sinc * window;
            table_[size_t(p) * taps + t] = static_cast<float>(k);
            sum += k;
        }
        // Unity gain at DC for every phase.
        for (int t = 0; t < taps; ++t)
            table_[size_t(p) * taps + t] = static_cast<float>(table_[size_t(p) * taps + t] / sum);
    }
}

void Resampler::process(const int16_t* left_right, size_t frames, std::vector<float>& out) {
    constexpr float scale = 1.0f / 32768.0f;
    for (size_t i = 0; i < frames * 2; ++i) history_.push_back(left_right[i] * scale);
    size_t available = history_.size() / 2;
    // An output at position p needs inputs floor(p) - 15 .. floor(p) + 16.
    constexpr int phase_shift = 32 - 8;  // 256 phases
    static_assert(phases == 1 << 8);
    while (true) {
        size_t first = static_cast<size_t>(position_ >> 32) - (half - 1);
        if (first + taps > available) break;
        uint32_t frac = static_cast<uint32_t>(position_);
        int p = static_cast<int>(frac >> phase_shift);
        // The top 8 bits of the fraction pick the row and the other 24 the blend: a fraction of
        // 0.3 is 76.8 phases, so row 76 with a mix of 0.8.
        float mix = static_cast<float>(frac & ((1u << phase_shift) - 1)) / (1u << phase_shift);
        const float* k0 = &table_[size_t(p) * taps];
        const float* k1 = k0 + taps;
        const float* in = &history_[first * 2];
        float l = 0, r = 0;
        for (int t = 0; t < taps; ++t) {
            float k = k0[t] + (k1[t] - k0[t]) * mix;
            l += in[2 * t] * k;
            r += in[2 * t + 1] * k;
        }
        out.push_back(l);
        out.push_back(r);
        position_ += step_;
    }
    // Keep what the next outputs still need.
    size_t keep_from = static_cast<size_t>(position_ >> 32) - (half - 1);
    // With a large step the next window can start beyond the input received. The erase then stops
    // at the end, and the rest of the distance stays in position_: 50 wanted of 40 available
    // leaves a start of 10 in the next block.
    keep_from = std::min(keep_from, available);
    history_.erase(history_.begin(), history_.begin() + static_cast<long>(keep_from * 2));
    position_ -= static_cast<int64_t>(keep_from) << 32;
}
