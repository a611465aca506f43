#pragma once
// Stereo sample-rate conversion by a windowed sinc (32 taps, Kaiser window,
// cut off below the lower of the two Nyquist frequencies), streaming: input
// comes in blocks of any size, output is produced as far as the input goes.
#include <cstddef>
#include <cstdint>
#include <vector>

class Resampler {
public:
    static constexpr int taps = 32;
    static constexpr int phases = 256;

    Resampler(uint32_t in_rate_hz, uint32_t out_rate_hz);

    // Changes the input rate from the next sample on (the card's rate can change).
    void set_in_rate(uint32_t in_rate_hz);
    uint32_t in_rate_hz() const { return in_rate_; }
    uint32_t out_rate_hz() const { return out_rate_; }

    // Appends interleaved left, right frames, full scale +-1, to `out`.
    void process(const int16_t* left_right, size_t frames, std::vector<float>& out);

private:
    void build_table();

    uint32_t in_rate_;
    uint32_t out_rate_;
    // Input frames per output frame, and the next output's place in input
    // frames from history_[0]; 32.32 fixed point, so blocks of any size give
    // exactly the same output.
    int64_t step_ = int64_t{1} << 32;
    int64_t position_ = 0;
    std::vector<float> table_;    // (phases + 1) x taps
    std::vector<float> history_;  // interleaved input still needed
};
