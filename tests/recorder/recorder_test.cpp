// The recorder run as a program: whole runs of the launcher and intro as
// built, what its files hold, and what it runs as pilmo.dat.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/recorder/frame_records.h"
#include "tools/support/xorshift.h"
#include "recorder_run.h"

namespace {
using namespace recorder_test;

// The two exit statuses are compared with each other, not with a fixed value, because a bounded
// run may end at its limit.
TEST_F(RecorderRun, TwoRunsGiveTheSameBytes) {
    // Bounded, so the frames of two runs stay near 50 MB each.
    ASSERT_EQ(record("a", "--max-seconds 12 --png 5"), record("b", "--max-seconds 12 --png 5"));
    for (const char* file : {"audio.wav", "frames.raw", "card_trace.bin", "summary.txt", "frame_000005.png"}) {
        std::string a = read_file(base / "a" / file), b = read_file(base / "b" / file);
        // Without this check, a file that neither run wrote would pass the comparison below, as
        // read_file gives "" for both.
        EXPECT_FALSE(a.empty()) << file;
        // EXPECT_TRUE on a == b instead of EXPECT_EQ, so that a failure names the file and doesn't
        // print megabytes of binary data.
        EXPECT_TRUE(a == b) << file << " differs between two runs";
    }
}

// No time limit here, so the runs go on to their normal end. Leaving the frames out is what keeps
// runs of full length affordable.
TEST_F(RecorderRun, TwoWholeRunsGiveTheSameSoundAndTrace) {
    ASSERT_EQ(record("a", "--no-frames"), 0);
    ASSERT_EQ(record("b", "--no-frames"), 0);
    for (const char* file : {"audio.wav", "card_trace.bin", "summary.txt"})
        EXPECT_TRUE(read_file(base / "a" / file) == read_file(base / "b" / file)) << file << " differs";
}

// Compares in blocks of 1 MiB, so a long frames.raw never has to fit in memory. A file that can't
// be opened counts as different, even from another missing one.
bool same_bytes(const fs::path& a, const fs::path& b) {
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    std::vector<char> block_a(1 << 20), block_b(1 << 20);
    // A read that comes up short sets the stream's end and fail flags, which ends the loop after
    // its block has been compared. For two files of 2.5 MiB the rounds read 1, 1 and 0.5 MiB. A
    // size that is an exact multiple takes one more round, with 0 bytes on both sides.
    while (in_a && in_b) {
        in_a.read(block_a.data(), static_cast<std::streamsize>(block_a.size()));
        in_b.read(block_b.data(), static_cast<std::streamsize>(block_b.size()));
        // gcount differs as soon as one file ends earlier, which catches a file that is merely a
        // prefix of the other. It also bounds the comparison, since the rest of each block still
        // holds bytes from the round before.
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
        // Two empty files would count as the same, so the polled run must have written something.
        // file_size throws if the file is missing.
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
    // The key is held back for 35 frames, so a run can't have fewer. The rest of the run adds to
    // that, hence a lower bound and not an exact count.
    EXPECT_GE(std::stoull(s["frames"]), 35u) << "the wait for the key alone";
    EXPECT_GT(std::stoull(s["timer_interrupts"]), 0u);

    // The WAV's header agrees with the summary and the length of its data.
    std::string wav = read_file(base / "whole" / "audio.wav");
    // Stops the test here if the header is incomplete: the reads below would throw, and size() -
    // 44 is unsigned and would wrap round to a huge number.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // In a WAV file with the plain 44-byte header, offset 24 holds the sample rate and offset 40
    // the length of the data in bytes.
    EXPECT_EQ(le32(wav, 24), std::stoul(s["audio_rate_hz"]));
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    // A frame is two 16-bit samples, 4 bytes, so 400 bytes of data make 100 frames.
    EXPECT_EQ((wav.size() - 44) / 4, std::stoull(s["audio_frames"]));
    EXPECT_NEAR(std::stod(s["audio_seconds"]), std::stod(s["virtual_seconds"]), 0.01);
}

// Builds its own command instead of calling record(), which passes --quiet: the closing line
// looked for here is what the run prints without that option.
TEST_F(RecorderRun, TheLineAtTheEndAgreesWithTheSummary) {
    fs::create_directories(base);
    std::string command = std::string(RECORDER_PATH) + " --no-frames --no-trace --key-after 10 --out " +
                          (base / "told").string() + " > " + (base / "told.log").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto s = summary(base / "told");
    char seconds[32];
    // Brings the summary's figure to three decimals, the form the closing line uses, so that 12.5
    // is looked for as "12.500 s of audio".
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
    // Both runs are cut at the same virtual time, so their sound can be compared by digest
    // although only one of them writes frames.
    ASSERT_EQ(record("with", "--max-seconds 4 --no-trace"), 124);
    ASSERT_EQ(record("without", "--max-seconds 4 --no-trace --no-frames"), 124);
    auto with = summary(base / "with"), without = summary(base / "without");
    std::string wav = read_file(base / "with" / "audio.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(with["audio_sha256"], sha256_hex(wav.substr(44)));
    EXPECT_EQ(with["frames_sha256"], sha256_hex(read_file(base / "with" / "frames.raw")));
    EXPECT_FALSE(fs::exists(base / "without" / "frames.raw"));
    // count() and not [], because [] would insert the missing field and couldn't tell it from an
    // empty one.
    EXPECT_EQ(without.count("frames_sha256"), 0u);
    EXPECT_EQ(without["audio_sha256"], with["audio_sha256"]);
}

// Takes the difference of two runs, so that the frames before and after the wait for the key
// cancel out and needn't be known: 110 - 10 leaves 100, give or take one. Were the longer run the
// shorter, the unsigned difference would wrap to a huge value and fail too.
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
    // A 16-bit value, low byte first: 0x40 | (0x02 << 8) is 0x240, the base port of a run that
    // names no --card-port.
    EXPECT_EQ(t[12] | (t[13] << 8), 0x240);
    EXPECT_EQ((t.size() - 16) % 16, 0u);
    // After the 16-byte header each access takes 16 bytes, so a trace of 176 bytes holds (176 -
    // 16) / 16 = 10 of them.
    EXPECT_EQ(std::to_string((t.size() - 16) / 16), summary(base / "trace")["card_accesses"]);
    uint32_t last_frame = 0;
    for (size_t at = 16; at < t.size(); at += 16) {
        uint32_t frame = le32(t, at + 4);
        uint32_t port = static_cast<uint8_t>(t[at + 8]) | (static_cast<uint8_t>(t[at + 9]) << 8);
        // Equal values are allowed, as several accesses can fall within one output frame.
        EXPECT_GE(frame, last_frame) << "output frames only move forward";
        // The card answers in two blocks of sixteen ports, the second 0x100 above the first: 0x240
        // to 0x24F and 0x340 to 0x34F.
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

// The build puts the intro beside the recorder's own program, which is where this reads it from.
std::string built_intro() { return read_file(fs::path(RECORDER_PATH).parent_path() / "pilmo.dat"); }

// What a folder may hold as pilmo.dat in place of the intro the build made.
struct NotTheIntro {
    const char* name;
    // Called with a path where nothing exists yet, and has to put something there itself. A plain
    // function pointer is enough because the lambdas in the table capture nothing.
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
    // Gives each case a folder with the module but no pilmo.dat, so that what the case puts there
    // is the one difference from the reference run. The folder is called name_folder because
    // base/name is the run's output.
    auto folder_with_module = [&](const std::string& name) {
        fs::path folder = base / (name + "_folder");
        fs::create_directories(folder);
        fs::copy_file(fs::path(RECORDER_PATH).parent_path() / "NOT_A_.MOD", folder / "NOT_A_.MOD");
        return folder;
    };
    const std::string options = " --no-frames --key-after 10 --folder ";
    ASSERT_EQ(record("missing", options + folder_with_module("missing").string()), 0);
    // The reference for the cases below. The whole text is compared, so the summary must not
    // contain anything that depends on the name of the folder or of the run.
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

// The same shared object is offered in two ways. As the folder's pilmo.dat it is passed over;
// named with --native-intro it runs, and shows that it did by the virtual time it lets pass.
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
    // A path that doesn't exist is refused with status 2; the run doesn't fall back to the
    // folder's intro.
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
}  // namespace
