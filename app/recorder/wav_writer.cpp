// audio.wav written as the samples come, its header completed on close.
#include "wav_writer.h"

#include <algorithm>
#include <array>

#include "little_endian.h"

namespace {
constexpr uint16_t channels = 2;
constexpr uint16_t bits = 16;
static_assert(WavWriter::frame_bytes == channels * bits / 8);
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, Digest digest, uint64_t data_limit_bytes)
    : file_(path), frame_limit_(std::min(data_limit_bytes, most_data_bytes) / frame_bytes) {
    if (digest == Digest::taken) hash_.emplace();
    std::array<uint8_t, header_bytes> blank{};
    file_.write(blank.data(), blank.size());  // filled in by close()
}

void WavWriter::on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) {
    if (full_) return;  // the file ends where its header can count
    if (frames > frame_limit_ - frames_) {
        frames = static_cast<size_t>(frame_limit_ - frames_);
        full_ = true;
    }
    rate_hz_ = rate_hz;
    // Little-endian samples, as the host (x86, WebAssembly) keeps them.
    size_t bytes = frame_bytes * frames;
    file_.write(left_right, bytes);
    if (hash_) hash_->add(reinterpret_cast<const uint8_t*>(left_right), bytes);
    frames_ += frames;
}

std::optional<Sha256::Digest> WavWriter::sha256() const {
    if (!hash_) return std::nullopt;
    return Sha256(*hash_).finish();
}

bool WavWriter::close() {
    if (closed_) return file_.ok();
    closed_ = true;
    auto data_bytes = static_cast<uint32_t>(frames_ * frame_bytes);  // at most most_data_bytes
    std::array<uint8_t, header_bytes> h{};
    auto tag = [&](int at, const char* four) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(four[i]);
    };
    tag(0, "RIFF");
    put_le<uint32_t>(&h[4], static_cast<uint32_t>(header_bytes - 8) + data_bytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put_le<uint32_t>(&h[16], 16);
    put_le<uint16_t>(&h[20], 1);  // PCM
    put_le<uint16_t>(&h[22], channels);
    put_le<uint32_t>(&h[24], rate_hz_);
    put_le<uint32_t>(&h[28], rate_hz_ * channels * (bits / 8));
    put_le<uint16_t>(&h[32], channels * (bits / 8));
    put_le<uint16_t>(&h[34], bits);
    tag(36, "data");
    put_le<uint32_t>(&h[40], data_bytes);
    file_.write_at(0, h.data(), h.size());
    return file_.close();
}
