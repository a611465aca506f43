// The preview run: the launcher on a virtual PC with the module in a folder of
// its own, the card's output kept from the player's start, and the song's
// position watched between ticks to find where it loops.
#include "preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "app/recorder/wav_writer.h"
#include "app/session/launcher_session.h"
#include "launcher/launcher_texts.h"
#include "launcher/player/player_state.h"
#include "platform/chips/pit.h"
#include "tools/support/temporary_folder.h"

namespace modc {

namespace {
constexpr Nanoseconds look_every = 250'000;  // well under a timer period: one interrupt at most between looks
constexpr double full_scale = 32767.0;

// Muted channels keep only the effects that steer the whole song (position
// jump, pattern break, speed and tempo), so that the rest plays as before.
Module muted(const Module& module, unsigned mute_mask) {
    Module m = module;
    for (size_t at = 0; at + 4 <= m.patterns.size(); at += 4) {
        const int channel = static_cast<int>(at / 4 % m.channels);
        if (!(mute_mask >> channel & 1)) continue;
        uint8_t* cell = &m.patterns[at];
        const int effect = cell[2] & 0x0F;
        const bool steers = effect == 0xB || effect == 0xD || effect == 0xF;
        cell[0] = cell[1] = 0;
        cell[2] = steers ? static_cast<uint8_t>(effect) : 0;
        if (!steers) cell[3] = 0;
    }
    return m;
}

// Where the song stands between two ticks: what a row tick changes.
struct SongPosition {
    uint32_t row_cursor;
    uint16_t order_position;
    uint16_t row;
    bool operator<(const SongPosition& o) const {
        return std::tie(row_cursor, order_position, row) < std::tie(o.row_cursor, o.order_position, o.row);
    }
};

SongPosition position_now() { return {player.row_cursor, player.order_position, player.row}; }

// One preview run: the launcher on a virtual PC, from the player's start to
// the intro's end, with the card's output and the player's rows watched.
class Run : public AudioSink, public PortObserver {
public:
    explicit Run(const PreviewOptions& options) : options_(options) {}

    // The player starts when its timer divisor is complete: the second byte to port 40h.
    void on_port(uint16_t port, bool write, bool, uint16_t) override {
        if (!write || port != pit::channel_0_port || started_) return;
        if (++divisor_bytes_ < 2) return;
        VirtualPc& pc = VirtualPc::current();
        pc.machine.card.sync();
        started_ = true;
        result.rate = static_cast<int>(pc.machine.card.output_rate_hz());
        start_frame_ = pc.machine.card.frames_rendered();
        start_interrupt_ = pc.machine.timer_interrupts();
    }

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override {
        for (size_t f = 0; f < frames; ++f, ++frames_seen_) {
            if (!started_ || frames_seen_ < start_frame_ || rate_hz != static_cast<uint32_t>(result.rate)) continue;
            result.stereo.push_back(left_right[2 * f]);
            result.stereo.push_back(left_right[2 * f + 1]);
        }
    }

    // The intro's place: time passes while the song plays, watched between
    // every two timer interrupts, until the preview has what it needs.
    void listen() {
        VirtualPc& pc = VirtualPc::current();
        const double rate = pc.machine.pit.rate_hz();
        uint16_t last_count = player.ms_since_tick;
        SongPosition before = position_now();
        for (;;) {
            pc.machine.spend(look_every);
            const double seconds = static_cast<double>(pc.machine.timer_interrupts() - start_interrupt_) / rate;
            // A tick sets the count back to 0; between ticks it only grows.
            const bool ticked = player.ms_since_tick < last_count;
            last_count = player.ms_since_tick;
            if (ticked && player.tick_counter == player.speed) {
                row_played(before, seconds);
                before = position_now();
            }
            if (options_.seconds > 0 ? seconds >= options_.seconds : seconds >= stop_seconds_) break;
            if (seconds >= options_.max_seconds) break;
        }
        pc.machine.card.flush();
    }

    void finish(double seconds_wanted) {
        size_t frames = result.stereo.size() / 2;
        if (result.rate > 0) frames = std::min(frames, static_cast<size_t>(seconds_wanted * result.rate));
        result.stereo.resize(frames * 2);
        double sum_squares = 0;
        size_t pass = result.looped ? std::min(frames, static_cast<size_t>(result.loop_at_seconds * result.rate))
                                    : frames;
        for (size_t f = 0; f < frames; ++f) {
            const int l = result.stereo[2 * f], r = result.stereo[2 * f + 1];
            result.peak = std::max({result.peak, std::abs(l) / full_scale, std::abs(r) / full_scale});
            if (std::abs(l) >= full_scale || std::abs(r) >= full_scale) ++result.clipped;
            if (f < pass) sum_squares += 0.5 * (double(l) * l + double(r) * r) / (full_scale * full_scale);
        }
        result.rms = pass > 0 ? std::sqrt(sum_squares / pass) : 0.0;
    }

    double stop_seconds() const { return stop_seconds_; }
    PreviewResult result;

private:
    void row_played(const SongPosition& before, double seconds) {
        if (!first_row_seen_) {
            first_row_seen_ = true;
            result.first_row_seconds = seconds;
        }
        // A pattern start past the last position goes on at the restart position.
        if (result.restart_seconds < 0 && before.row >= rows_per_pattern &&
            static_cast<uint8_t>(before.order_position) >= player.song_length)
            result.restart_seconds = seconds;
        if (result.looped) return;
        const SongPosition after = position_now();
        auto seen = first_seen_.find(after);
        if (seen == first_seen_.end()) {
            first_seen_.emplace(after, seconds);
            return;
        }
        // The song stands where it stood after an earlier row: from here on it repeats.
        result.looped = true;
        result.loop_at_seconds = seconds;
        result.loop_target_seconds = seen->second;
        stop_seconds_ = seconds + options_.tail_seconds;
    }

    const PreviewOptions& options_;
    int divisor_bytes_ = 0;
    bool started_ = false;
    bool first_row_seen_ = false;
    uint64_t start_frame_ = 0;
    uint64_t frames_seen_ = 0;
    uint64_t start_interrupt_ = 0;
    double stop_seconds_ = 1e300;
    std::map<SongPosition, double> first_seen_;
};

Run* running = nullptr;
void listening_intro() { running->listen(); }

}  // namespace

PreviewResult render_preview(const Module& module, const PreviewOptions& options) {
    // A folder of its own for the module the launcher loads.
    const TemporaryFolder folder("modc-preview");
    const std::vector<uint8_t> bytes = write_module(muted(module, options.mute_mask));
    {
        std::ofstream out(folder.path() / module_file_name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Run run(options);
    running = &run;
    {
        LauncherSetup setup;
        setup.folder = folder.path();
        setup.intro = {listening_intro};
        LauncherSession session(setup);
        session.pc.bios.press_key(' ');  // for the closing message
        session.run({nullptr, &run, &run});
    }
    running = nullptr;
    run.finish(options.seconds > 0 ? options.seconds : std::min(run.stop_seconds(), options.max_seconds));
    return run.result;
}

std::string write_wav(const std::string& path, const PreviewResult& audio) {
    WavWriter wav(path, WavWriter::Digest::left_out);
    wav.on_audio(audio.stereo.data(), audio.stereo.size() / 2, static_cast<uint32_t>(audio.rate));
    return wav.close() ? std::string() : wav.file().error();
}

}  // namespace modc
