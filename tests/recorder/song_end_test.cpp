// A module's song played to its end by the recorder: where the launcher's
// player first comes back to where it has been, through the returns asked
// for, or for the seconds asked for.
// The modules are built here, their ends worked out from rows, ticks and
// the timer's rate.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module_builder.h"
#include "recorder_run.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The timer runs at 1193182 / 1193 interrupts a second; at the start rate
// of 50 ticks a second a tick comes every 20th of them.
constexpr double interrupt_seconds = 1193.0 / 1193182.0;
constexpr double seconds_of(int ticks) { return ticks * 20 * interrupt_seconds; }
constexpr double card_rate_hz = 30870;
// A tick lands on the interrupt it is due on, within a few microseconds.
constexpr double tick_tolerance = 20e-6;

constexpr uint8_t jump = 0xB, pattern_break = 0xD, extended = 0xE, set_speed = 0xF;
constexpr uint16_t note_c = 428;

using recorder_test::read_file;
using recorder_test::summary;

void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Four channels of empty cells, `length` positions 0, 1, 2, ... and the
// restart position; a looping sample and a note of it on the first row,
// so that there is a song to hear.
ModuleBuilder song(uint8_t length, uint8_t restart, size_t patterns = 3) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    std::vector<uint8_t> orders;
    for (size_t p = 0; p < patterns; ++p) orders.push_back(static_cast<uint8_t>(p));
    b.blank_patterns().song(length, restart).orders(orders);
    b.sample(1, {.words = 64, .volume = 64, .loop_start = 0, .loop_length = 64});
    b.note(0, 0, 2, 1, note_c);
    return b;
}

class SongEnd : public ::testing::Test {
protected:
    TempFolder folder{"song_end"};
    const fs::path base = folder.path();

