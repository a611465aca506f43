// The intro's song as the launcher really plays it: the recorder runs the
// launcher on the virtual PC with a stand-in intro that lets the song play
// through its first pass, a whole loop and a little more. The card trace
// shows when each row's notes start; the audio shows the levels and the seam
// where the song goes on at its restart position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "launcher/card/card_frequency.h"
#include "launcher_load.h"
#include "mod_file.h"
#include "module.h"
#include "platform/chips/gf1.h"
#include "preview.h"
#include "tests/support/recording/recording.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace modc_test {
namespace {

namespace fs = std::filesystem;
using recording_support::Recording;

constexpr double interrupt_rate = 1193182.0 / 1193.0;  // the player's timer
// Half a tick at the song's tempo (82h, 52 ticks a second): a tick more or
// less on the way shows.
constexpr double timing_tolerance_seconds = 0.5 / 52;
constexpr double max_recording_seconds = 150;  // the stand-in intro ends at about 131 s

// A voice starting, from the trace: the interrupt and output frame it
// happened on, and the card address and frequency it was given.
struct NoteStart {
    uint32_t interrupt;
    uint32_t frame;
    uint8_t voice;
    uint32_t address;
    uint16_t frequency;
};

// What a row of the song starts on one voice; a note without a sample number
// plays with what the channel had, so only its voice is known here.
struct ExpectedStart {
    uint8_t voice;
    std::optional<uint32_t> address;
    std::optional<uint16_t> frequency;
};

std::map<uint32_t, std::vector<NoteStart>> note_starts_by_interrupt(const Recording& rec) {
    uint16_t high[32] = {}, low[32] = {}, frequency[32] = {};
    std::map<uint32_t, std::vector<NoteStart>> out;
    for (const recording_support::VoiceRegister& r : rec.registers) {
        if (!r.write || r.voice >= 32) continue;
        if (r.reg == gf1::position_high) high[r.voice] = r.value;
        if (r.reg == gf1::position_low) low[r.voice] = r.value;
        if (r.reg == gf1::frequency_control) frequency[r.voice] = r.value;
        const bool starts = r.reg == gf1::voice_control && (r.value == 0x00 || r.value == 0x08);
        if (!starts || r.interrupt == 0) continue;
        const uint32_t address = static_cast<uint32_t>(high[r.voice] & 0x1FFF) << 7 | (low[r.voice] >> 9 & 0x7F);
        out[r.interrupt].push_back({r.interrupt, r.frame, r.voice, address, frequency[r.voice]});
    }
    return out;
}

// The notes row `row` of the pattern at `position` starts, tuned as the player tunes them.
std::vector<ExpectedStart> row_starts(const LoadedModule& m, int position, int row) {
    frequency_table_build();
    std::vector<ExpectedStart> out;
    for (int c = 0; c < m.channel_count; ++c) {
        const CellData cell = m.cell(m.order_table[position], row, c);
        const bool held = cell.effect == 3 || cell.effect == 5 || (cell.effect == 0xE && cell.param >> 4 == 0xD);
        if (!cell.period || held) continue;
        ExpectedStart e{static_cast<uint8_t>(c), std::nullopt, std::nullopt};
        if (cell.sample) {
            const SampleInfo& s = m.samples[cell.sample - 1];
            const uint16_t offset = cell.effect == 9 ? static_cast<uint16_t>(cell.param * 256) : 0;
            e.address = s.start + offset;
            const uint16_t period =
                player.finetune_period_table[s.finetune][player.period_index_table[cell.period]];
            e.frequency = player.frequency_table[period];
        }
        out.push_back(e);
    }
    return out;
}

bool same_notes(const std::vector<NoteStart>& got, const std::vector<ExpectedStart>& expected) {
    if (got.size() != expected.size()) return false;
    for (const ExpectedStart& e : expected) {
        const bool found = std::any_of(got.begin(), got.end(), [&](const NoteStart& s) {
            return s.voice == e.voice && (!e.address || s.address == *e.address) &&
                   (!e.frequency || s.frequency == *e.frequency);
        });
        if (!found) return false;
    }
    return true;
}

// The first interrupt after `after` on which exactly the notes of `expected` start.
std::optional<NoteStart> find_row(const std::map<uint32_t, std::vector<NoteStart>>& starts,
                                  const std::vector<ExpectedStart>& expected, uint32_t after) {
    for (auto it = starts.upper_bound(after); it != starts.end(); ++it)
        if (same_notes(it->second, expected)) return it->second.front();
    return std::nullopt;
}

uint32_t interrupts(double seconds) { return seconds > 0 ? static_cast<uint32_t>(seconds * interrupt_rate) : 0; }

double dbfs(double level) { return 20.0 * std::log10(level / 32767.0); }

// The quietest 10 ms of the half second either side of `frame`.
double quietest_window(const Recording& rec, uint32_t frame) {
    const size_t window = rec.audio_rate_hz / 100, half_second = rec.audio_rate_hz / 2;
    double quietest = 1e9;
    for (size_t at = frame - half_second; at + window <= frame + half_second; at += window)
        quietest = std::min(quietest, recording_support::audio_rms(rec, at, window));
    return quietest;
}

struct Song {
    LoadedModule module;
    modc::PreviewResult preview;
    Recording recording;
    std::map<uint32_t, std::vector<NoteStart>> starts;
    std::optional<NoteStart> first, restart, second_restart;
};

class SongRecording : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<uint8_t> bytes = read_bytes(std::string(MUSIC_DIR) + "/NOT_A_.MOD");
        song = new Song;
        song->module = load_with_launcher(bytes);
        if (auto m = modc::read_module(bytes)) {
            modc::PreviewOptions options;
            options.tail_seconds = 0;
            song->preview = modc::render_preview(*m, options);
        }
        {
            const TempFolder folder("song-recording");
            fs::copy_file(std::string(MUSIC_DIR) + "/NOT_A_.MOD", folder.path() / "NOT_A_.MOD");
            song->recording = recording_support::record(RECORDER_PATH, folder.path(), LISTENING_INTRO,
                                                        max_recording_seconds);
        }

