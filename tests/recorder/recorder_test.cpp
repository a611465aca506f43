// The recorder run as a program, on the launcher and intro as built (and on
// the module, where the build has made one).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/recorder/frame_records.h"
#include "platform/host/dos/sha256.h"
#include "tests/support/swapped_name/swapped_name.h"
#include "tests/support/temp_folder/temp_folder.h"
#include "tools/support/xorshift.h"

namespace {
namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> summary(const fs::path& out) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(read_file(out / "summary.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

std::string sha256_hex(const std::string& bytes) {
    Sha256 h;
    h.add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Sha256::hex(h.finish());
}

uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s.at(at + i));
    return v;
}

class RecorderRun : public ::testing::Test {
protected:
    TempFolder folder{"recorder"};
    const fs::path base = folder.path();

    // Runs the recorder into base/name with `options`; returns its exit status.
    int record(const std::string& name, const std::string& options) {
        std::string command = std::string(RECORDER_PATH) + " --quiet --out " + (base / name).string() + " " +
                              options + " > " + (base / (name + ".log")).string() + " 2>&1";
        fs::create_directories(base);
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(RecorderRun, TwoRunsGiveTheSameBytes) {
    // Bounded, so the frames of two runs stay near 50 MB each.
    ASSERT_EQ(record("a", "--max-seconds 12 --png 5"), record("b", "--max-seconds 12 --png 5"));
    for (const char* file : {"audio.wav", "frames.raw", "card_trace.bin", "summary.txt", "frame_000005.png"}) {
        std::string a = read_file(base / "a" / file), b = read_file(base / "b" / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == b) << file << " differs between two runs";
    }
}

TEST_F(RecorderRun, TwoWholeRunsGiveTheSameSoundAndTrace) {
    ASSERT_EQ(record("a", "--no-frames"), 0);
    ASSERT_EQ(record("b", "--no-frames"), 0);
    for (const char* file : {"audio.wav", "card_trace.bin", "summary.txt"})
        EXPECT_TRUE(read_file(base / "a" / file) == read_file(base / "b" / file)) << file << " differs";
}

bool same_bytes(const fs::path& a, const fs::path& b) {
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    std::vector<char> block_a(1 << 20), block_b(1 << 20);
    while (in_a && in_b) {
        in_a.read(block_a.data(), static_cast<std::streamsize>(block_a.size()));
        in_b.read(block_b.data(), static_cast<std::streamsize>(block_b.size()));
        if (in_a.gcount() != in_b.gcount() ||
            !std::equal(block_a.begin(), block_a.begin() + in_a.gcount(), block_b.begin()))
            return false;
    }
    return !in_a && !in_b;
}

// The waits worked out from the devices' timelines give the recording that
// reading the ports one read at a time gives, frame for frame and sample for
// sample, with every card access at the same point.
TEST_F(RecorderRun, WorkedOutWaitsRecordWhatPolledWaitsRecord) {
    ASSERT_EQ(record("worked_out", ""), 0);
    ASSERT_EQ(record("polled", "--polled-waits"), 0);
    for (const char* file : {"audio.wav", "frames.raw", "card_trace.bin", "summary.txt"}) {
        EXPECT_GT(fs::file_size(base / "polled" / file), 0u) << file;
        EXPECT_TRUE(same_bytes(base / "worked_out" / file, base / "polled" / file)) << file << " differs";
    }
}

TEST_F(RecorderRun, ARunToTheEndSummarisesItself) {
    ASSERT_EQ(record("whole", "--no-frames --no-trace --key-after 35"), 0) << read_file(base / "whole.log");
    auto s = summary(base / "whole");
    EXPECT_EQ(s["ended"], "returned");
    EXPECT_EQ(s["exit_status"], "0");
    EXPECT_EQ(s["keys_pressed"], "1");
    EXPECT_NE(s["console_text"].find("ROM BASIC NOT FOUND."), std::string::npos);
    EXPECT_GE(std::stoull(s["frames"]), 35u) << "the wait for the key alone";
    EXPECT_GT(std::stoull(s["timer_interrupts"]), 0u);

    // The WAV's header agrees with the summary and the length of its data.
    std::string wav = read_file(base / "whole" / "audio.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 24), std::stoul(s["audio_rate_hz"]));
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    EXPECT_EQ((wav.size() - 44) / 4, std::stoull(s["audio_frames"]));
    EXPECT_NEAR(std::stod(s["audio_seconds"]), std::stod(s["virtual_seconds"]), 0.01);
}

TEST_F(RecorderRun, TheLineAtTheEndAgreesWithTheSummary) {
    fs::create_directories(base);
    std::string command = std::string(RECORDER_PATH) + " --no-frames --no-trace --key-after 10 --out " +
                          (base / "told").string() + " > " + (base / "told.log").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto s = summary(base / "told");
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f s of audio", std::stod(s["audio_seconds"]));
    std::string said = read_file(base / "told.log");
    EXPECT_NE(said.find(s["frames"] + " frames, " + s["timer_interrupts"] + " timer interrupts, " + seconds),
              std::string::npos)
        << said;
}

// The digests name what audio.wav holds after its header and what
// frames.raw holds; without the file there is no frames' digest, and the
// sound's is the same.
TEST_F(RecorderRun, TheSummaryNamesTheSoundAndThePicturesByTheirDigests) {
    ASSERT_EQ(record("with", "--max-seconds 4 --no-trace"), 124);
    ASSERT_EQ(record("without", "--max-seconds 4 --no-trace --no-frames"), 124);
    auto with = summary(base / "with"), without = summary(base / "without");
    std::string wav = read_file(base / "with" / "audio.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(with["audio_sha256"], sha256_hex(wav.substr(44)));
    EXPECT_EQ(with["frames_sha256"], sha256_hex(read_file(base / "with" / "frames.raw")));
    EXPECT_FALSE(fs::exists(base / "without" / "frames.raw"));
    EXPECT_EQ(without.count("frames_sha256"), 0u);
    EXPECT_EQ(without["audio_sha256"], with["audio_sha256"]);
}

TEST_F(RecorderRun, TheKeyComesAfterTheFramesAskedFor) {
    ASSERT_EQ(record("short", "--no-frames --no-trace --key-after 10"), 0);
    ASSERT_EQ(record("long", "--no-frames --no-trace --key-after 110"), 0);
    uint64_t short_frames = std::stoull(summary(base / "short")["frames"]);
    uint64_t long_frames = std::stoull(summary(base / "long")["frames"]);
    EXPECT_NEAR(static_cast<double>(long_frames - short_frames), 100.0, 1.0);
}

TEST_F(RecorderRun, AHangIsCutOffAtTheTimeLimit) {
    // Nobody presses the key for a long time: the limit ends the run.
    EXPECT_EQ(record("limit", "--no-frames --key-after 1000000 --max-seconds 2"), 124);
    auto s = summary(base / "limit");
    EXPECT_EQ(s["ended"], "time limit");
    EXPECT_NEAR(std::stod(s["virtual_seconds"]), 2.0, 0.01);
}

TEST_F(RecorderRun, FramesFileHoldsEveryFrame) {
    ASSERT_EQ(record("frames", "--no-trace --png 0-2"), 0);
    FrameFile file(base / "frames" / "frames.raw");
    ASSERT_EQ(file.error(), "");
    // Numbers count up from 0, in the sizes of the display's modes.
    RecordedFrame frame;
    uint64_t count = 0;
    while (file.next(frame)) {
        EXPECT_EQ(frame.number, count);
        EXPECT_LE(frame.kind, 2);
        EXPECT_TRUE((frame.width == 320 && (frame.height == 200 || frame.height == 400)) ||
                    (frame.width == 640 && frame.height == 400));
        ++count;
    }
    EXPECT_EQ(file.error(), "");
    EXPECT_EQ(std::to_string(count), summary(base / "frames")["frames"]);
    for (const char* png : {"frame_000000.png", "frame_000001.png", "frame_000002.png"})
        EXPECT_EQ(read_file(base / "frames" / png).substr(1, 3), "PNG") << png;
}

TEST_F(RecorderRun, TheCardTraceCountsTheTimerInterrupts) {
    ASSERT_EQ(record("trace", "--no-frames"), 0);
    std::string t = read_file(base / "trace" / "card_trace.bin");
    ASSERT_GE(t.size(), 16u);
    EXPECT_EQ(t.substr(0, 8), "GF1TRACE");
    EXPECT_EQ(t[12] | (t[13] << 8), 0x240);
    EXPECT_EQ((t.size() - 16) % 16, 0u);
    EXPECT_EQ(std::to_string((t.size() - 16) / 16), summary(base / "trace")["card_accesses"]);
    uint32_t last_frame = 0;
    for (size_t at = 16; at < t.size(); at += 16) {
        uint32_t frame = le32(t, at + 4);
        uint32_t port = static_cast<uint8_t>(t[at + 8]) | (static_cast<uint8_t>(t[at + 9]) << 8);
        EXPECT_GE(frame, last_frame) << "output frames only move forward";
        EXPECT_TRUE((port >= 0x240 && port < 0x250) || (port >= 0x340 && port < 0x350)) << port;
        last_frame = frame;
    }
}

TEST_F(RecorderRun, WithoutACardTheRunGoesOnUntraced) {
    ASSERT_EQ(record("none", "--no-frames --card-port none"), 0);
    EXPECT_EQ(summary(base / "none")["card_accesses"], "0");
    EXPECT_EQ(summary(base / "none")["exit_status"], "0");
    EXPECT_EQ(read_file(base / "none.log"), "") << "--quiet says nothing of it";
    // Without --quiet, one line says why the run is silent, before the line at the end.
    std::string command = std::string(RECORDER_PATH) + " --no-frames --no-trace --card-port none --out " +
                          (base / "told").string() + " 2>" + (base / "told.err").string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(base / "told.err"),
              "recorder: --card-port none: no sound card in the PC, so the run is silent\n");
}

void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string built_intro() { return read_file(fs::path(RECORDER_PATH).parent_path() / "pilmo.dat"); }

// What a folder may hold as pilmo.dat in place of the intro the build made.
struct NotTheIntro {
    const char* name;
    void (*make)(const fs::path& file);
};

const NotTheIntro not_the_intro[] = {
    {"CutToASixteenth",
     [](const fs::path& f) {
         std::string image = built_intro();
         write_file(f, image.substr(0, image.size() / 16));
     }},
    {"CutToHalf",
     [](const fs::path& f) {
         std::string image = built_intro();
         write_file(f, image.substr(0, image.size() / 2));
     }},
    {"CutByOneByte",
     [](const fs::path& f) {
         std::string image = built_intro();
         write_file(f, image.substr(0, image.size() - 1));
     }},
    {"OneByteChanged",
     [](const fs::path& f) {
         std::string image = built_intro();
         image[image.size() / 2] ^= 0x55;
         write_file(f, image);
     }},
    {"Garbage",
     [](const fs::path& f) {
         std::string bytes(65536, 0);
         Xorshift32 random(12345);
         for (char& c : bytes) c = static_cast<char>(random.next() >> 24);
         write_file(f, bytes);
     }},
    {"AnotherMachinesElf",
     [](const fs::path& f) {
         std::string elf = read_file(STAND_IN_INTRO);
         elf[18] = static_cast<char>(183);  // e_machine: AArch64
         elf[19] = 0;
         write_file(f, elf);
     }},
    {"AnotherSharedObject", [](const fs::path& f) { fs::copy_file(STAND_IN_INTRO, f); }},
    {"Empty", [](const fs::path& f) { write_file(f, ""); }},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); }},
};

TEST_F(RecorderRun, AnythingButThisBuildsIntroAsPilmoDatIsPassedOverToTheClosingMessage) {
    auto folder_with_module = [&](const std::string& name) {
        fs::path folder = base / (name + "_folder");
        fs::create_directories(folder);
        fs::copy_file(fs::path(RECORDER_PATH).parent_path() / "NOT_A_.MOD", folder / "NOT_A_.MOD");
        return folder;
    };
    const std::string options = " --no-frames --key-after 10 --folder ";
    ASSERT_EQ(record("missing", options + folder_with_module("missing").string()), 0);
    const std::string without_intro = read_file(base / "missing" / "summary.txt");
    EXPECT_NE(without_intro.find("ended: returned"), std::string::npos);
    EXPECT_NE(without_intro.find("ROM BASIC NOT FOUND."), std::string::npos);
    for (const NotTheIntro& c : not_the_intro) {
        fs::path folder = folder_with_module(c.name);
        c.make(folder / "pilmo.dat");
        EXPECT_EQ(record(c.name, options + folder.string()), 0)
            << c.name << ": " << read_file(base / (std::string(c.name) + ".log"));
        // Exactly the run without an intro: same frames, sound, card accesses and text.
        EXPECT_EQ(read_file(base / c.name / "summary.txt"), without_intro) << c.name;
    }
}

TEST_F(RecorderRun, RunsAStandInIntroAsNativeCodeOnlyWhenToldTo) {
    fs::path folder = base / "stand_in_folder";
    fs::create_directories(folder);
    fs::copy_file(STAND_IN_INTRO, folder / "pilmo.dat");
    ASSERT_EQ(record("in_folder", "--no-frames --key-after 10 --folder " + folder.string()), 0);
    ASSERT_EQ(record("told", "--no-frames --key-after 10 --folder " + folder.string() + " --native-intro " +
                                 STAND_IN_INTRO),
              0);
    // The stand-in lets 2 s pass: 140 frames more, but only when named on the command line.
    double seconds_in_folder = std::stod(summary(base / "in_folder")["virtual_seconds"]);
    double seconds_told = std::stod(summary(base / "told")["virtual_seconds"]);
    EXPECT_NEAR(seconds_told - seconds_in_folder, 2.0, 0.1);
    EXPECT_EQ(record("no_such", "--native-intro " + (folder / "none.so").string()), 2);
    EXPECT_EQ(record("help", "--help"), 0);
    EXPECT_NE(read_file(base / "help.log").find("NATIVE CODE"), std::string::npos);
}

// --version: the project's version, alone, on standard output.
TEST_F(RecorderRun, SaysItsVersion) {
    fs::create_directories(base);
    std::string command = std::string(RECORDER_PATH) + " --version > " + (base / "out").string() + " 2> " +
                          (base / "err").string();
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read_file(base / "out"), std::string("recorder ") + PROJECT_VERSION + "\n");
    EXPECT_EQ(read_file(base / "err"), "");
}