    // The recorder on `module` into base/name; its exit status.
    int record(const std::string& name, const std::vector<uint8_t>& module, const std::string& options) {
        fs::path file = base / (name + ".mod");
        write_file(file, module);
        std::string command = std::string(RECORDER_PATH) + " --quiet --no-frames --no-trace --key-after 10 --out " +
                              (base / name).string() + " --module " + file.string() + " " + options + " > " +
                              (base / (name + ".log")).string() + " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string said(const std::string& name) { return read_file(base / (name + ".log")); }
};

// Each module's first pass in ticks (rows times the speed), worked out by
// hand from its order list, jumps and breaks, and what the WAV holds.
TEST_F(SongEnd, EndsWhereThePlayerFirstComesBackToWhereItHasBeen) {
    const struct {
        const char* name;
        ModuleBuilder module;
        std::string options;
        int song_ticks;    // the first pass
        int played_ticks;  // what audio.wav holds
    } cases[] = {
        // Positions 0, 1, then 2 up to its row 31, which jumps back to 1.
        {"jump_back", song(3, 0).note(2, 31, 0, 0, 0, jump, 1), "", (64 + 64 + 32) * 6, (64 + 64 + 32) * 6},
        // Position 0 breaks at row 15 into position 1 at row 32; 2 whole; then position 0 again.
        {"break_into_a_later_pattern", song(3, 0).note(0, 15, 1, 0, 0, pattern_break, 0x32), "", (16 + 32 + 64) * 6,
         (16 + 32 + 64) * 6},
        // After position 2 the song starts again at 1: it has come back. One
        // more return is 1 and 2 once more.
        {"restart_position", song(3, 1), "--loops 1", 3 * 64 * 6, (3 * 64 + 2 * 64) * 6},
        // Length 0: every pattern start restarts, at position 2, whose pattern
        // sets speed 3: that one pattern, once.
        {"song_length_0", song(0, 2).note(2, 0, 3, 0, 0, set_speed, 3), "", 64 * 3, 64 * 3},
        // A jump past the song's end restarts it: position 0, then row 0 of 1.
        {"jump_past_the_end", song(3, 0).note(1, 0, 0, 0, 0, jump, 0x7F), "", 65 * 6, 65 * 6},
        // A jump and a break on one row: back to row 5 of this very position.
        {"back_within_a_pattern", song(1, 0).note(0, 10, 0, 0, 0, jump, 0).note(0, 10, 1, 0, 0, pattern_break, 5),
         "", 11 * 6, 11 * 6},
        // E6x (a pattern loop elsewhere) is nothing to this player: one pattern, straight through.
        {"pattern_loop_not_played",
         song(1, 0).note(0, 0, 0, 0, 0, extended, 0x60).note(0, 3, 0, 0, 0, extended, 0x62), "", 64 * 6, 64 * 6},
        // Speed 2 from row 0 on: the row that sets it already lasts 2 ticks.
        {"speed_set", song(1, 0).note(0, 0, 1, 0, 0, set_speed, 2), "", 64 * 2, 64 * 2},
        // One pattern at two positions: the second is new ground.
        {"a_pattern_twice", song(3, 0).orders({0, 0, 1}), "", 3 * 64 * 6, 3 * 64 * 6},
        // Three more returns of a one-pattern song.
        {"loops", song(1, 0), "--loops 3", 64 * 6, 4 * 64 * 6},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(record(c.name, c.module.bytes(), c.options), 0) << c.name << ": " << said(c.name);
        auto s = summary(base / c.name);
        ASSERT_TRUE(s.count("song_seconds")) << c.name;
        EXPECT_NEAR(std::stod(s["song_seconds"]), seconds_of(c.song_ticks), tick_tolerance) << c.name;
        // audio.wav: the song from its first row tick, the frames between that tick and the last.
        EXPECT_NEAR(std::stod(s["audio_frames"]), seconds_of(c.played_ticks) * card_rate_hz, 1.5) << c.name;
        EXPECT_EQ(std::stoull(s["audio_frames"]) * 4 + 44, fs::file_size(base / c.name / "audio.wav")) << c.name;
        EXPECT_EQ(s["ended"], "returned") << c.name;
        EXPECT_EQ(said(c.name), "") << c.name;
    }
}

// The WAV begins with the song: its first note sounds as the voice phase
// after the first tick starts it, 5 interrupts in, not after the loading.
TEST_F(SongEnd, TheSoundBeginsWithTheSongsFirstRow) {
    ASSERT_EQ(record("start", song(1, 0).bytes(), "--length 1"), 0) << said("start");
    std::string data = read_file(base / "start" / "audio.wav").substr(44);
    // Voices at rest on a sample's byte sound it at the card's floor: a
    // sample value or two.
    size_t first = 0;
    while (first + 1 < data.size() &&
           std::abs(static_cast<int16_t>(static_cast<uint8_t>(data[first]) | static_cast<uint8_t>(data[first + 1])
                                                                                 << 8)) < 100)
        first += 2;
    double at = static_cast<double>(first / 4) / card_rate_hz;
    EXPECT_GT(at, 4 * interrupt_seconds);
    EXPECT_LT(at, 7 * interrupt_seconds);
}

// --length: exactly that much of the song, to the sample, round and round
// as the player goes; with --loops as well, whichever ends first.
TEST_F(SongEnd, ALengthGivenIsPlayedToTheSample) {
    const std::vector<uint8_t> module = song(3, 0).note(2, 31, 0, 0, 0, jump, 1).bytes();  // a pass of 960 ticks
    const struct {
        const char* name;
        std::string options;
        double seconds;
    } cases[] = {
        {"shorter", "--length 2.5", 2.5},
        {"longer", "--length 30", 30},
        {"loops_first", "--length 30 --loops 0", seconds_of(960)},
        {"length_first", "--length 2.5 --loops 4", 2.5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(record(c.name, module, c.options), 0) << c.name << ": " << said(c.name);
        auto s = summary(base / c.name);
        if (c.seconds == seconds_of(960))
            EXPECT_NEAR(std::stod(s["audio_frames"]), c.seconds * card_rate_hz, 1.5) << c.name;
        else EXPECT_EQ(s["audio_frames"], std::to_string(std::llround(c.seconds * card_rate_hz))) << c.name;
        // The first pass is found whenever the length reaches it.
        EXPECT_EQ(s.count("song_seconds"), c.seconds > seconds_of(960) - 1 ? 1u : 0u) << c.name;
    }
}

// A song that does not come back within the time limit ends there, and says so.
TEST_F(SongEnd, ASongThatDoesNotComeBackIsStoppedByTheTimeLimit) {
    // Speed 31 at 12 ticks a second: one pattern lasts 165 s.
    ModuleBuilder slow = song(1, 0).note(0, 0, 0, 0, 0, set_speed, 0x1F).note(0, 0, 1, 0, 0, set_speed, 0x20);
    EXPECT_EQ(record("slow", slow.bytes(), "--max-seconds 20"), 124);
    auto s = summary(base / "slow");
    EXPECT_EQ(s["ended"], "time limit");
    EXPECT_EQ(s.count("song_seconds"), 0u);
    EXPECT_NE(said("slow").find("did not come back"), std::string::npos) << said("slow");
    EXPECT_NE(said("slow").find("20 s"), std::string::npos) << said("slow");
}
}  // namespace
