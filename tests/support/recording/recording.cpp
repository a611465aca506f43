#include "recording.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace playback_test {

namespace {
namespace fs = std::filesystem;

constexpr uint16_t voice_select = 0x102;
constexpr uint16_t register_select = 0x103;
constexpr uint16_t data_low = 0x104;
constexpr uint16_t data_high = 0x105;

std::vector<uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }

bool read_trace(const fs::path& path, std::vector<VoiceRegister>& out) {
    std::vector<uint8_t> bytes = file_bytes(path);
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "GF1TRACE", 8) != 0) return false;
    uint16_t base = u16(&bytes[12]);
    uint8_t voice = 0, reg = 0;
    for (size_t at = 16; at + 16 <= bytes.size(); at += 16) {
        const uint8_t* r = &bytes[at];
        uint32_t interrupt = u32(r), frame = u32(r + 4);
        uint16_t port = static_cast<uint16_t>(u16(r + 8) - base), value = u16(r + 10);
        bool write = r[12] & 1, wide = r[12] & 2;
        if (write && port == voice_select) voice = static_cast<uint8_t>(value);
        else if (write && port == register_select) reg = static_cast<uint8_t>(value);
        else if ((port == data_low && wide) || (port == data_high && !wide))
            out.push_back({interrupt, frame, voice, reg, value, write});
    }
    return true;
}

bool read_wav(const fs::path& path, uint32_t& rate, std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes = file_bytes(path);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    bool format_ok = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = u32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        size_t available = std::min<size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format_ok = u16(body) == 1 && u16(body + 2) == 2 && u16(body + 14) == 16;
            rate = u32(body + 4);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            samples.resize(available / 2);
            std::memcpy(samples.data(), body, samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return format_ok;
}
}  // namespace

std::vector<uint16_t> Recording::writes(uint32_t interrupt, uint8_t voice, uint8_t reg) const {
    std::vector<uint16_t> out;
    for (const VoiceRegister& r : registers)
        if (r.write && r.interrupt == interrupt && r.voice == voice && r.reg == reg) out.push_back(r.value);
    return out;
}

std::vector<VoiceRegister> Recording::voice_starts() const {
    std::vector<VoiceRegister> out;
    for (const VoiceRegister& r : registers)
        if (r.write && r.interrupt != 0 && r.reg == 0x00 && (r.value == 0x00 || r.value == 0x08)) out.push_back(r);
    return out;
}

Recording record(const fs::path& recorder, const fs::path& folder, const fs::path& intro, double max_seconds) {
    Recording r;
    fs::path out = folder / "rec";
    fs::path errors = folder / "stderr.txt";
    std::string command = "'" + recorder.string() + "' --quiet --no-frames --folder '" + folder.string() +
                          "' --native-intro '" + intro.string() + "' --out '" + out.string() +
                          "' --max-seconds " + std::to_string(max_seconds) +
                          " 2> '" + errors.string() + "'";
    int status = std::system(command.c_str());
    r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<uint8_t> text = file_bytes(errors);
    r.errors.assign(text.begin(), text.end());
    r.trace_read = read_trace(out / "card_trace.bin", r.registers);
    r.audio_read = read_wav(out / "audio.wav", r.audio_rate_hz, r.audio);
    return r;
}

double audio_rms(const Recording& r, size_t first, size_t count) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 2 * first; i < 2 * (first + count) && i < r.audio.size(); ++i, ++n)
        sum += static_cast<double>(r.audio[i]) * r.audio[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

int audio_peak(const Recording& r, size_t first, size_t count) {
    int peak = 0;
    for (size_t i = 2 * first; i < 2 * (first + count) && i < r.audio.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(r.audio[i])));
    return peak;
}

}  // namespace playback_test