// A file the run opens, swapped for a FIFO and back as fast as it goes while
// runs start one after another: the folder's intro and module, and the
// module given. No run waits on the FIFO (one that does is killed after
// 10 s, status 137); each takes the file or refuses it.
TEST_F(RecorderRun, NoRunWaitsOnAFileSwappedForAFifo) {
    const fs::path out_folder = fs::path(RECORDER_PATH).parent_path();
    const struct {
        const char* name;
        const char* swapped;
        std::string options;
        std::set<int> statuses;  // each seen at least once
    } cases[] = {
        {"intro", "pilmo.dat", "--max-seconds 1", {0, 124}},  // no intro: the closing message at once
        {"module", "NOT_A_.MOD", "--max-seconds 1", {124}},
        {"given_module", "given.mod", "--length 0.5 --module ", {0, 2}},  // 2: refused as no regular file
    };
    for (const auto& c : cases) {
        fs::path folder = base / (std::string(c.name) + "_folder");
        fs::create_directories(folder);
        for (const char* file : {"pilmo.dat", "NOT_A_.MOD"}) fs::copy_file(out_folder / file, folder / file);
        std::string options = c.options + (c.options.back() == ' ' ? (folder / c.swapped).string() : "");
        std::string command = "timeout -s KILL 10 " + std::string(RECORDER_PATH) +
                              " --quiet --no-frames --no-trace --key-after 1 --folder " + folder.string() +
                              " --out " + (base / c.name).string() + " " + options + " >/dev/null 2>&1";
        std::set<int> seen;
        int runs = 0;
        {
            std::string bytes = read_file(out_folder /
                                          (c.swapped == std::string("pilmo.dat") ? "pilmo.dat" : "NOT_A_.MOD"));
            SwappedName swapped(folder, c.swapped, bytes);
            for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                 std::chrono::steady_clock::now() < until; ++runs) {
                int status = std::system(command.c_str());
                status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                ASSERT_NE(status, 137) << c.name << ": run " << runs << " waited on the FIFO";
                seen.insert(status);
            }
        }
        EXPECT_GT(runs, 10) << c.name;
        for (int status : c.statuses)
            EXPECT_EQ(seen.count(status), 1u) << c.name << ": no run ended with " << status;
    }
}

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(RecorderRun, BadOptionsAreRefusedWithOneLine) {
    fs::create_directories(base);
    write_file(base / "a_file", "");
    const std::string not_a_folder = "--folder " + (base / "a_file").string();
    const std::string no_folder = "--folder " + (base / "none").string();
    for (const std::string& options :
         {std::string("--card-port 245"), std::string("--card-port 300"), std::string("--card-port 0x240"),
          std::string("--max-seconds -1"), std::string("--max-seconds 0"), std::string("--max-seconds 1e10"),
          std::string("--max-seconds inf"), std::string("--max-seconds nan"), std::string("--max-wall-seconds 0"),
          std::string("--max-wall-seconds inf"),
          // Plain decimals only: no other form strtod takes.
          std::string("--max-seconds 0x10"), std::string("--max-seconds ' 16'"), std::string("--max-seconds '16 '"),
          std::string("--max-seconds +16"), std::string("--max-seconds 1e3"), std::string("--max-seconds 16."),
          std::string("--max-seconds .5"), std::string("--max-seconds 1,5"), std::string("--max-wall-seconds 0x10"),
          std::string("--key-after ' 5'"), std::string("--png ' 5'"), std::string("--card-port ' 240'"),
          std::string("--png 5-2"), std::string("--png -5"), std::string("--png 1.5"), std::string("--png 3,"),
          std::string("--png 3-"), std::string("--png-every 0"), std::string("--png-every 1e30"),
          std::string("--png-every 2.5"), std::string("--key-after 1.5"), std::string("--key-after -1"),
          not_a_folder, no_folder, std::string("--bogus"), std::string("--key-after")}) {
        EXPECT_EQ(record("bad", options), 2) << options;
        EXPECT_EQ(lines(read_file(base / "bad.log")), 1u) << options << ": " << read_file(base / "bad.log");
    }
    EXPECT_EQ(record("help", "--help"), 0);
}

