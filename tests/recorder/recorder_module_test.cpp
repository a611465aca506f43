// The recorder run as a program on a module of one's own: --module FILE,
// its layouts, lengths, and files that are no module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/support/xorshift.h"
#include "recorder_run.h"

namespace {
using namespace recorder_test;

// --- a module of one's own: --module FILE --length S ---

size_t frames_in_common(const std::string& a, const std::string& b) {
    auto [at_a, at_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(at_a - a.begin()) / 4;
}

int loudest(const std::string& data) {
    int most = 0;
    for (size_t at = 0; at + 1 < data.size(); at += 2)
        most = std::max(most, std::abs(static_cast<int16_t>(static_cast<uint8_t>(data[at]) |
                                                            (static_cast<uint8_t>(data[at + 1]) << 8))));
    return most;
}

// The first frame that is not silent.
size_t first_sound(const std::string& data) {
    size_t at = 0;
    while (at < data.size() && data[at] == 0) ++at;
    return at / 4;
}

const fs::path test_modules = TEST_MODULE_DIR;
const fs::path intro_song = fs::path(RECORDER_PATH).parent_path() / "NOT_A_.MOD";
constexpr size_t card_rate_hz = 30870;

// Every layout the loader takes: 15 samples, and 31 with each signature.
TEST_F(RecorderRun, AModuleOfEachLayoutPlaysAsTheFoldersModuleWould) {
    const std::string quiet = " --no-frames --no-trace --key-after 10";
    ASSERT_EQ(record("intro_song", "--module " + intro_song.string() + " --length 2" + quiet), 0);
    for (const char* name : {"15SMP", "EFFECTS", "FLT4", "6CHN", "8CHN", "OCTA"}) {
        fs::path module = test_modules / (std::string(name) + ".MOD");
        // The reference: the module as the folder's NOT_A_.MOD under the
        // stand-in intro, which lets (at least) the same 2 s pass.
        fs::path folder = base / (std::string(name) + "_folder");
        fs::create_directories(folder);
        fs::copy_file(module, folder / "NOT_A_.MOD");
        std::string reference = std::string(name) + "_reference";
        ASSERT_EQ(record(reference, "--folder " + folder.string() + " --native-intro " + STAND_IN_INTRO + quiet),
                  0);
        ASSERT_EQ(record(name, "--module " + module.string() + " --length 2" + quiet), 0)
            << read_file(base / (std::string(name) + ".log"));

        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(base / name)) written.push_back(entry.path().filename());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"audio.wav", "summary.txt"})) << name;
        auto s = summary(base / name);
        EXPECT_EQ(s["ended"], "returned") << name;
        EXPECT_EQ(s["exit_status"], "0") << name;
        EXPECT_EQ(s["keys_pressed"], "1") << name;
        EXPECT_NE(s["console_text"].find("ROM BASIC NOT FOUND."), std::string::npos) << name;

        // Sample for sample what the folder's module gives from its song's
        // start on (the first sound in each), through the 2 s of the music
        // (the stand-in's 2 s began 21 interrupts before the song's first
        // tick), and audibly not the intro's song.
        std::string played = wav_data(base / name / "audio.wav");
        std::string whole_run = wav_data(base / reference / "audio.wav");
        ASSERT_GE(first_sound(whole_run), first_sound(played)) << name;
        size_t song_start = first_sound(whole_run) - first_sound(played);
        size_t same = frames_in_common(played, whole_run.substr(4 * song_start));
        EXPECT_GE(same, 2 * card_rate_hz - 21 * card_rate_hz / 1000) << name;
        EXPECT_GT(loudest(played.substr(0, same * 4)), 1000) << name;
        EXPECT_LT(frames_in_common(played, wav_data(base / "intro_song" / "audio.wav")), card_rate_hz / 10) << name;
    }
}

TEST_F(RecorderRun, AModulePlaysForTheLengthGiven) {
    const std::string quiet = " --no-frames --no-trace --key-after 10 --module " +
                              (test_modules / "FLT4.MOD").string();
    ASSERT_EQ(record("short", quiet + " --length 1.5"), 0);
    // Longer than the usual limit of 300 s: the limit grows with the length.
    ASSERT_EQ(record("long", quiet + " --length 330"), 0);
    double short_seconds = std::stod(summary(base / "short")["virtual_seconds"]);
    double long_seconds = std::stod(summary(base / "long")["virtual_seconds"]);
    // The closing message's key waits for whole frames: within one frame.
    EXPECT_NEAR(long_seconds - short_seconds, 328.5, 1 / 70.0);
    EXPECT_EQ(summary(base / "long")["ended"], "returned");
    // A limit given still holds.
    EXPECT_EQ(record("cut", quiet + " --length 330 --max-seconds 20"), 124);
    EXPECT_EQ(summary(base / "cut")["ended"], "time limit");
}

// A module's render is its WAV file, as a tracker player's is: the summary
// leaves the sound's digest out (frames.raw's stays when it is written),
// while the intro's recording, against which the page's is compared, keeps it.
TEST_F(RecorderRun, AModulesRenderLeavesTheSoundsDigestOut) {
    const std::string module = " --key-after 10 --length 1 --module " + (test_modules / "FLT4.MOD").string();
    ASSERT_EQ(record("sound", "--no-frames --no-trace" + module), 0);
    ASSERT_EQ(record("all", module), 0);
    ASSERT_EQ(record("intro", "--no-frames --no-trace --max-seconds 1"), 124);
    auto sound = summary(base / "sound"), all = summary(base / "all");
    EXPECT_EQ(sound.count("audio_sha256"), 0u);
    EXPECT_EQ(all.count("audio_sha256"), 0u);
    EXPECT_EQ(sound["audio_frames"], all["audio_frames"]);
    EXPECT_EQ(std::stoull(sound["audio_frames"]), card_rate_hz);
    EXPECT_EQ(all["frames_sha256"], sha256_hex(read_file(base / "all" / "frames.raw")));
    EXPECT_EQ(summary(base / "intro")["audio_sha256"], sha256_hex(wav_data(base / "intro" / "audio.wav")));
}

