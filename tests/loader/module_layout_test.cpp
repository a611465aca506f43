// The loader's reading of the layouts, the song fields and the pattern block.
#include <gtest/gtest.h>

#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "sound_machine.h"

namespace {

// The iterators are not convertible to uint8_t, so the braces pick the vector's range constructor
// and not a list of two bytes. The bytes are copied out before the local vector goes away.
std::vector<uint8_t> file_patterns(const ModuleBuilder& b) {
    std::vector<uint8_t> all = b.bytes();
    auto first = all.begin() + static_cast<long>(b.pattern_offset());
    return {first, first + static_cast<long>(b.pattern_bytes())};
}

// The signature is the input and the other two fields are what the loader should derive from it: 4
// channels give volume 64, 6 give 48 and 8 give 32.
struct SignatureCase {
    std::string signature;
    uint16_t channels;
    uint16_t master_volume;
};

class Signature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(Signature, SetsChannelsAndVolumeAndReadsThe31SampleLayout) {
    const SignatureCase& c = GetParam();
    ModuleBuilder b = ModuleBuilder::with_signature(c.signature);
    // The largest order entry is 2, so the file holds three patterns. The orders are not in rising
    // sequence, so a table filled by counting would not pass.
    b.song(3, 1).orders({0, 2, 1});
    b.sample(31, {.words = 8, .finetune_byte = 0x05, .volume = 40});
    SoundMachine m;
    std::vector<uint8_t> block;
    // The callback copies the pattern block out during the load call, so that it can be compared
    // with the file's bytes afterwards.
    m.load(b.bytes(), [&] { block = m.pattern_block(b.pattern_bytes()); });
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.signature_found, 1);
    EXPECT_EQ(player.channel_count, c.channels);
    EXPECT_EQ(player.master_volume, c.master_volume);
    EXPECT_EQ(player.song_length, 3);
    EXPECT_EQ(player.restart_position, 1);
    EXPECT_EQ(player.order_table[1], 2);
    EXPECT_EQ(block, file_patterns(b));
    // The 31st sample is read: its header lies past the 15-sample layout's.
    EXPECT_EQ(player.samples[30].length, 16);
    EXPECT_EQ(player.samples[30].volume, 40);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Signature,
                         ::testing::Values(SignatureCase{"M.K.", 4, 64}, SignatureCase{"FLT4", 4, 64},
                                           SignatureCase{"6CHN", 6, 48}, SignatureCase{"8CHN", 8, 32},
                                           SignatureCase{"OCTA", 8, 32}),
                         [](const auto& info) {
                             // Test names may not contain dots, so "M.K." becomes "M_K_".
                             std::string n = info.param.signature;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

class NoSignature : public ::testing::TestWithParam<std::string> {};

// The 15-sample header is 20 bytes of title, 15 sample rows of 30, length, restart and 128 orders:
// 20 + 450 + 2 + 128 = 600. There is no signature after the orders, so the patterns follow at
// once.
TEST_P(NoSignature, FallsBackTo15SamplesWithPatternsFrom600) {
    ModuleBuilder b = ModuleBuilder::without_signature();
    b.signature_bytes(GetParam()).song(2, 0).orders({1, 0});
    b.sample(15, {.words = 5, .volume = 33, .loop_start = 2, .loop_length = 6});
    SoundMachine m;
    std::vector<uint8_t> block;
    m.load(b.bytes(), [&] { block = m.pattern_block(b.pattern_bytes()); });
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.signature_found, 0);
    EXPECT_EQ(player.channel_count, 4);
    EXPECT_EQ(player.master_volume, 64);
    EXPECT_EQ(player.song_length, 2);
    EXPECT_EQ(player.order_table[0], 1);
    EXPECT_EQ(block, file_patterns(b));
    EXPECT_EQ(player.samples[14].length, 10);
    EXPECT_EQ(player.samples[14].volume, 33);
    // Loop values of this layout are bytes.
    EXPECT_EQ(player.samples[14].loop_start, 2);
    // The start is what tells the units apart here. Read as words, the start would be 4 and the
    // length 12, which clipping to the 10-byte sample would bring back to 6.
    EXPECT_EQ(player.samples[14].loop_length, 6);
    EXPECT_EQ(player.samples[15].length, 0);  // rows past the 15th stay as they were
}

// The entries differ from a known signature in channel count, letter case or length. The zero
// bytes need an explicit count, because a plain literal would end at the first of them. Such
// strings cannot be test names, so the index is used.
INSTANTIATE_TEST_SUITE_P(OtherBytes, NoSignature,
                         ::testing::Values("4CHN", "2CHN", "16CH", "m.k.", "M.K", std::string("\0\0\0\0", 4)),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(PatternBlock, HoldsOnePatternMoreThanTheLargestOrderEntryWhateverTheSongLength) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    std::vector<uint8_t> orders(128, 0);
    orders[100] = 5;  // beyond the song's one position
    b.song(1, 0).orders(orders);
    SoundMachine m;
    uint16_t paragraphs = 0;
    std::vector<uint8_t> block;
    m.load(b.bytes(), [&] {
        paragraphs = m.pc.dos.arena.size_of(player.pattern_segment);
        block = m.pattern_block(b.pattern_bytes());
    });
    EXPECT_EQ(b.patterns(), 6u);
    EXPECT_EQ(paragraphs, 6 * 1024 / 16);
    EXPECT_EQ(block, file_patterns(b));
}

// The expected paragraphs follow from the other two fields: (largest_order + 1) patterns of 256
// bytes per channel, divided by 16.
struct BlockCase {
    std::string signature;
    uint8_t largest_order;
    uint16_t paragraphs;
};

class LargeBlock : public ::testing::TestWithParam<BlockCase> {};

// Blocks of 64 KB and more are read in 64 KB pieces and a remainder; every
// byte lands at its own place and none after the block's end.
TEST_P(LargeBlock, ReadsEveryByteToItsPlace) {
    const BlockCase& c = GetParam();
    ModuleBuilder b = ModuleBuilder::with_signature(c.signature);
    b.song(1, 0).orders({c.largest_order});
    SoundMachine m;
    uint16_t paragraphs = 0;
    std::vector<uint8_t> block, after;
    m.load(b.bytes(), [&] {
        paragraphs = m.pc.dos.arena.size_of(player.pattern_segment);
        block = m.pattern_block(b.pattern_bytes() + 32);
    });
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(paragraphs, c.paragraphs);
    ASSERT_EQ(block.size(), b.pattern_bytes() + 32);
    after.assign(block.begin() + static_cast<long>(b.pattern_bytes()), block.end());
    block.resize(b.pattern_bytes());
    std::vector<uint8_t> expected = file_patterns(b);
    ASSERT_EQ(block.size(), expected.size());
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != expected[i]) {
            ADD_FAILURE() << "pattern byte " << i << " is " << int(block[i]) << ", not " << int(expected[i]);
            break;
        }
    // Past the block there is only DOS's header of the free block after it.
    for (size_t i = 16; i < after.size(); ++i) EXPECT_EQ(after[i], 0) << i;
}

