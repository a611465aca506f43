// A run of the recorder on a folder, and its files read back into voice registers and sound.
#include "recording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/host/devices/gf1_port_decoder.h"
#include "recorder_files.h"

namespace recording_support {

namespace {
namespace fs = std::filesystem;

// The register reads and writes of the trace, with the voice and register selected at the time.
bool read_trace(const fs::path& path, std::vector<VoiceRegister>& out) {
    const CardTraceFile trace = read_card_trace(path);
    Gf1PortDecoder card(trace.base_port);
    // Every access passes through the decoder in its recorded order, because earlier selections
    // decide what a data access means; just the register data is kept.
    for (const TracedAccess& a : trace.accesses) {
        const Gf1Access g = card.decode(a.port, a.write, a.wide, a.value);
        if (g.kind == Gf1Access::Kind::register_data)
            out.push_back({a.interrupt, a.frame, g.voice, g.reg, a.value, a.write});
    }
    return trace.read;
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
    // Interrupt 0 stands for accesses outside any timer interrupt, which are left out. The value
    // must match exactly: 00h or 08h written to register 0 counts, 03h does not.
    for (const VoiceRegister& r : registers)
        if (r.write && r.interrupt != 0 && r.reg == 0x00 && (r.value == 0x00 || r.value == 0x08)) out.push_back(r);
    return out;
}

Recording record(const fs::path& recorder, const fs::path& folder, const fs::path& intro, double max_seconds) {
    Recording r;
    fs::path out = folder / "rec";
    fs::path errors = folder / "stderr.txt";
    // The quotes keep a path with spaces together as one argument.
    std::string command = "'" + recorder.string() + "' --quiet --no-frames --folder '" + folder.string() +
                          "' --native-intro '" + intro.string() + "' --out '" + out.string() + "' --max-seconds " +
                          std::to_string(max_seconds) + " 2> '" + errors.string() + "'";
    int status = std::system(command.c_str());
    r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream text(errors, std::ios::binary);
    r.errors.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    // The output is read whatever the exit status was; files that are not there leave their read
    // flags false.
    r.trace_read = read_trace(out / "card_trace.bin", r.registers);
    WavFile audio = read_wav(out / "audio.wav");
    r.audio_read = audio.read;
    r.audio_rate_hz = audio.rate_hz;
    r.audio = std::move(audio.samples);
    return r;
}

double audio_rms(const Recording& r, size_t first, size_t count) {
    double sum = 0;
    size_t n = 0;
    // first and count are in stereo frames of two samples: first 100 and count 50 cover samples
    // 200 to 299. Both channels go into one sum, and n counts the samples really present, so a
    // range past the end gives 0 instead of a division by zero.
    for (size_t i = 2 * first; i < 2 * (first + count) && i < r.audio.size(); ++i, ++n)
        sum += static_cast<double>(r.audio[i]) * r.audio[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

// Takes the same frame range as audio_rms and returns the larger peak of both channels, 0 when the
// range holds no samples.
int audio_peak(const Recording& r, size_t first, size_t count) {
    int peak = 0;
    for (size_t i = 2 * first; i < 2 * (first + count) && i < r.audio.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(r.audio[i])));
    return peak;
}

}  // namespace recording_support
