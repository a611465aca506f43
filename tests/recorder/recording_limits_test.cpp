// What a recording's files can count, and a run that fills one or that a
// signal stops: the WAV ends at the last whole sample frame its header can
// count, the card trace before a field that would not fit, and the face ends
// the run there, or at the end of the frame a signal comes in.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <vector>

#include "app/recorder/card_trace.h"
#include "app/recorder/recording_face.h"
#include "app/recorder/wav_writer.h"
#include "platform/host/virtual_pc.h"
#include "recorded_files.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

using recorder_test::le32;
using recorder_test::read_file;

std::vector<int16_t> counting_frames(size_t frames, int16_t from) {
    std::vector<int16_t> samples(2 * frames);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(from + i);
    return samples;
}

// The RIFF chunk's size is 32 bits and counts the data and the 36 header
// bytes after it; a sample frame is 4 bytes.
TEST(WavLimit, TheDataEndsAtTheLastWholeFrameTheHeaderCanCount) {
    constexpr uint64_t riff_most = 0xFFFFFFFF;
    EXPECT_EQ(WavWriter::most_data_bytes, 4294967256u);
    EXPECT_LE(36 + WavWriter::most_data_bytes, riff_most);
    EXPECT_GT(36 + WavWriter::most_data_bytes + 4, riff_most);
}

struct CutCase {
    const char* name;
    std::vector<size_t> blocks;  // sample frames handed on, one block after another
    uint64_t kept;               // of a limit of 10 frames
    bool full;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class WavCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(WavCut, KeepsTheFramesThatFitAndAHeaderThatCountsThem) {
    TempFolder folder("wav_cut");
    fs::path path = folder.path() / "audio.wav";
    // A part of a frame does not count.
    WavWriter wav(path, WavWriter::Digest::taken, 10 * WavWriter::frame_bytes + 3);
    int16_t next = 0;
    std::string expected;
    for (size_t frames : GetParam().blocks) {
        std::vector<int16_t> block = counting_frames(frames, next);
        next = static_cast<int16_t>(next + block.size());
        expected.append(reinterpret_cast<const char*>(block.data()), block.size() * 2);
        wav.on_audio(block.data(), frames, 30870);
    }
    ASSERT_TRUE(wav.close()) << wav.file().error();
    expected.resize(GetParam().kept * WavWriter::frame_bytes);
    EXPECT_EQ(wav.frames(), GetParam().kept);
    EXPECT_EQ(wav.full(), GetParam().full);
    std::string file = read_file(path);
    ASSERT_EQ(file.size(), 44 + expected.size());
    EXPECT_EQ(le32(file, 4), 36 + expected.size());
    EXPECT_EQ(le32(file, 24), 30870u);
    EXPECT_EQ(le32(file, 40), expected.size());
    EXPECT_EQ(file.substr(44), expected) << "the first frames, whole";
    Sha256 hash;
    hash.add(reinterpret_cast<const uint8_t*>(expected.data()), expected.size());
    EXPECT_EQ(wav.sha256(), std::optional(hash.finish()));
}

INSTANTIATE_TEST_SUITE_P(Blocks, WavCut,
                         ::testing::Values(CutCase{"WithinTheLimit", {4, 5}, 9, false},
                                           CutCase{"ToTheLimit", {6, 4}, 10, false},
                                           CutCase{"ABlockAcrossTheLimit", {6, 6}, 10, true},
                                           CutCase{"ABlockAfterTheLimit", {10, 1}, 10, true},
                                           CutCase{"OneBlockBeyond", {25}, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card trace's interrupt number and output frame are 32 bits; an access
// either would not fit is not written, nor any after it.
TEST(CardTraceLimit, EndsBeforeAnOutputFrameItsFieldCannotHold) {
    TempFolder folder("trace_limit");
    VirtualPc pc(folder.path());
    fs::path path = folder.path() / "card_trace.bin";
    CardTrace trace(path, pc, 100);  // output frames up to 100
    const uint16_t voice_select = pc.machine.card.base_port() + 0x102;
    pc.machine.spend(1'000'000);  // 1 ms: 44 frames at the card's first rate
    trace.on_port(voice_select, true, false, 1);
    EXPECT_FALSE(trace.full());
    pc.machine.spend(2'000'000);  // 132 frames
    trace.on_port(voice_select, true, false, 2);
    trace.on_port(voice_select, true, false, 3);  // none after it either
    EXPECT_TRUE(trace.full());
    EXPECT_EQ(trace.accesses(), 1u);
    ASSERT_TRUE(trace.close()) << trace.file().error();
    std::string file = read_file(path);
    ASSERT_EQ(file.size(), 16u + 16u);
    EXPECT_NEAR(le32(file, 16 + 4), 44.1, 1.0) << "the access at 1 ms";
    EXPECT_EQ(static_cast<uint8_t>(file[16 + 10]), 1u);
}

// A program that only lets time pass, for the face to end.
void let_time_pass() {
    for (;;) VirtualPc::current().machine.spend(100'000);
}

struct FaceRun {
    TempFolder folder{"recording_face"};
    RecorderOptions options;
    RecordingFiles files;
    std::atomic<int> stop_signal{0};

    // Runs let_time_pass under a RecordingFace whose WAV holds `wav_frames`.
    int run(uint64_t wav_frames, const char*& ended, VirtualPc& pc) {
        options.out = folder.path();
        options.max_seconds = 100;
        WavWriter wav(folder.path() / "audio.wav", WavWriter::Digest::taken, wav_frames * WavWriter::frame_bytes);
        files.wav = &wav;
        WallClockLimit wall(600, [] {});
        RecordingFace face(options, files, wall, stop_signal);
        LockedAudio audio(files);
        pc.set_face(&face);
        pc.machine.card.set_sink(&audio);
        int status = pc.dos.run(let_time_pass, "WAIT.COM");
        wall.stop();
        pc.machine.card.set_sink(nullptr);
        ended = face.ended();
        frames_written = wav.frames();
        return status;
    }
    uint64_t frames_written = 0;
};

TEST(RecordingFaceLimit, AFullWavEndsTheRunAsALimit) {
    FaceRun r;
    VirtualPc pc(r.folder.path());
    const char* ended = "";
    EXPECT_EQ(r.run(2000, ended, pc), RecordingFace::time_limit_status);
    EXPECT_STREQ(ended, "size limit");
    EXPECT_EQ(r.frames_written, 2000u);
    // Found full at the frame that filled it (2000 frames at 44,100 Hz: 45 ms),
    // and ended a step later, long before the time limit.
    EXPECT_LT(pc.machine.now(), 70'000'000);
}

TEST(RecordingFaceLimit, ASignalEndsTheRunAtTheEndOfTheNextFrame) {
    FaceRun r;
    VirtualPc pc(r.folder.path());
    r.stop_signal = SIGTERM;
    const char* ended = "";
    EXPECT_EQ(r.run(1'000'000, ended, pc), 128 + SIGTERM);
    EXPECT_STREQ(ended, "interrupted");
    EXPECT_EQ(pc.machine.vga.frames_shown(), 1u);
    // At the first retrace, and the sound up to it written.
    EXPECT_LT(pc.machine.now(), 20'000'000);
    EXPECT_NEAR(static_cast<double>(r.frames_written), static_cast<double>(pc.machine.now()) * 44100e-9, 2);
}
}  // namespace
