// Modules that break their own rules: the loader stays inside its blocks,
// ends, and leaves a player that can run.
#include <gtest/gtest.h>

#include "launcher/loader/module_loader.h"
#include "launcher/loader/sample_upload.h"
#include "launcher/player/player_state.h"
#include "launcher/player/timer_service.h"
#include "module_builder.h"
#include "playback_recorder.h"
#include "sound_machine.h"

namespace {

class BadModule : public ::testing::Test {
protected:
    // Loads `file`, checks what every load must leave, then plays a fifth
    // of a second. Returns the pattern block as loaded (`block_bytes` of it).
    std::vector<uint8_t> load_checked(const std::vector<uint8_t>& file, size_t block_bytes = 0) {
        m.write_file(SoundMachine::module_name, file);
        player = PlayerState{};
        player.card_base_port = 0x240;
        player_defaults();
        std::vector<uint8_t> block;
        std::vector<uint32_t> strays;
        playback_recorder.clear();
        m.run([&] {
            MemoryFence fence(m.pc);
            module_load(SoundMachine::module_name);
            strays = fence.strays(m.pc);
            if (player.pattern_segment) block = m.pattern_block(block_bytes);
            player_start();
            m.pc.machine.spend(200'000'000);
            player_stop();
            module_free();
        });
        EXPECT_TRUE(strays.empty()) << "first stray write at " << std::hex << strays.front();
        EXPECT_EQ(player.staging_buffer, 0);
        EXPECT_LE(player.song_length, 128);
        for (int s = 0; s < sample_count_max; ++s) {
            const SampleInfo& i = player.samples[s];
            EXPECT_LE(i.loop_start + i.loop_length, i.length) << "sample " << s + 1;
            if (i.length) {
                EXPECT_LE(i.start + i.length + 1u, card_memory_bytes) << "sample " << s + 1;
            }
        }
        EXPECT_LT(m.trace.highest_card_address, card_memory_bytes);
        // A complete load plays; the player ran its ticks only then.
        bool ticked = !playback_recorder.interrupts_of(Stage::row_tick).empty();
        EXPECT_EQ(ticked, player.load_error == 0);
        return block;
    }

    // Bytes past the end of the file stay zero, which is what the loader must leave in the block
    // for them. For a file of 900 bytes, 2048 bytes from 600 are 300 from the file and 1748 zeros.
    static std::vector<uint8_t> bytes_from(const std::vector<uint8_t>& file, size_t first, size_t count) {
        std::vector<uint8_t> out(count, 0);
        for (size_t i = 0; i < count && first + i < file.size(); ++i) out[i] = file[first + i];
        return out;
    }

    SoundMachine m;
};

TEST_F(BadModule, AnEmptyFileLoadsAsOneSilentPatternOfTheOldestLayout) {
    std::vector<uint8_t> block = load_checked({}, 1024);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.signature_found, 0);
    EXPECT_EQ(player.channel_count, 4);
    EXPECT_EQ(player.song_length, 0);  // position 0 plays over and over
    EXPECT_EQ(block, std::vector<uint8_t>(1024, 0));
    for (const SampleInfo& s : player.samples) EXPECT_EQ(s.length, 0);
    EXPECT_EQ(m.trace.card_memory_writes, 0u);
}

TEST_F(BadModule, AFileCutInsideItsHeaderReadsTheMissingBytesAsZero) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.song(4, 0).orders({0, 1, 0, 1});
    std::vector<uint8_t> file = b.bytes();
    file.resize(900);  // the signature is gone: the oldest layout, with patterns from 600
    std::vector<uint8_t> block = load_checked(file, 2048);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.signature_found, 0);
    EXPECT_EQ(block, bytes_from(file, 600, 2048));
}

