// The outcomes of a load that cannot complete: no file, no memory.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "platform/dos_services.h"
#include "sound_machine.h"

namespace {

// The order list names two patterns. At 64 rows of six 4-byte cells they take 2 * 1536 = 3072
// bytes, or 192 paragraphs. The memory limits in the tests below are worked out from that size, so
// changing the orders or the signature means changing them too.
ModuleBuilder six_channel_song() {
    ModuleBuilder b = ModuleBuilder::with_signature("6CHN");
    b.song(2, 0).orders({0, 1});
    b.sample(1, {.words = 100});
    return b;
}

// The block that leaves exactly `paragraphs` of DOS memory free.
void leave_free(uint16_t paragraphs) {
    uint16_t segment = 0;
    uint16_t largest = VirtualPc::current().dos.arena.largest_free();
    ASSERT_GT(largest, paragraphs + 1);
    ASSERT_EQ(dos_allocate(static_cast<uint16_t>(largest - paragraphs - 1), &segment), 0);
}

// The next file DOS opens gets the lowest free handle: the module's, if it was closed.
uint16_t next_handle(SoundMachine& m) {
    // An open module would still hold its number and push this file to a higher one, so equal
    // handles show that the loader closed its file on the error path.
    m.write_file("OTHER.DAT", {1, 2, 3});
    uint16_t handle = 0;
    EXPECT_EQ(dos_open_read("OTHER.DAT", &handle), 0);
    return handle;
}

TEST(LoadFailure, AMissingFileChangesNothingButTheOutcome) {
    SoundMachine m;
    player.card_base_port = 0x240;
    player.master_volume = 17;
    // The snapshot is taken after the two fields are set, so a reset of either one would show in
    // the byte comparison. Only load_error is put back by hand, since it is the one field that is
    // meant to change.
    std::vector<uint8_t> before(sizeof player);
    std::memcpy(before.data(), &player, sizeof player);
    m.run([] { module_load("NOT_A_.MOD"); });
    EXPECT_EQ(player.load_error, 1);
    player.load_error = 0;
    EXPECT_EQ(std::memcmp(&player, before.data(), sizeof player), 0);
    EXPECT_TRUE(m.trace.accesses.empty()) << describe(m.trace.accesses);
}

TEST(LoadFailure, NoRoomForThePatternBlockLeavesTheSongFieldsAndThePansButNoSamples) {
    ModuleBuilder b = six_channel_song();
    SoundMachine m;
    m.write_file(SoundMachine::module_name, b.bytes());
    player.card_base_port = 0x240;
    uint16_t handle_after = 0, module_handle = 0;
    m.run([&] {
        // The patterns need 192 paragraphs and 191 are left. The header has been read and the
        // voices panned by then, which is why the song fields and pans below hold real values
        // while the segment stays 0.
        leave_free(2 * 1536 / 16 - 1);  // one paragraph short of two 6-channel patterns
        module_load(SoundMachine::module_name);
        module_handle = player.file_handle;
        handle_after = next_handle(m);
    });
    EXPECT_EQ(player.load_error, 3);
    EXPECT_EQ(player.pattern_segment, 0);
    EXPECT_EQ(player.channel_count, 6);
    EXPECT_EQ(player.master_volume, 48);
    EXPECT_EQ(player.song_length, 2);
    EXPECT_EQ(player.order_table[1], 1);
    EXPECT_EQ(player.samples[0].length, 0);
    EXPECT_EQ(m.trace.card_memory_writes, 0u);
    EXPECT_EQ(m.card.voice(5).pan, 6);
    EXPECT_EQ(handle_after, module_handle);
}

TEST(LoadFailure, NoRoomForTheStagingBufferKeepsThePatternBlockForModuleFree) {
    ModuleBuilder b = six_channel_song();
    SoundMachine m;
    m.write_file(SoundMachine::module_name, b.bytes());
    player.card_base_port = 0x240;
    uint16_t handle_after = 0, module_handle = 0, pattern_paragraphs = 0, free_before_free = 0, free_after = 0;
    std::vector<uint8_t> block;
    m.run([&] {
        leave_free(2 * 1536 / 16 + 1 + 0x0FFF);  // the patterns fit, 64 KB after them does not
        module_load(SoundMachine::module_name);
        module_handle = player.file_handle;
        handle_after = next_handle(m);
        pattern_paragraphs = m.pc.dos.arena.size_of(player.pattern_segment);
        block = m.pattern_block(b.pattern_bytes());
        free_before_free = m.pc.dos.arena.largest_free();
        module_free();
        free_after = m.pc.dos.arena.largest_free();
    });
    EXPECT_EQ(player.load_error, 3);
    EXPECT_EQ(pattern_paragraphs, 2 * 1536 / 16);
    std::vector<uint8_t> all = b.bytes();
    EXPECT_EQ(block, std::vector<uint8_t>(all.begin() + 1084, all.begin() + 1084 + 3072));
    EXPECT_EQ(player.samples[0].length, 0);
    EXPECT_EQ(m.trace.card_memory_writes, 0u);
    EXPECT_EQ(m.card.voice(0).pan, 6);
    EXPECT_EQ(handle_after, module_handle);
    EXPECT_EQ(free_after, free_before_free + pattern_paragraphs + 1);
    EXPECT_EQ(player.pattern_segment, 0);
}

TEST(ModuleFree, ReleasesTheBlockOnceAndIsHarmlessWithoutOne) {
    SoundMachine m;
    m.write_file(SoundMachine::module_name, six_channel_song().bytes());
    player.card_base_port = 0x240;
    uint16_t free_loaded = 0, free_freed = 0, free_again = 0;
    m.run([&] {
        module_free();  // nothing allocated yet
        module_load(SoundMachine::module_name);
        free_loaded = m.pc.dos.arena.largest_free();
        module_free();
        free_freed = m.pc.dos.arena.largest_free();
        module_free();
        free_again = m.pc.dos.arena.largest_free();
    });
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(free_freed, free_loaded + 2 * 1536 / 16 + 1);
    EXPECT_EQ(free_again, free_freed);
}

}  // namespace
