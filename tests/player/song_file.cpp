/*
 * Builds a module file as bytes in memory. Cells are packed into their patterns as they are put,
 * while orders and samples are kept as given until bytes() lays out a 1084-byte header, the
 * patterns and then the sample data. bytes() changes nothing, so it can be called again after
 * further edits. The two wave functions stand apart from the class and return signed bytes that
 * fit SongSample::data.
 */
#include "song_file.h"

#include <cmath>
#include <cstdlib>

namespace playback_test {

namespace {
void put_big_endian16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value);
}

const char* signature_for(uint16_t channels) {
    switch (channels) {
    case 4: return "M.K.";
    case 6: return "6CHN";
    case 8: return "8CHN";
    default: std::abort();  // 4, 6 or 8 channels
    }
}
}  // namespace

// Called for its abort alone: an unsupported channel count ends the program here, before a pattern
// is sized by it.
SongFile::SongFile(uint16_t channels) : channels_(channels) { signature_for(channels); }

void SongFile::put(uint8_t pattern, uint8_t row, uint16_t channel, SongCell cell) {
    // Patterns skipped over are made too, as zeros: 64 rows of one 4-byte cell per channel.
    if (patterns_.size() <= pattern) patterns_.resize(pattern + 1u, std::vector<uint8_t>(256u * channels_, 0));
    // The row must be below 64 and the channel below channels_. Row 2, channel 1 of 4 starts at
    // byte (2 * 4 + 1) * 4 = 36.
    uint8_t* at = patterns_[pattern].data() + (row * channels_ + channel) * 4u;
    // The sample number is split over two bytes: sample 0x12, period 0x1AC, effect 0xC, parameter
    // 0x20 give 11 AC 2C 20.
    at[0] = static_cast<uint8_t>((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F));
    at[1] = static_cast<uint8_t>(cell.period);
    at[2] = static_cast<uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F));
    at[3] = cell.parameter;
}

void SongFile::set_orders(const std::vector<uint8_t>& orders, uint8_t restart) {
    orders_ = orders;
    restart_ = restart;
}

void SongFile::set_sample(int number, SongSample sample) { samples_.at(number - 1) = std::move(sample); }

std::vector<uint8_t> SongFile::bytes() const {
    std::vector<uint8_t> out(1084, 0);
    const char title[] = "playback test";
    for (size_t i = 0; i + 1 < sizeof title; ++i) out[i] = static_cast<uint8_t>(title[i]);
    for (int s = 0; s < 31; ++s) {
        const SongSample& sample = samples_[s];
        size_t header = 20 + 30u * s;
        put_big_endian16(out, header + 22, static_cast<uint16_t>(sample.data.size() / 2));
        out[header + 24] = sample.finetune & 0x0F;
        out[header + 25] = sample.volume;
        put_big_endian16(out, header + 26, static_cast<uint16_t>(sample.loop_start / 2));
        // Counted in 16-bit words, where 1 means no loop: 0 and 2 bytes both give 1, 200 bytes
        // give 100.
        put_big_endian16(out, header + 28, static_cast<uint16_t>(sample.loop_length > 2 ? sample.loop_length / 2 : 1));
    }
    out[950] = static_cast<uint8_t>(orders_.size());
    out[951] = restart_;
    uint8_t highest = 0;
    // At most 128 orders fit before the signature at 1080. The highest one sets how many patterns
    // are written: orders 0 and 2 write patterns 0 to 2.
    for (size_t i = 0; i < orders_.size(); ++i) {
        out[952 + i] = orders_[i];
        if (orders_[i] > highest) highest = orders_[i];
    }
    const char* signature = signature_for(channels_);
    for (int i = 0; i < 4; ++i) out[1080 + i] = static_cast<uint8_t>(signature[i]);
    std::vector<uint8_t> empty(256u * channels_, 0);
    for (size_t p = 0; p <= highest; ++p) {
        const std::vector<uint8_t>& pattern = p < patterns_.size() ? patterns_[p] : empty;
        out.insert(out.end(), pattern.begin(), pattern.end());
    }
    for (const SongSample& sample : samples_)
        for (int8_t b : sample.data) out.push_back(static_cast<uint8_t>(b));
    return out;
}

std::vector<int8_t> triangle_wave(int period, int cycles, int amplitude) {
    std::vector<int8_t> out;
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < period; ++i) {
            // Period 8 and amplitude 4 give phases 0, 2 .. 14 and the bytes 0 2 4 2 0 -2 -4 -2.
            int phase = (4 * amplitude * i) / period;  // 0 .. 4a
            int v = phase < amplitude ? phase : phase < 3 * amplitude ? 2 * amplitude - phase : phase - 4 * amplitude;
            out.push_back(static_cast<int8_t>(v));
        }
    return out;
}

std::vector<int8_t> fading_sine(int period, int length, int amplitude) {
    std::vector<int8_t> out;
    for (int i = 0; i < length; ++i) {
        double envelope = 1.0 - static_cast<double>(i) / length;
        out.push_back(static_cast<int8_t>(std::lround(amplitude * envelope * std::sin(2 * M_PI * i / period))));
    }
    return out;
}

}  // namespace playback_test
