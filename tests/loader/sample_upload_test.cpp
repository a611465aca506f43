// Samples from the file into card memory, and their SampleInfo rows.
#include <gtest/gtest.h>

#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "sound_machine.h"

namespace {

// Start is a full 32-bit card address, so a range may lie beyond the first 64 KB, as the one at
// 65542 does below.
std::vector<uint8_t> card_bytes(const Gf1Card& card, uint32_t start, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = card.memory_byte(start + static_cast<uint32_t>(i));
    return bytes;
}

// Each start is the one before plus the length plus one: 0 + 10 + 1 = 11, then 11 + 6 + 1 = 18,
// and 18 + 8 + 1 = 27 is left as the next upload address. Sample 2 has 4 bytes in the file but
// counts as empty, so the loader must skip those bytes or sample 3 would get the wrong data.
TEST(SampleUpload, PlacesSamplesBackToBackEachWithItsLastByteRepeated) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 5});  // 10 bytes at 0, 11 with the repeat
    b.sample(2, {.words = 2});  // empty: passed over in the file, no room taken
    b.sample(3, {.words = 3});  // 6 bytes at 11, 7 with the repeat
    b.sample(4, {.words = 0});
    b.sample(5, {.words = 4});  // at 18
    SoundMachine m;
    m.load(b.bytes());
    ASSERT_EQ(player.load_error, 0);

    EXPECT_EQ(player.samples[0].start, 0u);
    EXPECT_EQ(player.samples[0].length, 10);
    EXPECT_EQ(player.samples[1].length, 0);
    EXPECT_EQ(player.samples[2].start, 11u);
    EXPECT_EQ(player.samples[2].length, 6);
    EXPECT_EQ(player.samples[3].length, 0);
    EXPECT_EQ(player.samples[4].start, 18u);
    EXPECT_EQ(player.samples[4].length, 8);
    EXPECT_EQ(player.upload_address, 27u);

    // Only the three samples that were uploaded have bytes to compare. The expected image is the
    // file's data with its last byte added again, hence length + 1 bytes from the card.
    for (int n : {1, 3, 5}) {
        const SampleInfo& s = player.samples[n - 1];
        std::vector<uint8_t> expected = b.sample_data(n);
        expected.push_back(expected.back());
        EXPECT_EQ(card_bytes(m.card, s.start, s.length + 1u), expected) << "sample " << n;
    }
    // One write per byte and repeat, nothing past the last sample.
    EXPECT_EQ(m.trace.card_memory_writes, 11u + 7 + 9);
    EXPECT_EQ(m.card.memory_byte(27), 0);
}

TEST(SampleUpload, LeavesTheStartOfAnEmptySampleAsItWas) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 1});
    SoundMachine m;
    // One word is 2 bytes, which counts as empty. The marker value is not one the upload would
    // produce, so finding it again shows that the row's start was not written.
    player.samples[0].start = 0x1234;
    m.load(b.bytes());
    EXPECT_EQ(player.samples[0].start, 0x1234u);
    EXPECT_EQ(player.samples[0].length, 0);
}

// The first sample ends one byte short of the 64 KB line, so the second straddles it: 65535 + 6 +
// 1 = 65542. An address kept in 16 bits would put the third sample at 6, over the first one.
TEST(SampleUpload, CarriesAcrossTheLow16AddressBits) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 32767});  // 65534 bytes, 65535 with the repeat
    b.sample(2, {.words = 3});      // at 65535
    b.sample(3, {.words = 3});      // at 65542, past the 64 KB line
    SoundMachine m;
    m.load(b.bytes());
    EXPECT_EQ(player.samples[0].length, 65534);
    EXPECT_EQ(player.samples[1].start, 65535u);
    EXPECT_EQ(player.samples[2].start, 65542u);
    std::vector<uint8_t> expected = b.sample_data(3);
    expected.push_back(expected.back());
    EXPECT_EQ(card_bytes(m.card, 65542, 7), expected);
}

TEST(SampleInfoRow, KeepsTheLowFinetuneBitsAndTheVolumeAsStored) {
    struct Case {
        uint8_t finetune_byte;
        uint8_t volume;
        uint16_t finetune;
    };
    // The finetune is the low four bits of its byte, so 0x1F gives 15 and 0xF0 gives 0. The volume
    // is not limited on loading, which the 200 shows, although 64 is full volume.
    const Case cases[] = {{0x1F, 64, 15}, {0x08, 0, 8}, {0xF0, 200, 0}, {0x07, 63, 7}};
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    // The lengths are 0, 3, 6 and 9 words. The first sample is therefore empty, and its finetune
    // and volume must be filled in all the same.
    for (int i = 0; i < 4; ++i)
        b.sample(i + 1, {.words = static_cast<uint16_t>(i * 3),
                         .finetune_byte = cases[i].finetune_byte,
                         .volume = cases[i].volume});
    SoundMachine m;
    m.load(b.bytes());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(player.samples[i].finetune, cases[i].finetune) << i;
        EXPECT_EQ(player.samples[i].volume, cases[i].volume) << i;
    }
}

// The signature flag picks the layout and with it the unit of the header's loop values: words with
// 31 samples, bytes with 15. The length in words is the same unit in both.
struct LoopCase {
    bool signature;
    uint16_t words;
    uint16_t loop_start;  // header units
    uint16_t loop_length;
    uint16_t expected_start;  // bytes
    uint16_t expected_length;
};

class LoopValues : public ::testing::TestWithParam<LoopCase> {};

// The start is converted first, and the length is then limited to what is left of the sample. With
// 120 words (240 bytes), a loop of 100 and 50 words becomes 200 and 100 bytes, and the length is
// cut to 240 - 200 = 40.
TEST_P(LoopValues, AreConvertedToBytesAndClippedAtTheSampleEnd) {
    const LoopCase& c = GetParam();
    ModuleBuilder b = c.signature ? ModuleBuilder::with_signature("M.K.") : ModuleBuilder::without_signature();
    b.sample(1, {.words = c.words, .loop_start = c.loop_start, .loop_length = c.loop_length});
    SoundMachine m;
    m.load(b.bytes());
    EXPECT_EQ(player.samples[0].loop_start, c.expected_start);
    EXPECT_EQ(player.samples[0].loop_length, c.expected_length);
}

// A start at the very end leaves a length of 0, where the start itself is kept at 240. The two
// byte-unit cases use the same 240-byte sample: 100 + 50 fits and stays as stored, while 200 + 50
// is cut to 40.
INSTANTIATE_TEST_SUITE_P(Layouts, LoopValues,
                         ::testing::Values(LoopCase{true, 120, 100, 50, 200, 40},   // words, clipped to the end
                                           LoopCase{true, 120, 10, 20, 20, 40},     // words, inside
                                           LoopCase{true, 120, 0, 120, 0, 240},     // the whole sample
                                           LoopCase{false, 120, 100, 50, 100, 50},  // bytes, as stored
                                           LoopCase{false, 120, 200, 50, 200, 40},  // bytes, clipped
                                           LoopCase{true, 120, 120, 5, 240, 0},     // starts at the very end
                                           LoopCase{true, 2, 0, 1, 0, 0},           // an empty sample never loops
                                           // Doubled beyond 16 bits: clipped, not wrapped.
                                           LoopCase{true, 32767, 0, 65535, 0, 65534}),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