TEST_F(BadModule, AFileCutInsideThePatternsLeavesTheRestOfTheBlockEmpty) {
    ModuleBuilder b = ModuleBuilder::with_signature("8CHN");
    b.song(2, 0).orders({0, 1});
    b.sample(1, {.words = 50});
    std::vector<uint8_t> file = b.bytes();
    // The header, the whole first pattern (64 rows of 8 channels at 4 bytes, 2048) and 100 bytes
    // of the second. The sample data would begin only after both patterns.
    file.resize(1084 + 2048 + 100);
    std::vector<uint8_t> block = load_checked(file, 4096);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(block, bytes_from(file, 1084, 4096));
    EXPECT_EQ(player.samples[0].length, 0);  // nothing of it is in the file
}

TEST_F(BadModule, ASampleCutByTheEndOfTheFileKeepsWhatTheFileHolds) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 100, .loop_start = 10, .loop_length = 80});
    b.sample(2, {.words = 10});
    std::vector<uint8_t> file = b.bytes();
    file.resize(b.sample_offset(1) + 51);
    load_checked(file);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.samples[0].length, 51);
    EXPECT_EQ(player.samples[0].loop_start, 20);
    // The loop of 160 bytes from byte 20 would end at 180. It is shortened to the 51 bytes that
    // remain: 51 - 20 = 31.
    EXPECT_EQ(player.samples[0].loop_length, 31);
    EXPECT_EQ(m.card.memory_byte(50), file.back());
    EXPECT_EQ(m.card.memory_byte(51), file.back());
    EXPECT_EQ(player.samples[1].length, 0);
}

TEST_F(BadModule, ASampleCutToTwoWordsOrLessIsEmpty) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 100});
    std::vector<uint8_t> file = b.bytes();
    // Four bytes of sample data remain, exactly the two words that still count as empty.
    file.resize(b.sample_offset(1) + 4);
    load_checked(file);
    EXPECT_EQ(player.samples[0].length, 0);
    EXPECT_EQ(m.trace.card_memory_writes, 0u);
}

TEST_F(BadModule, AnOrderEntryOf255Gives256Patterns) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    std::vector<uint8_t> orders(128, 3);
    // The entry stands in the last of the 128 places, so the search for the highest pattern has to
    // cover the whole list. Patterns count from 0, so 255 means 256 of them, at 1024 bytes each.
    orders[127] = 255;
    b.song(128, 0).orders(orders);
    std::vector<uint8_t> file = b.bytes();
    std::vector<uint8_t> block = load_checked(file, 256 * 1024);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(block, bytes_from(file, 1084, 256 * 1024));
}

TEST_F(BadModule, AnOrderEntryOf255WithEightChannelsNeedsHalfAMegabyte) {
    ModuleBuilder b = ModuleBuilder::with_signature("OCTA");
    b.orders({255});
    b.sample(1, {.words = 20});
    std::vector<uint8_t> file = b.bytes();
    // The 512 KB pattern block fits; the 64 KB staging buffer then does not
    // (the launcher keeps 64 KB of the 616 KB DOS serves).
    std::vector<uint8_t> block = load_checked(file, 512 * 1024);
    // Of the 616 KB, 552 are left beside the launcher and at most 40 after the patterns, too few
    // for the staging buffer. The patterns stay loaded, but the samples are given no length.
    EXPECT_EQ(player.load_error, 3);
    EXPECT_EQ(block, bytes_from(file, 1084, 512 * 1024));
    EXPECT_EQ(player.samples[0].length, 0);
    EXPECT_EQ(m.trace.card_memory_writes, 0u);
}

