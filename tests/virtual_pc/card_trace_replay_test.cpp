// The whole default run's card trace replayed into the card and into the
// frame-by-frame reference: both give the recorded sound, to the sample.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card_replay.h"
#include "tests/support/recording/recorder_files.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The writes of card_trace.bin (its reads change nothing).
std::vector<CardWrite> trace_writes(const recording_support::CardTraceFile& trace) {
    std::vector<CardWrite> writes;
    for (const recording_support::TracedAccess& a : trace.accesses)
        if (a.write) writes.push_back({a.frame, a.port, a.value, a.wide});
    return writes;
}

// Index of the first sample that differs, or the shorter length if none does: {1, 2, 3} against
// {1, 5, 3} gives 1. A result equal to one vector's size proves equality only when the sizes match
// too.
size_t first_difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

TEST(CardTraceReplay, TheDefaultRunSoundsTheSameFrameByFrame) {
    TempFolder folder;
    const fs::path out = folder.path() / "rec";
    std::string command = std::string(RECORDER_PATH) + " --quiet --no-frames --out " + out.string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const recording_support::CardTraceFile trace = recording_support::read_card_trace(out / "card_trace.bin");
    const std::vector<CardWrite> writes = trace_writes(trace);
    const std::vector<int16_t> recorded = recording_support::read_wav(out / "audio.wav").samples;
    ASSERT_GT(writes.size(), 100'000u);
    ASSERT_GT(recorded.size(), 2'000'000u);

    CardReplay r = replay(writes, recorded.size() / 2, trace.base_port);
    EXPECT_EQ(r.first_difference, "");
    EXPECT_EQ(r.card.size(), recorded.size());
    EXPECT_EQ(first_difference(r.card, recorded), recorded.size()) << "the replay is not the recording";
    EXPECT_EQ(first_difference(r.reference, r.card), r.card.size()) << "frame by frame sounds different";
}
}  // namespace