        song->starts = note_starts_by_interrupt(song->recording);
        const LoadedModule& m = song->module;
        song->first = find_row(song->starts, row_starts(m, 0, 0), 0);
        if (!song->first) return;
        // The restart position's first row may play at other times too, so
        // each is looked for from a second before the preview has it.
        const std::vector<ExpectedStart> restart_row = row_starts(m, m.restart_position, 0);
        const modc::PreviewResult& p = song->preview;
        song->restart = find_row(song->starts, restart_row,
                                 song->first->interrupt + interrupts(p.restart_seconds - p.first_row_seconds - 1));
        if (!song->restart) return;
        const uint32_t loop_interrupts = interrupts(p.loop_at_seconds - p.loop_target_seconds - 1);
        song->second_restart = find_row(song->starts, restart_row, song->restart->interrupt + loop_interrupts);
    }
    static void TearDownTestSuite() {
        delete song;
        song = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(song->module.load_error, 0);
        ASSERT_TRUE(song->preview.looped);
        ASSERT_EQ(song->recording.exit_status, 0) << song->recording.errors;
        ASSERT_TRUE(song->recording.trace_read);
        ASSERT_TRUE(song->recording.audio_read);
    }

    static double seconds_between(const NoteStart& a, const NoteStart& b) {
        return (static_cast<double>(b.interrupt) - a.interrupt) / interrupt_rate;
    }
    static double first_pass_rms() {
        return recording_support::audio_rms(song->recording, song->first->frame,
                                            song->restart->frame - song->first->frame);
    }

    static Song* song;
};

Song* SongRecording::song = nullptr;

TEST_F(SongRecording, RunsWithoutComplaint) {
    EXPECT_TRUE(song->recording.errors.empty()) << song->recording.errors;
}

// Timing: the song starts with its first row, reaches the restart position
// after the first pass and again one loop later, each within half a tick of the
// preview's count of the player's ticks.
TEST_F(SongRecording, FirstPassAndLoopLastAsLongAsThePlayersTicksCount) {
    ASSERT_TRUE(song->first) << "the first row's notes never start";
    EXPECT_EQ(song->first->interrupt, song->starts.begin()->first) << "notes start before the first row";
    ASSERT_TRUE(song->restart) << "the restart position's first row never follows the last position";
    ASSERT_TRUE(song->second_restart) << "the song does not come round to its restart position a second time";

    const double first_pass = seconds_between(*song->first, *song->restart);
    const double loop = seconds_between(*song->restart, *song->second_restart);
    const modc::PreviewResult& p = song->preview;
    EXPECT_GT(first_pass, 60.0);
    EXPECT_NEAR(first_pass, p.restart_seconds - p.first_row_seconds, timing_tolerance_seconds);
    EXPECT_NEAR(loop, p.loop_at_seconds - p.loop_target_seconds, timing_tolerance_seconds);
    std::printf("first pass %.3f s (preview %.3f s), loop %.3f s (preview %.3f s)\n", first_pass,
                p.restart_seconds - p.first_row_seconds, loop, p.loop_at_seconds - p.loop_target_seconds);
}

// The restart plays on without a pause: no 10 ms around it is near silence.
TEST_F(SongRecording, NoSilentGapWhereTheSongGoesOnAtTheRestartPosition) {
    ASSERT_TRUE(song->first && song->restart && song->second_restart);
    const double floor = first_pass_rms() / 8;
    for (const NoteStart* seam : {&*song->restart, &*song->second_restart}) {
        const double quietest = quietest_window(song->recording, seam->frame);
        EXPECT_GT(quietest, floor) << "around frame " << seam->frame;
        std::printf("quietest 10 ms around the restart at frame %u: %.1f dBFS\n", seam->frame, dbfs(quietest));
    }
}

// Levels: audible, never at the converter's limits, and within a few dB of
// what the preview promised while composing.
TEST_F(SongRecording, AudibleUnclippedAndAsLoudAsThePreview) {
    ASSERT_TRUE(song->first && song->restart);
    const Recording& rec = song->recording;
    const int peak = recording_support::audio_peak(rec, 0, rec.audio.size() / 2);
    const double rms = first_pass_rms();
    EXPECT_LT(peak, 32767);
    EXPECT_GT(rms, 1000.0);
    EXPECT_NEAR(dbfs(peak), 20.0 * std::log10(song->preview.peak), 3.0);
    EXPECT_NEAR(dbfs(rms), 20.0 * std::log10(song->preview.rms), 3.0);
    std::printf("peak %d (%.2f dBFS, preview %.2f), first pass rms %.0f (%.2f dBFS, preview %.2f)\n", peak,
                dbfs(peak), 20.0 * std::log10(song->preview.peak), rms, dbfs(rms),
                20.0 * std::log10(song->preview.rms));
}

}  // namespace
}  // namespace modc_test
