// The whole default run's card trace replayed into the card and into the
// frame-by-frame reference: both give the recorded sound, to the sample.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card_replay.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }

// The writes of card_trace.bin (its reads change nothing), and its base port.
std::vector<CardWrite> trace_writes(const fs::path& path, uint16_t& base) {
    std::vector<uint8_t> bytes = file_bytes(path);
    std::vector<CardWrite> writes;
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "GF1TRACE", 8) != 0) return writes;
    base = u16(&bytes[12]);
    for (size_t at = 16; at + 16 <= bytes.size(); at += 16) {
        const uint8_t* r = &bytes[at];
        if (r[12] & 1) writes.push_back({u32(r + 4), u16(r + 8), u16(r + 10), (r[12] & 2) != 0});
    }
    return writes;
}

// The samples of the recorder's audio.wav (a 44-byte header, then the data).
std::vector<int16_t> wav_samples(const fs::path& path) {
    std::vector<uint8_t> bytes = file_bytes(path);
    std::vector<int16_t> samples;
    if (bytes.size() < 44 || std::memcmp(&bytes[36], "data", 4) != 0) return samples;
    samples.resize(std::min<size_t>(u32(&bytes[40]), bytes.size() - 44) / 2);
    std::memcpy(samples.data(), &bytes[44], samples.size() * 2);
    return samples;
}

size_t first_difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

TEST(CardTraceReplay, TheDefaultRunSoundsTheSameFrameByFrame) {
    TempFolder folder;
    const fs::path out = folder.path() / "rec";
    std::string command = std::string(RECORDER_PATH) + " --quiet --no-frames --out " + out.string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    uint16_t base = 0;
    std::vector<CardWrite> writes = trace_writes(out / "card_trace.bin", base);
    std::vector<int16_t> recorded = wav_samples(out / "audio.wav");
    ASSERT_GT(writes.size(), 100'000u);
    ASSERT_GT(recorded.size(), 2'000'000u);

    CardReplay r = replay(writes, recorded.size() / 2, base);
    EXPECT_EQ(r.first_difference, "");
    EXPECT_EQ(r.card.size(), recorded.size());
    EXPECT_EQ(first_difference(r.card, recorded), recorded.size()) << "the replay is not the recording";
    EXPECT_EQ(first_difference(r.reference, r.card), r.card.size()) << "frame by frame sounds different";
}
}  // namespace
