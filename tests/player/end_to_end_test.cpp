// The whole launcher on the virtual PC through the recorder: a module built
// here plays its notes on the expected voices at the expected interrupts,
// with the expected frequencies tick by tick, and the card's output is
// audible and does not clip. Debian's tecnoballz modules play as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "launcher/card/card_frequency.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "tests/support/recording/recording.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace player_test {
namespace {

namespace fs = std::filesystem;
using namespace recording_support;

constexpr uint32_t interrupts_per_tick = 20;  // 50 ticks a second
constexpr uint32_t ticks_per_row = 6;
constexpr uint32_t interrupts_per_row = interrupts_per_tick * ticks_per_row;
// How long the stand-in intros let the music play.
constexpr double short_listening_seconds = 6;
constexpr double long_listening_seconds = 20;

void write_module(const fs::path& folder, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder / "NOT_A_.MOD", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One cycle of a triangle wave of `period` bytes, repeated `cycles` times, peak `amplitude`.
std::vector<uint8_t> triangle_wave(int period, int cycles, int amplitude) {
    std::vector<uint8_t> out;
    for (int c = 0; c < cycles; ++c)
        for (int i = 0; i < period; ++i) {
            int phase = (4 * amplitude * i) / period;  // 0 .. 4a
            int v = phase < amplitude       ? phase
                    : phase < 3 * amplitude ? 2 * amplitude - phase
                                            : phase - 4 * amplitude;
            out.push_back(static_cast<uint8_t>(v));
        }
    return out;
}

// A sine of `period` bytes that fades out linearly over `length` bytes.
std::vector<uint8_t> fading_sine(int period, int length, int amplitude) {
    std::vector<uint8_t> out;
    for (int i = 0; i < length; ++i) {
        double envelope = 1.0 - static_cast<double>(i) / length;
        out.push_back(static_cast<uint8_t>(std::lround(amplitude * envelope * std::sin(2 * M_PI * i / period))));
    }
    return out;
}

const char* signature_for(uint16_t channels) { return channels == 4 ? "M.K." : channels == 6 ? "6CHN" : "8CHN"; }

uint16_t note_period(int note) { return player.finetune_period_table[0][note]; }

uint16_t card_frequency(uint16_t period) {
    frequency_table_build();
    return player.frequency_table[period];
}

// Channel c plays sample 1 or 2 on row 2c of pattern 0, note 12 + 2c; the
// last channel then plays arpeggio 037 for a row; a break ends the pattern.
// Pattern 1 plays one note on channel 0 and breaks after four rows. The song
// then starts again.
struct TestSong {
    uint16_t channels;
    ModuleBuilder file;
    uint32_t rows_per_loop;

    explicit TestSong(uint16_t n)
        : channels(n), file(ModuleBuilder::with_signature(signature_for(n))), rows_per_loop(2u * n + 2 + 4) {
        file.blank_patterns().song(2, 127).orders({0, 1});
        // Lengths and loops in words; a loop of one word is none.
        file.sample(1, {1024, 0, 64, 0, 1024, triangle_wave(64, 32, 100)});
        file.sample(2, {6000, 0, 64, 0, 1, fading_sine(48, 12000, 100)});
        for (uint16_t c = 0; c < n; ++c) {
            uint8_t sample = static_cast<uint8_t>(1 + c % 2);
            file.note(0, 2 * c, c, sample, note_period(12 + 2 * c), 0xC, 0x30);
        }
        file.note(0, 2 * n, n - 1, 0, 0, 0x0, 0x37);
        file.note(0, 2 * n + 1, 0, 0, 0, 0xD, 0x00);
        file.note(1, 0, 0, 1, note_period(24), 0xC, 0x40);
        file.note(1, 3, 0, 0, 0, 0xD, 0x00);
    }

    struct Start {
        uint32_t row_index;  // rows since the song's first row
        uint8_t voice;
        uint16_t period;
    };
    std::vector<Start> starts(uint32_t loops) const {
        std::vector<Start> out;
        for (uint32_t k = 0; k < loops; ++k) {
            for (uint16_t c = 0; c < channels; ++c)
                out.push_back({k * rows_per_loop + 2 * c, static_cast<uint8_t>(c), note_period(12 + 2 * c)});
            out.push_back({k * rows_per_loop + 2 * channels + 2, 0, note_period(24)});
        }
        return out;
    }
};

class EndToEnd : public ::testing::TestWithParam<uint16_t> {};

TEST_P(EndToEnd, NotesStartOnTimeWithTheirFrequenciesAndSoundWithoutClipping) {
    const uint16_t channels = GetParam();
    TestSong song(channels);
    TempFolder folder("playback-e2e");
    write_module(folder.path(), song.file.bytes());
    Recording rec = record(RECORDER_PATH, folder.path(), SHORT_LISTENING_INTRO, short_listening_seconds + 10);
    ASSERT_EQ(rec.exit_status, 0) << rec.errors;
    ASSERT_TRUE(rec.trace_read);
    ASSERT_TRUE(rec.audio_read);

    std::vector<VoiceRegister> starts = rec.voice_starts();
    ASSERT_FALSE(starts.empty());
    const uint32_t first = starts[0].interrupt;
    // The music plays from the player's start to the intro's end.
    uint32_t loops = static_cast<uint32_t>(short_listening_seconds * 50 / ticks_per_row / song.rows_per_loop);
    std::vector<TestSong::Start> expected = song.starts(loops);
    ASSERT_GE(starts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TestSong::Start& e = expected[i];
        uint32_t interrupt = first + e.row_index * interrupts_per_row;
        EXPECT_EQ(starts[i].interrupt, interrupt) << "start " << i;
        EXPECT_EQ(starts[i].voice, e.voice) << "start " << i;
        std::vector<uint16_t> f = rec.writes(interrupt, e.voice, 0x01);
        ASSERT_EQ(f.size(), 1u) << "start " << i;
        EXPECT_EQ(f[0], card_frequency(e.period)) << "start " << i;
    }

    // Every used voice gets its frequency on every tick; the arpeggio's
    // row plays the note, then notes +3, +7, +0, +3, +7.
    const uint8_t last = static_cast<uint8_t>(channels - 1);
    const int base = 12 + 2 * last;
    const int arpeggio[] = {0, 3, 7, 0, 3, 7};
    for (uint32_t t = 0; t < ticks_per_row; ++t) {
        uint32_t interrupt = first + 2 * channels * interrupts_per_row + t * interrupts_per_tick;
        for (uint8_t v = 0; v < channels; ++v) EXPECT_EQ(rec.writes(interrupt, v, 0x01).size(), 1u) << int(v);
        uint16_t expected_frequency = card_frequency(note_period(base + arpeggio[t]));
        EXPECT_EQ(rec.writes(interrupt, last, 0x01), std::vector<uint16_t>{expected_frequency}) << "tick " << t;
    }

    // Audible after every start, and never at the converter's limits.
    const size_t window = rec.audio_rate_hz / 10;
    for (size_t i = 0; i < expected.size(); ++i) {
        size_t from = starts[i].frame + rec.audio_rate_hz / 100;
        EXPECT_GT(audio_rms(rec, from, window), 500.0) << "start " << i;
    }
    size_t frames = rec.audio.size() / 2;
    EXPECT_GT(frames, static_cast<size_t>(short_listening_seconds * rec.audio_rate_hz));
    EXPECT_LT(audio_peak(rec, 0, frames), 32767);
    EXPECT_TRUE(rec.errors.empty()) << rec.errors;
}

INSTANTIATE_TEST_SUITE_P(Channels, EndToEnd, ::testing::Values(4, 6, 8),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                             return std::to_string(info.param) + "Channels";
                         });

// The "M.K." modules of the tecnoballz-data package (one of its .mod files is another format).
std::vector<fs::path> tecnoballz_modules() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(TECNOBALLZ_DIR, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".mod") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        char signature[4] = {};
        in.seekg(1080);
        if (in.read(signature, 4) && std::memcmp(signature, "M.K.", 4) == 0) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// They change the speed but never the tempo: every voice starts on a voice
// phase, a whole number of 20-interrupt ticks after the first.
TEST(TecnoballzModules, LoadAndPlayOnTheTickAudiblyWithoutClipping) {
    std::vector<fs::path> modules = tecnoballz_modules();
    if (modules.empty()) GTEST_SKIP() << "no M.K. modules under " << TECNOBALLZ_DIR;
    for (const fs::path& module : modules) {
        SCOPED_TRACE(module.filename().string());
        TempFolder folder("playback-e2e-" + module.stem().string());
        fs::copy_file(module, folder.path() / "NOT_A_.MOD");
        Recording rec = record(RECORDER_PATH, folder.path(), LONG_LISTENING_INTRO, long_listening_seconds + 10);
        ASSERT_EQ(rec.exit_status, 0) << rec.errors;
        EXPECT_TRUE(rec.errors.empty()) << rec.errors;
        ASSERT_TRUE(rec.audio_read);
        std::vector<VoiceRegister> starts = rec.voice_starts();
        EXPECT_GE(starts.size(), 4u);  // the sparsest, tecnoballz.mod, starts 8 notes in 20 s
        for (const VoiceRegister& s : starts)
            EXPECT_EQ((s.interrupt - starts[0].interrupt) % interrupts_per_tick, 0u) << s.interrupt;
        size_t frames = rec.audio.size() / 2;
        EXPECT_GT(audio_rms(rec, 0, frames), 300.0);
        EXPECT_LT(audio_peak(rec, 0, frames), 32767);
    }
}

}  // namespace
}  // namespace player_test
