#pragma once
// A 31-sample module file for end-to-end runs: a few patterns of cells and
// synthetic samples, written as the file format lays them out.
#include <cstdint>
#include <string>
#include <vector>

namespace playback_test {

struct SongSample {
    std::vector<int8_t> data;  // an even number of bytes
    uint8_t volume = 64;
    uint8_t finetune = 0;
    uint16_t loop_start = 0;   // bytes, even
    uint16_t loop_length = 0;  // bytes, even; 0 or 2: no loop
};

struct SongCell {
    uint8_t sample = 0;
    uint16_t period = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

class SongFile {
public:
    explicit SongFile(uint16_t channels);

    uint16_t channels() const { return channels_; }
    // Patterns are made as cells are put into them.
    void put(uint8_t pattern, uint8_t row, uint16_t channel, SongCell cell);
    void set_orders(const std::vector<uint8_t>& orders, uint8_t restart = 127);
    void set_sample(int number, SongSample sample);  // number from 1
    std::vector<uint8_t> bytes() const;

private:
    uint16_t channels_;
    std::vector<std::vector<uint8_t>> patterns_;
    std::vector<uint8_t> orders_{0};
    uint8_t restart_ = 127;
    std::vector<SongSample> samples_ = std::vector<SongSample>(31);
};

// One cycle of a triangle wave of `period` bytes, repeated `cycles` times, peak `amplitude`.
std::vector<int8_t> triangle_wave(int period, int cycles, int amplitude);
// A sine of `period` bytes that fades out linearly over `length` bytes.
std::vector<int8_t> fading_sine(int period, int length, int amplitude);

}  // namespace playback_test