// The table of the command line's mistakes and what each says: the option,
// the value and what the option takes; an argument that is no option is
// called what it is.
TEST_F(RecorderRun, AMistakeIsOneLineThatNamesTheOptionTheValueAndWhatIsAllowed) {
    fs::create_directories(base / "a_folder");
    const std::string ports = "210, 220, 230, 240, 250 or 260 (hexadecimal), or none";
    const std::string seconds = "a number of seconds above 0, at most 9000000000 (such as 12 or 0.5)";
    const std::string frames =
        "a list of frame numbers up to 1000000000000 and ranges of them (0,100-110), at most "
        "100000 frames in all";
    const std::string a_folder = (base / "a_folder").string();
    const struct {
        std::string options;
        std::string line;  // after "recorder: "
    } cases[] = {
        {"--bogus", "unknown option --bogus (--help lists the options)"},
        {"--max-seconds=3", "--max-seconds=3: the value goes after a space: --max-seconds 3"},
        {"--quiet=yes", "unknown option --quiet=yes (--help lists the options)"},
        {"out.wav", "stray argument out.wav: the recorder takes options only (--help lists them)"},
        {a_folder, "stray argument " + a_folder +
                       ": the recorder takes options only; to run in that folder: --folder " + a_folder},
        {"--folder", "--folder needs a value: a folder"},
        {"--folder " + (base / "none").string(), "--folder: " + (base / "none").string() + " is not a folder"},
        {"--out ''", "--out: '' is not a folder's name"},
        {"--native-intro ''", "--native-intro: '' is not a file's name"},
        {"--card-port 245", "--card-port: 245 is not " + ports},
        {"--card-port", "--card-port needs a value: " + ports},
        {"--max-seconds 0", "--max-seconds: 0 is not " + seconds},
        {"--max-seconds ' 16'", "--max-seconds: ' 16' is not " + seconds},
        {"--max-seconds 1e3", "--max-seconds: 1e3 is not " + seconds},
        {"--max-seconds", "--max-seconds needs a value: " + seconds},
        {"--max-wall-seconds inf",
         "--max-wall-seconds: inf is not a number of seconds above 0, at most 10000000 (such as 12 or 0.5)"},
        {"--key-after 1.5", "--key-after: 1.5 is not a whole number of frames, at most 1000000000"},
        {"--png 5-2", "--png: 5-2 is not " + frames},
        {"--png", "--png needs a value: " + frames},
        {"--png-every 0", "--png-every: 0 is not a whole number from 1 to 1000000000000"},
        {"--length 2", "--length goes with --module FILE, the module it plays for so long"},
        {"--module " + (base / "none.mod").string() + " --length 2",
         "--module: cannot read " + (base / "none.mod").string() + ": no such file"},
        {"--module " + a_folder + " --length 2", "--module: cannot read " + a_folder + ": not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record("bad", c.options), 2) << c.options;
        EXPECT_EQ(read_file(base / "bad.log"), "recorder: " + c.line + "\n") << c.options;
    }
}

// Every option that sets how much is kept is bounded before anything is
// kept, and the line that refuses a value says the bound.
TEST_F(RecorderRun, AValueBeyondItsBoundIsRefusedWithTheBound) {
    std::string sixty_million;  // 60 ranges of a million frames each, in about 1 KB
    for (int i = 0; i < 60; ++i)
        sixty_million += std::to_string(i * 1'000'000'000ull) + "-" +
                         std::to_string(i * 1'000'000'000ull + 999'999) + ",";
    sixty_million.pop_back();
    const struct {
        std::string options;
        std::string bound;  // part of the one line
    } cases[] = {
        {"--png " + sixty_million, "at most 100000 frames in all"},
        {"--png 0-100000", "at most 100000 frames in all"},
        {"--png 0-50000,50000-99999", "at most 100000 frames in all"},  // counted as listed
        {"--png 1000000000001", "up to 1000000000000"},
        {"--png-every 1000000000001", "from 1 to 1000000000000"},
        {"--key-after 1000000001", "at most 1000000000"},
        {"--max-seconds 9000000001", "at most 9000000000"},
        {"--max-wall-seconds 10000001", "at most 10000000"},
        {"--module " + (fs::path(RECORDER_PATH).parent_path() / "NOT_A_.MOD").string() + " --length 30001",
         "at most 30000"},
    };
    for (const auto& c : cases) {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(record("bound", c.options), 2) << c.options;
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(took, 2.0) << c.options << ": refused only after taking memory";
        std::string said = read_file(base / "bound.log");
        EXPECT_EQ(lines(said), 1u) << said;
        EXPECT_NE(said.find(c.bound), std::string::npos) << c.options << ": " << said;
    }
    // The bound itself is taken.
    ASSERT_EQ(record("most", "--no-frames --no-trace --max-seconds 0.05 --png 0-99999"), 124)
        << read_file(base / "most.log");
    EXPECT_TRUE(fs::exists(base / "most" / "frame_000001.png"));
    EXPECT_EQ(record("decimal", "--no-frames --no-trace --max-seconds 0.05 --max-wall-seconds 10.5"), 124);
}

// What the recorder says on standard output is written as its files are:
// if it cannot go there, one line on standard error says so, and status 2.
TEST_F(RecorderRun, AReportThatCannotBeWrittenEndsWithOneLineAndStatusTwo) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_directories(base);
    const fs::path log = base / "full.log";
    auto run = [&](const std::string& options) {
        std::string command = std::string(RECORDER_PATH) + " --out " + (base / "full").string() + " " + options +
                              " >/dev/full 2>" + log.string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::string options : {"--no-frames --no-trace --max-seconds 0.1", "--help"}) {
        EXPECT_EQ(run(options), 2) << options;
        std::string said = read_file(log);
        EXPECT_EQ(lines(said), 1u) << options << ": " << said;
        EXPECT_NE(said.find("cannot write to standard output: No space left on device"), std::string::npos)
            << options << ": " << said;
    }
    // The recording itself is whole: only the line at the end was lost.
    EXPECT_EQ(summary(base / "full")["ended"], "time limit");
    // Nothing to say: nothing lost.
    EXPECT_EQ(run("--quiet --no-frames --no-trace --max-seconds 0.1"), 124);
    EXPECT_EQ(read_file(log), "");
}

TEST_F(RecorderRun, AFileThatCannotBeWrittenEndsTheRunWithOneLineNamingItAndNoSummary) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* file : {"frames.raw", "audio.wav", "card_trace.bin", "frame_000003.png", "summary.txt"}) {
        fs::path out = base / "full";
        fs::remove_all(out);
        fs::create_directories(out);
        fs::create_symlink("/dev/full", out / file);
        if (std::string(file) != "summary.txt")
            write_file(out / "summary.txt", "ended: returned\n");  // an old run's
        EXPECT_EQ(record("full", "--png 3 --max-seconds 5"), 2) << file;
        std::string said = read_file(base / "full.log");
        EXPECT_EQ(lines(said), 1u) << file << ": " << said;
        EXPECT_NE(said.find((out / file).string()), std::string::npos) << said;
        if (std::string(file) != "summary.txt") {
            EXPECT_FALSE(fs::exists(out / "summary.txt")) << file;
        }
    }
}