// The sizes lie on and around the 64 KB steps. 64 patterns of 1024 bytes are exactly 65536, one
// more pattern leaves a remainder of 1024, and 64 patterns of 2048 fill two pieces. The 51
// patterns of 1536 bytes make 78336, one piece and 12800 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeBlock,
                         ::testing::Values(BlockCase{"M.K.", 63, 4096},   // one piece, empty remainder
                                           BlockCase{"M.K.", 64, 4160},   // one piece and one pattern
                                           BlockCase{"8CHN", 63, 8192},   // two pieces
                                           BlockCase{"6CHN", 50, 4896}),  // one piece and a part
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(PanPositions, PlaceEachChannelsVoiceByTheChannelCount) {
    struct Case {
        std::string signature;
        std::vector<uint8_t> pans;
    };
    // On the GF1's scale of 0 to 15, 6 lies a little left of the middle and 9 a little right. The
    // lists have one entry per channel, so their sizes also give the channel count.
    const Case cases[] = {{"M.K.", {6, 9, 9, 6}}, {"6CHN", {6, 6, 9, 9, 9, 6}}, {"OCTA", {6, 6, 9, 9, 9, 9, 6, 6}}};
    for (const Case& c : cases) {
        // Each case gets a fresh machine, so pans from the previous load cannot pass for this
        // one's.
        SoundMachine m;
        m.load(ModuleBuilder::with_signature(c.signature).bytes());
        const Gf1Voice untouched;
        // The loop runs past the eight channels of the largest layout. Voices without a channel
        // must keep the pan of a newly made voice.
        for (uint8_t v = 0; v < 10; ++v) {
            uint8_t expected = v < c.pans.size() ? c.pans[v] : untouched.pan;
            EXPECT_EQ(m.card.voice(v).pan, expected) << c.signature << " voice " << int(v);
        }
    }
}

}  // namespace