TEST_F(BadModule, ASampleLongerThan32767WordsKeepsItsFirst65534BytesAndTheNextIsIntact) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.sample(1, {.words = 40000, .loop_start = 30000, .loop_length = 10000});
    b.sample(2, {.words = 3});
    m.trace.recording = false;
    load_checked(b.bytes());
    // 32767 words are 65534 bytes. The loop starts at byte 60000 and keeps 65534 - 60000 = 5534 of
    // its 20000 bytes. The 14466 bytes cut off must still be skipped in the file, or the second
    // sample would begin with them.
    EXPECT_EQ(player.samples[0].length, 65534);
    EXPECT_EQ(player.samples[0].loop_start, 60000);
    EXPECT_EQ(player.samples[0].loop_length, 5534);
    EXPECT_EQ(m.card.memory_byte(65533), ModuleBuilder::sample_byte(1, 65533));
    EXPECT_EQ(m.card.memory_byte(65534), ModuleBuilder::sample_byte(1, 65533));
    EXPECT_EQ(player.samples[1].start, 65535u);
    std::vector<uint8_t> second = b.sample_data(2);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(m.card.memory_byte(65535 + i), second[i]) << i;
}

TEST_F(BadModule, ALoopThatStartsPastTheEndIsDropped) {
    struct Case {
        bool signature;
        uint16_t loop_start;
        uint16_t loop_length;
    };
    // The sample is 20 bytes long. With a signature the loop start counts words, so 11 means byte
    // 22; without one it counts bytes, so 21 is already past the end. 0xFFFF words doubled no
    // longer fits 16 bits and must not wrap to a start that looks valid.
    const Case cases[] = {{true, 11, 4}, {true, 0xFFFF, 0xFFFF}, {false, 21, 0}, {false, 0xFFFF, 2}};
    for (const Case& c : cases) {
        ModuleBuilder b = c.signature ? ModuleBuilder::with_signature("M.K.") : ModuleBuilder::without_signature();
        b.sample(1, {.words = 10, .loop_start = c.loop_start, .loop_length = c.loop_length});
        load_checked(b.bytes());
        EXPECT_EQ(player.samples[0].length, 20);
        EXPECT_EQ(player.samples[0].loop_start, 0) << c.loop_start;
        EXPECT_EQ(player.samples[0].loop_length, 0) << c.loop_start;
    }
}

TEST_F(BadModule, SamplesBeyondTheCardsMegabyteAreLeftOutAndLaterOnesThatFitKept) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    for (int n = 1; n <= 17; ++n) b.sample(n, {.words = 32767, .volume = static_cast<uint8_t>(n)});
    b.sample(18, {.words = 5});  // 11 bytes: the 16 left after sixteen full samples hold it
    b.sample(19, {.words = 3});  // 7 more do not fit
    m.trace.recording = false;
    load_checked(b.bytes());
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(player.samples[n - 1].start, (n - 1) * 65535u) << n;
    // Sixteen samples of 65534 + 1 bytes take 1048560 of the card's 1048576, so the seventeenth
    // has no room. Only its length is cleared; its volume stays as stored.
    EXPECT_EQ(player.samples[16].length, 0);
    EXPECT_EQ(player.samples[16].volume, 17);
    EXPECT_EQ(player.samples[17].start, 16 * 65535u);
    EXPECT_EQ(player.samples[17].length, 10);
    EXPECT_EQ(player.samples[18].length, 0);
    // The address moves on only for samples that were kept: the eighteenth adds 10 + 1 bytes,
    // which leaves 5, and the nineteenth would need 7.
    EXPECT_EQ(player.upload_address, 16 * 65535u + 11);
    // The first sample was not written over.
    EXPECT_EQ(m.card.memory_byte(0), ModuleBuilder::sample_byte(1, 0));
}

TEST_F(BadModule, ASongLengthBeyondTheOrderListIsLimitedTo128AndZeroStays) {
    struct Case {
        uint8_t stored;
        uint8_t loaded;
    };
    // 128 and 129 stand on either side of the limit, the size of the order list. 0 must not be
    // raised to 1, since the player treats it as a case of its own.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{128, 128}, Case{129, 128}, Case{255, 128}}) {
        ModuleBuilder b = ModuleBuilder::with_signature("FLT4");
        b.song(c.stored, 200);
        load_checked(b.bytes());
        EXPECT_EQ(player.song_length, c.loaded) << int(c.stored);
        EXPECT_EQ(player.restart_position, 200);  // as stored; the sequencer honours it below 120 only
    }
}

}  // namespace
