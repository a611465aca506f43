// The row tick: what one cell leaves in its channel, and how the song
// moves through positions, patterns, breaks and its restart.
#include <vector>

#include "playback_fixture.h"

namespace player_test {
namespace {

using RowDecoder = PlaybackTest;

TEST_F(RowDecoder, ANoteWithASampleLatchesTheSampleAndRestartsTheVoice) {
    set_sample(3, 0x12345, 1000, 40, 0, 100, 200);
    // The channel starts with nonzero leftovers, so the zeros expected below prove a reset and not
    // just an untouched field.
    channel().volume = 17;
    channel().sample = 5;
    channel().vibrato_position = 77;
    channel().tick_in_row = 4;
    channel().arpeggio_step = 2;
    play_row({3, 428, 0xC, 0x20});

    const ChannelState& ch = channel();
    EXPECT_EQ(ch.applied_volume, 17);  // taken before anything changes the volume
    EXPECT_EQ(ch.previous_sample, 5);
    EXPECT_EQ(ch.sample, 3);
    EXPECT_EQ(ch.sample_start, 0x12345u);
    EXPECT_EQ(ch.sample_end, 300);  // the loop's end
    EXPECT_EQ(ch.loop_start, 100);
    EXPECT_EQ(ch.loop_length, 200);
    EXPECT_EQ(ch.voice_mode, 8);
    EXPECT_EQ(ch.note_period, 428);
    EXPECT_EQ(ch.period, 428);
    EXPECT_EQ(ch.frequency, test_frequency(428));
    EXPECT_EQ(ch.voice_action, voice_action::restart);
    EXPECT_EQ(ch.vibrato_position, 0);
    EXPECT_EQ(ch.arpeggio_step, 0);
    EXPECT_EQ(ch.tick_in_row, 0);
    EXPECT_EQ(ch.effect, 0xC);
    EXPECT_EQ(ch.effect_param, 0x20);
    EXPECT_EQ(ch.volume, 32);  // the sample's 40, then C20
    EXPECT_EQ(player.tick_counter, 6);
    EXPECT_EQ(player.row, 1);
    // One row of four channels at 4 bytes each has been read.
    EXPECT_EQ(player.row_cursor, 16u);
    // The position moves on as soon as a pattern starts, so it already names the one after the
    // pattern playing.
    EXPECT_EQ(player.order_position, 1);
}

TEST_F(RowDecoder, TheSampleEndIsTheLoopEndOnlyForALoopThatFits) {
    struct Case {
        uint16_t length, loop_start, loop_length;
        uint16_t sample_end, voice_mode;
    };
    // Mode and end are decided separately: 100 + 901 = 1001 exceeds 1000, so the end falls back to
    // the length, yet the mode stays 8. The wrapping case adds 0xFFF0 + 0x20 = 0x10010, keeps 16
    // bits and gets 16, which then passes as an end inside the sample.
    const Case cases[] = {
        {1000, 100, 200, 300, 8},                                // loops, ends at the loop's end
        {1000, 100, 900, 1000, 8},                               // the loop reaches the end exactly
        {1000, 100, 901, 1000, 8},                               // a loop past the end: the sample's length
        {1000, 0, 2, 1000, 0},                                   // a loop of 2 bytes is no loop
        {1000, 500, 3, 503, 8},    {1000, 0xFFF0, 0x20, 16, 8},  // the sum is 16 bits wide and wraps
        {0, 0, 0, 0, 0},                                         // an empty sample
    };
    for (const Case& c : cases) {
        set_sample(1, 0, c.length, 64, 0, c.loop_start, c.loop_length);
        // Period 0 means no note, which shows that the sample's fields are latched by the sample
        // number alone.
        play_row({1, 0, 0, 0});
        EXPECT_EQ(channel().sample_end, c.sample_end) << c.length << " " << c.loop_start << " " << c.loop_length;
        EXPECT_EQ(channel().voice_mode, c.voice_mode) << c.length << " " << c.loop_start << " " << c.loop_length;
    }
}

TEST_F(RowDecoder, AHeaderVolumeOf64AndMorePlaysAs63) {
    // 63 is the last index of the volume table, so the header's 64 has to be capped before it can
    // be looked up.
    const uint16_t volumes[][2] = {{0, 0}, {40, 40}, {63, 63}, {64, 63}, {200, 63}};
    for (const auto& v : volumes) {
        set_sample(1, 0, 100, v[0]);
        play_row({1, 0, 0, 0});
        EXPECT_EQ(channel().volume, v[1]) << v[0];
    }
}

TEST_F(RowDecoder, ASampleWithoutANoteResetsVolumeAndFinetuneWithoutARestart) {
    set_sample(1, 0, 1000, 20, 0);
    set_sample(2, 2000, 1000, 50, 3);
    play_row({1, 428, 0, 0});
    // Clears the restart left by the first row, so that the action checked below can only come
    // from the second.
    channel().voice_action = voice_action::none;
    channel().volume = 5;
    play_row({2, 0, 0, 0});
    EXPECT_EQ(channel().volume, 50);
    EXPECT_EQ(channel().finetune, 3);
    EXPECT_EQ(channel().previous_sample, 1);
    EXPECT_EQ(channel().sample, 2);
    EXPECT_EQ(channel().voice_action, voice_action::change_sample);
    EXPECT_EQ(channel().period, 428);  // the note goes on
    EXPECT_EQ(channel().sample_start, 2000u);
}

TEST_F(RowDecoder, ANoteIsTunedWithTheFinetuneOfTheSampleInItsCellOrTheChannelsEarlierOne) {
    set_sample(1, 0, 100, 64, 8);
    set_sample(2, 0, 100, 64, 0);
    play_row({1, 428, 0, 0});
    // 428 is note 12 in row 0 of the period table, and that note is then read from row 8. The
    // sample has to be latched before the note is tuned, or its own finetune would come a row
    // late.
    EXPECT_EQ(channel().period, period_of_note(12, 8));  // 453: the sample's finetune -8
    play_row({0, 856, 0, 0});
    EXPECT_EQ(channel().period, 907);  // still finetune -8
    play_row({2, 856, 0, 0});
    EXPECT_EQ(channel().period, 856);
}

TEST_F(RowDecoder, APeriodBetweenTwoNotesBelongsToTheLowerOne) {
    set_sample(1, 0, 100);
    // 430 lies between note 11 at 453 and note 12 at 428, and the longer period wins.
    play_row({1, 430, 0, 0});
    EXPECT_EQ(channel().period, 453);
}

TEST_F(RowDecoder, APeriodAbove856PlaysTheLowestNoteOfTheChannelsRow) {
    const uint16_t finetunes[][2] = {{0, 856}, {8, 907}, {1, 850}};
    for (const auto& f : finetunes) {
        set_sample(1, 0, 100, 64, f[0]);
        // 4095 is the largest period the cell's 12 bits can hold. 907 is a real entry of row 8,
        // but as a cell value it still means the lowest note: finetune 0 turns it into 856.
        for (uint16_t period : {857, 907, 4095}) {
            play_row({1, period, 0, 0});
            EXPECT_EQ(channel().period, f[1]) << "finetune " << f[0] << " period " << period;
            EXPECT_EQ(channel().frequency, test_frequency(f[1]));
        }
    }
}

TEST_F(RowDecoder, ATonePortamentoNoteOnlyMovesTheTarget) {
    set_sample(1, 0, 100);
    play_row({1, 428, 0, 0});
    // The pitch in use stays in period and the goal goes to note_period, so a row with effect 3 or
    // 5 must leave both period and frequency alone.
    for (uint8_t effect : {3, 5}) {
        channel().voice_action = voice_action::none;
        play_row({0, 214, effect, 0});
        EXPECT_EQ(channel().note_period, 214) << int(effect);
        EXPECT_EQ(channel().period, 428) << int(effect);
        EXPECT_EQ(channel().frequency, test_frequency(428)) << int(effect);
        EXPECT_EQ(channel().voice_action, voice_action::none) << int(effect);
        // With a sample number, the voice keeps running too.
        play_row({1, 214, effect, 0});
        EXPECT_EQ(channel().voice_action, voice_action::change_sample) << int(effect);
        EXPECT_EQ(channel().period, 428) << int(effect);
    }
}

TEST_F(RowDecoder, ADelayedNoteIsHeldButED0StartsAtOnce) {
    set_sample(1, 0, 100);
    play_row({1, 428, 0, 0});
    channel().voice_action = voice_action::none;
    channel().vibrato_position = 9;
    // While the note is held, even the cell's sample number raises no voice action, unlike the
    // portamento rows, where it gives change_sample. Only note_period takes the new note; the
    // sounding period and the vibrato position keep their values.
    play_row({1, 214, 0xE, 0xD3});
    EXPECT_EQ(channel().voice_action, voice_action::none);
    EXPECT_EQ(channel().note_period, 214);
    EXPECT_EQ(channel().period, 428);
    EXPECT_EQ(channel().vibrato_position, 9);

    play_row({1, 214, 0xE, 0xD0});
    EXPECT_EQ(channel().voice_action, voice_action::restart);
    EXPECT_EQ(channel().period, 214);
    EXPECT_EQ(channel().vibrato_position, 0);
}

TEST_F(RowDecoder, EffectsFrom7RefreshAPitchTheRowBeforeLeftExceptNoteCutAndDelay) {
    struct Case {
        uint8_t effect, parameter;
        bool refreshes;
    };
    // The boundary lies between effects 6 and 7. Within effect E the parameter's high digit
    // decides: E0 and EA refresh the pitch, EC and ED do not.
    const Case cases[] = {
        {0x0, 0x00, false}, {0x0, 0x37, false}, {0x1, 0x01, false}, {0x4, 0x00, false}, {0x6, 0x00, false},
        {0x7, 0x00, true},  {0x8, 0x00, true},  {0xA, 0x01, true},  {0xC, 0x20, true},  {0xE, 0xA0, true},
        {0xE, 0x00, true},  {0xE, 0xC5, false}, {0xE, 0xD5, false}, {0xF, 0x00, true},
    };
    for (const Case& c : cases) {
        channel().period = 428;
        // No period has this test frequency, so a match afterwards means that the row tick worked
        // the frequency out again from period 428.
        channel().frequency = 0x1234;  // a vibrato's last pitch
        play_row({0, 0, c.effect, c.parameter});
        EXPECT_EQ(channel().frequency == test_frequency(428), c.refreshes) << hex8(c.effect) << hex8(c.parameter);
    }
}

TEST_F(RowDecoder, AnEmptyCellKeepsTheVoiceActionAndSampleNumbersAbove31AreNoSample) {
    set_sample(1, 0x100, 100, 30);
    play_row({1, 428, 0, 0});
    channel().voice_action = voice_action::none;
    play_row({0, 0, 0, 0});
    EXPECT_EQ(channel().voice_action, voice_action::none);

    // 0x25 is 37, beyond the 31 sample numbers, so the cell counts as empty.
    play_row({0x25, 0, 0, 0});
    EXPECT_EQ(channel().voice_action, voice_action::none);
    EXPECT_EQ(channel().sample, 1);
    // With a note it plays the channel's sample.
    play_row({0xFF, 214, 0, 0});
    EXPECT_EQ(channel().voice_action, voice_action::restart);
    EXPECT_EQ(channel().sample, 1);
    // Still 0 from before the first row: ignored sample numbers must not shift the current sample
    // into previous_sample.
    EXPECT_EQ(channel().previous_sample, 0);
    EXPECT_EQ(channel().period, 214);
}

TEST_F(RowDecoder, EachChannelReadsItsOwnCellOfTheRow) {
    // Set before the cells are written, since put_cell spaces rows by this count.
    player.channel_count = 8;
    for (uint8_t s = 1; s <= 8; ++s) set_sample(s, s * 1000u, 500, s * 4u);
    for (uint16_t c = 0; c < 8; ++c) put_cell(0, 0, c, {static_cast<uint8_t>(c + 1), period_of_note(c), 0, 0});
    row_tick();
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(channel(c).sample, c + 1) << c;
        EXPECT_EQ(channel(c).period, period_of_note(c)) << c;
        EXPECT_EQ(channel(c).volume, (c + 1) * 4) << c;
    }
    EXPECT_EQ(player.row_cursor, 32u);
}

TEST_F(RowDecoder, WithoutAPatternBlockTheSongMovesOnAndNoChannelChanges) {
    player.pattern_segment = 0;
    player.song_length = 2;
    channel().volume = 33;
    // Two patterns take 128 ticks, and the extra one restarts the song at position 0. That leaves
    // the next position and the next row both at 1.
    for (int i = 0; i < 64 * 2 + 1; ++i) row_tick();
    EXPECT_EQ(player.order_position, 1);
    EXPECT_EQ(player.row, 1);
    // Volume 33 was never copied over, so the channels are skipped altogether when there is no
    // pattern block.
    EXPECT_EQ(channel().applied_volume, 0);
    EXPECT_EQ(channel().volume, 33);
}

// The positions whose patterns start, over `count` pattern starts.
std::vector<int> positions_played(int count) {
    std::vector<int> played;
    for (int i = 0; i < count; ++i) {
        row_tick();
        // Minus one because the row tick has already moved the position past the pattern it
        // started.
        played.push_back(player.order_position - 1);
        player.row = 64;  // the pattern's end
    }
    return played;
}

TEST_F(RowDecoder, TheSongRestartsAtItsRestartPosition) {
    struct Case {
        uint8_t length, restart;
        std::vector<int> positions;
    };
    // Restart values 120 and 127 lead to position 0, while 119 is taken as a position. With length
    // 5 and restart 7, playing 7 leaves the position at 8, which is again past the end, so 7
    // repeats. With length 0 even the first start is past the end, so position 0 is played only if
    // the restart leads there.
    const Case cases[] = {
        {3, 127, {0, 1, 2, 0, 1, 2, 0}},
        {3, 120, {0, 1, 2, 0, 1}},
        {5, 2, {0, 1, 2, 3, 4, 2, 3, 4, 2, 3}},
        {5, 119, {0, 1, 2, 3, 4, 119, 119, 119}},
        {5, 7, {0, 1, 2, 3, 4, 7, 7, 7}},  // at or past the length: that position for ever
        {5, 5, {0, 1, 2, 3, 4, 5, 5}},
        {0, 3, {3, 3, 3}},  // length 0: every pattern start restarts
        {0, 127, {0, 0, 0}},
        {1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case rewinds the position and row, because the player carries them over from the
        // case before.
        player.song_length = c.length;
        player.restart_position = c.restart;
        player.order_position = 0;
        player.row = 64;
        EXPECT_EQ(positions_played(static_cast<int>(c.positions.size())), c.positions)
            << "length " << int(c.length) << " restart " << int(c.restart);
    }
}

TEST_F(RowDecoder, TheLongestSongEndsAtTheOrderTablesLastEntry) {
    player.song_length = 128;  // the loader's limit
    player.restart_position = 1;
    // 128 starts use up entries 0 to 127; the two beyond them show the restart at 1 and normal
    // progress from there.
    std::vector<int> played = positions_played(130);
    EXPECT_EQ(played[127], 127);
    EXPECT_EQ(played[128], 1);
    EXPECT_EQ(played[129], 2);
}

TEST_F(RowDecoder, APatternStartsWherePositionAndOrderTableSay) {
    player.song_length = 3;
    player.order_table[0] = 2;
    player.order_table[1] = 0;
    player.order_table[2] = 5;
    const uint32_t expected[] = {2, 0, 5, 2};
    for (uint32_t pattern : expected) {
        row_tick();
        // A four-channel pattern takes 64 * 16 = 1024 bytes, and the first row has been read by
        // now: pattern 2 gives 2048 + 16 = 2064.
        EXPECT_EQ(player.row_cursor, pattern * 1024 + 16);
        player.row = 64;
    }
}

TEST_F(RowDecoder, APatternBreakStartsTheNextPatternAtItsRowForEveryChannel) {
    for (uint16_t channels : {4, 6, 8}) {
        for (uint8_t break_parameter : {0x00, 0x01, 0x10, 0x32, 0x63}) {
            // The player is replaced, but pattern memory is not, so break cells from rounds with
            // fewer channels remain in row 0. They do no harm because the last channel holds this
            // round's break and the later channel wins.
            player = PlayerState{};
            player.card_base_port = card_base;
            player.pattern_segment = pattern_segment;
            player.channel_count = channels;
            player.song_length = 2;
            player.speed = 6;
            player.row = 64;
            player.order_table[1] = 1;
            // The two hex digits are read as decimal ones, so 0x32 means row 32, not 50.
            uint16_t target = static_cast<uint16_t>((break_parameter >> 4) * 10 + (break_parameter & 15));
            put_cell(0, 0, channels - 1, {0, 0, 0xD, break_parameter});
            for (uint16_t c = 0; c < channels; ++c) {
                set_sample(static_cast<uint8_t>(c + 1), 0, 100);
                put_cell(1, target, c, {static_cast<uint8_t>(c + 1), period_of_note(c + 3), 0, 0});
                // A decoy with another sample and note, which would show if the pattern started at
                // its top.
                if (target != 0) put_cell(1, 0, c, {31, 856, 0, 0});  // must not be read
            }
            row_tick();
            // The break only ends the pattern here; the target waits in break_row until the next
            // row tick uses and clears it.
            EXPECT_EQ(player.row, 64);
            row_tick();
            for (uint16_t c = 0; c < channels; ++c) {
                EXPECT_EQ(channel(c).sample, c + 1) << channels << " channels, D" << hex8(break_parameter);
                EXPECT_EQ(channel(c).period, period_of_note(c + 3))
                    << channels << " channels, D" << hex8(break_parameter);
            }
            EXPECT_EQ(player.row, target + 1);
            // With eight channels and D32 this is (64 + 32 + 1) * 32 = 3104.
            EXPECT_EQ(player.row_cursor, (64u + target + 1) * channels * 4);
            EXPECT_EQ(player.break_row, 0);
        }
    }
}

TEST_F(RowDecoder, BreaksToRows64And65StartTheNextPatternAtItsTop) {
    player.song_length = 2;
    player.order_table[1] = 1;
    // The low digit may exceed 9: 5 * 10 + 14 = 64 and 5 * 10 + 15 = 65, just past the last row,
    // 63. The value is stored as it is and replaced by row 0 only when the next pattern starts.
    for (uint8_t parameter : {0x5E, 0x5F}) {
        player.order_position = 0;
        player.row = 64;
        put_cell(0, 0, 0, {0, 0, 0xD, parameter});
        row_tick();
        EXPECT_EQ(player.break_row, parameter == 0x5E ? 64 : 65);
        row_tick();
        EXPECT_EQ(player.row, 1);
        EXPECT_EQ(player.row_cursor, (64u + 1) * 16);
        EXPECT_EQ(player.break_row, 0);
    }
}

TEST_F(RowDecoder, AJumpAndABreakOnOneRowCombineAndTheLaterChannelWins) {
    player.song_length = 8;
    // Pattern numbers equal positions here, so the cursor shows which position was played.
    for (int p = 0; p < 8; ++p) player.order_table[p] = static_cast<uint8_t>(p);
    put_cell(0, 0, 0, {0, 0, 0xB, 0x05});
    put_cell(0, 0, 1, {0, 0, 0xD, 0x12});
    put_cell(0, 0, 2, {0, 0, 0xB, 0x03});
    // Channel 0 asks for position 5, channel 1 for row 12, and channel 2 replaces the 5 with 3.
    // The break leaves the chosen position alone, so the next tick reads row 12 of pattern 3.
    row_tick();
    row_tick();
    EXPECT_EQ(player.order_position, 4);  // position 3 plays
    EXPECT_EQ(player.row, 13);
    EXPECT_EQ(player.row_cursor, (3u * 64 + 13) * 16);
}

TEST_F(RowDecoder, AJumpPastTheSongsEndRestartsIt) {
    player.song_length = 4;
    player.restart_position = 2;
    // Position 2 plays pattern 1, so the second tick does not meet the jump cell of pattern 0
    // again.
    player.order_table[2] = 1;
    put_cell(0, 0, 0, {0, 0, 0xB, 0x09});
    row_tick();
    row_tick();
    // Position 9 is not below the length of 4, so the pattern start goes to restart position 2 and
    // then moves on to 3.
    EXPECT_EQ(player.order_position, 3);
}

}  // namespace
}  // namespace player_test