// Frame records in a frames.raw; -1 if they do not add up.
int64_t frame_records(const fs::path& path) {
    FrameFile file(path);
    RecordedFrame frame;
    int64_t count = 0;
    while (file.next(frame)) ++count;
    return file.error().empty() ? count : -1;
}

// What the files of a recording cut short hold is whole and what its summary counts.
void expect_whole_recording(const fs::path& out, const std::string& label) {
    auto s = summary(out);
    std::string wav = read_file(out / "audio.wav");
    ASSERT_GE(wav.size(), 44u) << label;
    EXPECT_EQ(le32(wav, 4), wav.size() - 8) << label;
    EXPECT_EQ(le32(wav, 40), wav.size() - 44) << label;
    EXPECT_EQ(std::to_string((wav.size() - 44) / 4), s["audio_frames"]) << label;
    std::string trace = read_file(out / "card_trace.bin");
    EXPECT_EQ(std::to_string((trace.size() - 16) / 16), s["card_accesses"]) << label;
    EXPECT_EQ(std::to_string(frame_records(out / "frames.raw")), s["frames"]) << label;
    EXPECT_EQ(sha256_hex(wav.substr(44)), s["audio_sha256"]) << label;
    EXPECT_EQ(sha256_hex(read_file(out / "frames.raw")), s["frames_sha256"]) << label;
}

