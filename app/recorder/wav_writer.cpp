/*
 * Streams samples to disk behind a blank header, which close() overwrites once length and rate are
 * known. File, hash and frame count advance together in on_audio, and the header's sizes come from
 * that count.
 */
#include "wav_writer.h"

#include <array>

#include "little_endian.h"

namespace {
constexpr uint16_t channels = 2;
constexpr uint16_t bits = 16;
constexpr size_t header_size = 44;
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path) : file_(path) {
    std::array<uint8_t, header_size> blank{};
    file_.write(blank.data(), blank.size());  // filled in by close()
}

void WavWriter::on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) {
    rate_hz_ = rate_hz;
    // Little-endian samples, as the host (x86, WebAssembly) keeps them.
    size_t bytes = sizeof(int16_t) * channels * frames;
    file_.write(left_right, bytes);
    hash_.add(reinterpret_cast<const uint8_t*>(left_right), bytes);
    frames_ += frames;
}

bool WavWriter::close() {
    // A repeated call only reports the status again.
    if (closed_) return file_.ok();
    closed_ = true;
    // Four bytes a frame: 1000 frames give 4000.
    uint32_t data_bytes = static_cast<uint32_t>(frames_ * channels * (bits / 8));
    std::array<uint8_t, header_size> h{};
    auto tag = [&](int at, const char* four) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(four[i]);
    };
    tag(0, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put_le<uint32_t>(&h[4], 36 + data_bytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put_le<uint32_t>(&h[16], 16);
    put_le<uint16_t>(&h[20], 1);  // PCM
    put_le<uint16_t>(&h[22], channels);
    put_le<uint32_t>(&h[24], rate_hz_);
    // Bytes per second: 44100 Hz gives 176400.
    put_le<uint32_t>(&h[28], rate_hz_ * channels * (bits / 8));
    put_le<uint16_t>(&h[32], channels * (bits / 8));
    put_le<uint16_t>(&h[34], bits);
    tag(36, "data");
    put_le<uint32_t>(&h[40], data_bytes);
    file_.write_at(0, h.data(), h.size());
    return file_.close();
}