// Whatever the file holds, the loader reads it as a module (without a
// signature it is the 15-sample layout) and the run ends as usual.
TEST_F(RecorderRun, AFileThatIsNoModulePlaysWhatTheLoaderMakesOfIt) {
    fs::create_directories(base);
    std::string random(300000, 0);
    Xorshift32 generator(987654321);
    for (char& c : random) c = static_cast<char>(generator.next() >> 24);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"empty", ""}, {"text", std::string(5000, 'A') + "not a module\n"}, {"random", random}};
    for (const auto& f : files) {
        write_file(base / (std::string(f.name) + ".bin"), f.bytes);
        ASSERT_EQ(record(f.name, "--no-frames --no-trace --key-after 10 --length 1 --module " +
                                     (base / (std::string(f.name) + ".bin")).string()),
                  0)
            << f.name << ": " << read_file(base / (std::string(f.name) + ".log"));
        auto s = summary(base / f.name);
        EXPECT_EQ(s["ended"], "returned") << f.name;
        EXPECT_NE(s["console_text"].find("ROM BASIC NOT FOUND."), std::string::npos) << f.name;
        EXPECT_GT(std::stod(s["virtual_seconds"]), 1.0) << f.name;
    }
    // Nothing in it to play: the card stays silent.
    EXPECT_EQ(loudest(wav_data(base / "empty" / "audio.wav")), 0);

    // Without --quiet one line on standard error says how the file was read;
    // a module with a signature gets none.
    const struct {
        fs::path module;
        std::string said;
    } told[] = {
        {base / "text.bin", "recorder: " + (base / "text.bin").string() +
                                ": no 31-sample module's signature at byte 1080, so the launcher's loader read it "
                                "as a 15-sample module\n"},
        {test_modules / "FLT4.MOD", ""},
    };
    for (const auto& t : told) {
        std::string command = std::string(RECORDER_PATH) + " --no-frames --no-trace --key-after 10 --length 1" +
                              " --module " + t.module.string() + " --out " + (base / "told").string() +
                              " > /dev/null 2> " + (base / "told.err").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << t.module;
        EXPECT_EQ(read_file(base / "told.err"), t.said) << t.module;
    }
}

// The loader refuses it: one line names the file and the loader's error,
// the status is 1 and no recording is left.
TEST_F(RecorderRun, AModuleTooLargeForDosMemorySaysSoInOneLine) {
    // 8 channels, 244 patterns (the order list names pattern 243), cut
    // short after the header: the rest reads as empty cells.
    std::string header(1084, 0);
    header[950] = 1;
    header.replace(1080, 4, "8CHN");
    fs::create_directories(base);
    for (int patterns : {243, 244}) {
        header[952] = static_cast<char>(patterns - 1);
        write_file(base / "large.mod", header);
        int status = record("large", "--no-frames --no-trace --key-after 10 --length 5 --module " +
                                         (base / "large.mod").string());
        std::string said = read_file(base / "large.log");
        if (patterns == 243) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(said, "") << "the largest that fits";
            EXPECT_GT(std::stod(summary(base / "large")["virtual_seconds"]), 5.0);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(said, "recorder: " + (base / "large.mod").string() +
                                ": the launcher's loader refused it: load error 3, not enough DOS memory for "
                                "its patterns or the loader's buffer\n");
            EXPECT_FALSE(fs::exists(base / "large" / "audio.wav"));
            EXPECT_FALSE(fs::exists(base / "large" / "summary.txt"));
        }
    }
}

TEST_F(RecorderRun, AModuleThatCannotBeReadOrABadLengthIsRefusedWithOneLine) {
    fs::create_directories(base / "a_folder");
    const std::string module = " --module " + (test_modules / "FLT4.MOD").string();
    const struct {
        std::string options;
        std::string said;  // part of the one line
    } cases[] = {
        {"--length 2 --module " + (base / "none.mod").string(), (base / "none.mod").string()},
        {"--length 2 --module " + (base / "a_folder").string(), "not a regular file"},
        {"--length 2 --module", "--module"},
        {"--length 2", "--module"},
        {"--loops 2", "--module"},
        {module + " --loops -1", "--loops"},
        {module + " --loops 1000001", "--loops"},
        {module + " --loops", "--loops"},
        {module + " --card-port none", "--card-port none"},
        {module + " --length 0", "--length"},
        {module + " --length -1", "--length"},
        {module + " --length nan", "--length"},
        {module + " --length inf", "--length"},
        {module + " --length 30001", "--length"},
        {module + " --length 2s", "--length"},
        {module + " --length", "--length"},
        {module + " --length 2 --native-intro " + STAND_IN_INTRO, "--native-intro"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record("bad", c.options), 2) << c.options;
        std::string said = read_file(base / "bad.log");
        EXPECT_EQ(lines(said), 1u) << c.options << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.options << ": " << said;
        EXPECT_FALSE(fs::exists(base / "bad" / "audio.wav")) << c.options;
    }
}
}  // namespace