TEST_F(RecorderRun, AWallClockLimitEndsARunWhoseProgramsStopAdvancingVirtualTime) {
    // Frozen: no port is read again, so only the watchdog can end the run.
    // Crawling: virtual time moves a thousand times slower than real time.
    for (const char* intro : {FROZEN_INTRO, CRAWLING_INTRO}) {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(record("stuck", std::string("--max-wall-seconds 1 --native-intro ") + intro), 124) << intro;
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(took, 30.0) << intro;
        auto s = summary(base / "stuck");
        EXPECT_EQ(s["ended"], "wall-clock limit") << intro;
        EXPECT_EQ(s["exit_status"], "124") << intro;
        expect_whole_recording(base / "stuck", intro);
    }
}

// The recorder started in the background with `options`, its standard
// output and error into `log`; `prefix` is a command that runs it.
pid_t start_recorder(const fs::path& log, const std::vector<std::string>& options, const char* prefix = nullptr) {
    std::vector<std::string> words;
    if (prefix) words.push_back(prefix);
    words.push_back(RECORDER_PATH);
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out);
    return pid;
}

// Waits for `pid` at most `seconds`; its wait status, or -1 (then killed).
int wait_for(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// SIGTERM, SIGINT or SIGHUP in the middle of a run: the recording stops at
// the end of a frame, every file is whole and says what it holds, and the
// process ends as the signal ends one. A run frozen in a program that takes
// no step is cut off the same way, 5 s on.
TEST_F(RecorderRun, ASignalStopsTheRecordingWithEveryFileWhole) {
    fs::create_directories(base);
    const struct {
        const char* name;
        int signal;
        const char* intro;
    } cases[] = {{"term", SIGTERM, nullptr},
                 {"int", SIGINT, nullptr},
                 {"hup", SIGHUP, nullptr},
                 {"frozen", SIGTERM, FROZEN_INTRO}};
    for (const auto& c : cases) {
        fs::path out = base / c.name;
        // Long enough to be in the middle: the closing message's wait, 100000 s of it.
        std::vector<std::string> options = {"--out",      out.string(),    "--key-after",
                                            "1000000000", "--max-seconds", "100000"};
        if (c.intro) options.insert(options.end(), {"--native-intro", c.intro});
        fs::path log = base / (std::string(c.name) + ".log");
        pid_t pid = start_recorder(log, options);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, c.signal);
        int status = wait_for(pid, 20);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": " << status << ": " << read_file(log);
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        auto s = summary(out);
        EXPECT_EQ(s["ended"], "interrupted") << c.name;
        EXPECT_EQ(s["exit_status"], std::to_string(128 + c.signal)) << c.name;
        if (!c.intro) {
            EXPECT_GT(std::stod(s["virtual_seconds"]), 1.0) << c.name;
        }
        expect_whole_recording(out, c.name);
        EXPECT_NE(read_file(log).find("(interrupted)"), std::string::npos) << read_file(log);
    }
}

// A signal the recorder was started ignoring (as nohup starts it) stays ignored.
TEST_F(RecorderRun, ASignalIgnoredFromTheStartStaysIgnored) {
    fs::create_directories(base);
    fs::path log = base / "nohup.log";
    pid_t pid = start_recorder(log,
                               {"--out", (base / "nohup").string(), "--no-frames", "--no-trace", "--key-after",
                                "1000000000", "--max-seconds", "3000"},
                               "nohup");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGHUP);
    int status = wait_for(pid, 60);
    ASSERT_TRUE(WIFEXITED(status)) << status << ": " << read_file(log);
    EXPECT_EQ(WEXITSTATUS(status), 124);
    EXPECT_EQ(summary(base / "nohup")["ended"], "time limit");
}

// --- a module of one's own: --module FILE --length S ---

// The 16-bit stereo frames of a WAV's data (after its 44-byte header).
std::string wav_data(const fs::path& wav) { return read_file(wav).substr(44); }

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
