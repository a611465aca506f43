#include "wav_writer.h"

#include <array>

namespace {
constexpr uint16_t channels = 2;
constexpr uint16_t bits = 16;
constexpr size_t header_size = 44;

void put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
    put16(at, static_cast<uint16_t>(v));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
}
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
    if (closed_) return file_.ok();
    closed_ = true;
    uint32_t data_bytes = static_cast<uint32_t>(frames_ * channels * (bits / 8));
    std::array<uint8_t, header_size> h{};
    auto tag = [&](int at, const char* four) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(four[i]);
    };
    tag(0, "RIFF");
    put32(&h[4], 36 + data_bytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], channels);
    put32(&h[24], rate_hz_);
    put32(&h[28], rate_hz_ * channels * (bits / 8));
    put16(&h[32], channels * (bits / 8));
    put16(&h[34], bits);
    tag(36, "data");
    put32(&h[40], data_bytes);
    file_.write_at(0, h.data(), h.size());
    return file_.close();
}
