// Voice output: the fade and voice phases' register writes, in order and
// value, for channels set up as the tick leaves them.
#include <algorithm>
#include <string>
#include <vector>

#include "playback_fixture.h"
#include "platform/chips/gf1.h"

namespace player_test {
namespace {

using Ops = std::vector<std::string>;

// Channels are filled in directly, then fade_phase and voice_phase are called and the card's log
// is read. The second argument of registers_of_voice picks one selection of that voice, counted
// from 0 since the last card.clear(). In voice_phase, selection 0 sets the voice up and selection
// 1 starts it.
class VoiceOutput : public PlaybackTest {
protected:
    VoiceOutput() {
        for (ChannelState& c : player.channels) c.frequency = 0x0111;
    }

    // A channel that plays sample 1 (0x12345, 1000 bytes, looping 100..300) at volume 63.
    ChannelState& playing_channel(int c = 0) {
        // The sample equals the previous one and the applied volume equals the volume, so as it
        // stands the channel has nothing to fade, place or ramp. Tests change the one field that
        // matters to them. The end is that of the loop, 100 + 200, and not of the 1000 bytes.
        ChannelState& ch = channel(c);
        ch.sample = 1;
        ch.previous_sample = 1;
        ch.sample_start = 0x12345;
        ch.sample_end = 300;
        ch.loop_start = 100;
        ch.loop_length = 200;
        ch.voice_mode = 8;
        ch.volume = 63;
        ch.applied_volume = 63;
        ch.frequency = 0x1E2D;
        return ch;
    }
};

// Each level already stands at its target, so it goes straight into register 0x09 without a ramp.
// With no voice action, the fade phase and the voice phase's second pass still select each voice
// but write nothing to it.
TEST_F(VoiceOutput, AQuietChannelGetsItsRampStoppedItsLevelAndItsFrequency) {
    for (int c = 0; c < 4; ++c) {
        channel(c).volume = channel(c).applied_volume = static_cast<uint16_t>(10 * c);
        channel(c).frequency = static_cast<uint16_t>(0x1000 + c);
    }
    fade_phase();
    std::vector<PortAccess> expected;
    for (uint16_t c = 0; c < 4; ++c) expected.push_back({0x362, true, false, c});
    EXPECT_EQ(card.accesses(), expected);

    card.clear();
    voice_phase();
    expected.clear();
    for (uint16_t c = 0; c < 4; ++c) {
        expected.push_back({0x362, true, false, c});
        expected.push_back({0x363, true, false, 0x0D});
        expected.push_back({0x365, true, false, 0x03});
        expected.push_back({0x363, true, false, 0x09});
        expected.push_back({0x364, true, true, player.volume_table[10 * c]});
        expected.push_back({0x363, true, false, 0x01});
        expected.push_back({0x364, true, true, static_cast<uint16_t>(0x1000 + c)});
    }
    for (uint16_t c = 0; c < 4; ++c) expected.push_back({0x362, true, false, c});
    EXPECT_EQ(card.accesses(), expected);
}

// The fade ramps from the applied volume, 20, down to the floor and leaves 0 as the applied
// volume, so the voice phase ramps up from silence. An address is split into its upper bits and
// its low 7 bits shifted left by 9: 0x12345 gives 0246 and 8A00. The end is 0x12345 + 300 =
// 0x12471, giving 0248 and E200, and the loop starts at 0x123A9, giving 0247 and 5200.
TEST_F(VoiceOutput, ARestartWithANewSampleStopsPlacesSetsEndAndLoopRampsUpAndStarts) {
    ChannelState& ch = playing_channel();
    ch.previous_sample = 4;
    ch.voice_action = voice_action::restart;
    ch.applied_volume = 20;
    fade_phase();
    EXPECT_EQ(card.registers_of_voice(0), (Ops{"0D<-03", "07<-4E20", "08<-C7E0", "0D<-40"}));
    EXPECT_EQ(ch.applied_volume, 0);

    card.clear();
    voice_phase();
    EXPECT_EQ(card.registers_of_voice(0, 0),
              (Ops{"00<-03", "wait", "0A<-0246", "0B<-8A00", "wait", "04<-0248", "05<-E200", "02<-0247", "03<-5200",
                   "00<-03", "0D<-03", "07<-4E20", "08<-DF80", "0D<-00", "01<-1E2D"}));
    // The start is left to the second pass, after every channel's voice has been set up. The value
    // written is the channel's voice mode, here 8 for a loop.
    EXPECT_EQ(card.registers_of_voice(0, 1), (Ops{"00<-08", "wait"}));
    EXPECT_EQ(ch.voice_action, voice_action::none);
}

// The card still holds the end and loop from the last time this sample was started, so registers
// 0x02 to 0x05 are left alone. The sample offset moves the starting point and is used up by it.
TEST_F(VoiceOutput, ARestartOfTheSameSampleWritesNoEndOrLoop) {
    ChannelState& ch = playing_channel();
    ch.voice_action = voice_action::restart;
    ch.sample_offset = 0x200;
    ch.voice_mode = 0;
    fade_phase();
    card.clear();
    voice_phase();
    // 0x12345 + 0x200 = 0x12545
    EXPECT_EQ(card.registers_of_voice(0, 0), (Ops{"00<-03", "wait", "0A<-024A", "0B<-8A00", "wait", "0D<-03",
                                                  "07<-4E20", "08<-DF80", "0D<-00", "01<-1E2D"}));
    EXPECT_EQ(card.registers_of_voice(0, 1), (Ops{"00<-00", "wait"}));
    EXPECT_EQ(ch.sample_offset, 0);
}

// The distance is the position read back from the card less the old sample's start. It is limited
// to the last byte of the new sample, 3000 - 1 = 2999, and an offset on the same row replaces it.
TEST_F(VoiceOutput, ASampleChangeWithoutANoteMovesTheVoiceTheSameDistanceIntoTheNewSample) {
    struct Case {
        uint32_t old_start;
        uint32_t position;
        uint16_t new_end;
        uint16_t offset;  // a 9xx of the same row
        uint32_t placed;  // where the voice goes, from the new sample's start
    };
    const Case cases[] = {
        {0x1000, 0x1000 + 1234, 3000, 0, 1234},
        {0x1000, 0x1000 + 3500, 3000, 0, 2999},  // limited to the new sample
        {0x1FF00, 0x20010, 3000, 0, 0x110},      // counted in 16 bits across 64 KB
        {0x1000, 0x1000 + 1234, 3000, 0x200, 0x200},
        {0x1000, 0x1000 + 1234, 0, 0, 0},  // an empty sample: its start
    };
    for (const Case& c : cases) {
        // The channel already holds the new sample's start, so the old one has to come from the
        // player's table of samples.
        set_sample(1, c.old_start, 4000);
        ChannelState& ch = channel();
        ch = ChannelState{};
        ch.sample = 2;
        ch.previous_sample = 1;
        ch.sample_start = 0x20000;
        ch.sample_end = c.new_end;
        ch.loop_start = 40;
        ch.voice_mode = 8;
        ch.volume = 63;
        ch.applied_volume = 63;
        ch.frequency = 0x1E2D;
        ch.sample_offset = c.offset;
        ch.voice_action = voice_action::change_sample;
        // The fraction 0x155 appears in the value read back from 8B but not in the value written
        // to 0B: the voice lands on a whole byte. For the first case that is 0x20000 + 1234 =
        // 0x204D2, written as 0409 and A400.
        card.set_position(0, c.position, 0x155);
        fade_phase();
        card.clear();
        voice_phase();
        uint32_t placed = 0x20000 + c.placed;
        uint32_t end = 0x20000u + c.new_end;
        EXPECT_EQ(card.registers_of_voice(0, 0),
                  (Ops{"8A->" + hex16(gf1::address_high(c.position)),
                       "8B->" + hex16(gf1::address_low(c.position) | 0x155), write16(0x0A, placed >> 7),
                       write16(0x0B, (placed & 0x7F) << 9), "wait", write16(0x04, end >> 7),
                       write16(0x05, (end & 0x7F) << 9), "02<-0400", "03<-5000", "00<-08", "wait", "0D<-03",
                       "07<-4E20", "08<-DF80", "0D<-00", "01<-1E2D"}))
            << std::hex << c.position;
        // The voice was not stopped, so there is nothing to start in the second pass.
        EXPECT_EQ(card.registers_of_voice(0, 1), Ops{});
    }
}

// Previous sample 0 means that there is no old position to carry over. In both cases even the
// offset of 0x300 is not applied, and the voice gets just its level and frequency.
TEST_F(VoiceOutput, AChangeToTheSameSampleOrOnAChannelThatHasPlayedNothingLeavesTheVoice) {
    struct Case {
        uint16_t sample, previous;
    };
    const Case cases[] = {{1, 1}, {3, 0}};
    for (const Case& c : cases) {
        card.clear();
        ChannelState& ch = playing_channel();
        ch.sample = c.sample;
        ch.previous_sample = c.previous;
        ch.voice_action = voice_action::change_sample;
        ch.sample_offset = 0x300;
        voice_phase();
        EXPECT_EQ(card.registers_of_voice(0, 0), (Ops{"0D<-03", "09<-DF80", "01<-1E2D"})) << c.sample;
    }
}

// The voice keeps running while it is moved: register 0x00 is not written in either pass. The fade
// beforehand and the ramp afterwards bring the level down to the floor around the jump.
TEST_F(VoiceOutput, AnOffsetWithoutAVoiceActionMovesTheRunningVoice) {
    ChannelState& ch = playing_channel();
    ch.sample_offset = 0x100;
    fade_phase();
    EXPECT_EQ(card.registers_of_voice(0), (Ops{"0D<-03", "07<-4E20", "08<-DF80", "0D<-40"}));
    card.clear();
    voice_phase();
    // 0x12345 + 0x100 = 0x12445
    EXPECT_EQ(card.registers_of_voice(0, 0),
              (Ops{"0A<-0248", "0B<-8A00", "wait", "0D<-03", "07<-4E20", "08<-DF80", "0D<-00", "01<-1E2D"}));
    EXPECT_EQ(card.registers_of_voice(0, 1), Ops{});
}

TEST_F(VoiceOutput, TheFadeComesOnlyBeforeARestartASampleChangeOrAnOffset) {
    struct Case {
        uint16_t action, sample, previous, offset;
        bool fades;
    };
    // A fade belongs to a voice that the voice phase is about to move. A change to the same sample
    // moves nothing, even with an offset of 5, and a restart with sample 0 has nothing to play.
    const Case cases[] = {
        {voice_action::none, 1, 1, 0, false},          {voice_action::none, 1, 1, 5, true},
        {voice_action::change_sample, 1, 1, 0, false}, {voice_action::change_sample, 1, 1, 5, false},
        {voice_action::change_sample, 2, 1, 0, true},  {voice_action::restart, 1, 1, 0, true},
        {voice_action::restart, 1, 0, 0, true},        {voice_action::restart, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        card.clear();
        ChannelState& ch = playing_channel();
        ch.voice_action = c.action;
        ch.sample = c.sample;
        ch.previous_sample = c.previous;
        ch.sample_offset = c.offset;
        fade_phase();
        Ops fade = c.fades ? Ops{"0D<-03", "07<-4E20", "08<-DF80", "0D<-40"} : Ops{};
        EXPECT_EQ(card.registers_of_voice(0), fade) << c.action << " " << c.sample << " " << c.previous;
        // An applied volume of 0 tells the voice phase to ramp up again; without a fade it must
        // stay at 63, or a steady voice would be ramped for no reason.
        EXPECT_EQ(ch.applied_volume, c.fades ? 0 : 63);
    }
}

// The restart is used up although no voice starts, so it cannot fire later when a sample does
// arrive. Level and frequency are still written, the level being the table's floor.
TEST_F(VoiceOutput, ARestartOnAChannelNeverGivenASampleLeavesTheVoiceSilent) {
    ChannelState& ch = channel();
    ch.voice_action = voice_action::restart;
    ch.frequency = 0x1E2D;
    fade_phase();
    EXPECT_EQ(card.registers_of_voice(0), Ops{});
    card.clear();
    voice_phase();
    EXPECT_EQ(card.registers_of_voice(0, 0), (Ops{"0D<-03", "09<-4E20", "01<-1E2D"}));
    EXPECT_EQ(card.registers_of_voice(0, 1), Ops{});
    EXPECT_EQ(ch.voice_action, voice_action::none);
}

// The table entry is (volume * master + 32) div 64, so 63 at master 48 gives 3056 div 64 = 47. The
// card's ramp limits hold just the high byte of a level, so a step within one high byte is written
// directly to register 0x09. For a ramp, 0x07 takes the lower level and 0x08 the higher in both
// directions, and 0x40 in register 0x0D makes it fall.
TEST_F(VoiceOutput, LevelsGoThroughMasterVolumeAndTheTableAndRampOnlyAcrossHighBytes) {
    struct Case {
        uint16_t volume, applied, master;
        Ops ops;
    };
    const Case cases[] = {
        {63, 62, 64, {"0D<-03", "09<-DF80"}},  // DF30 and DF80 share the high byte
        {62, 63, 64, {"0D<-03", "09<-DF30"}},
        {63, 0, 64, {"0D<-03", "07<-4E20", "08<-DF80", "0D<-00"}},
        {0, 63, 64, {"0D<-03", "07<-4E20", "08<-DF80", "0D<-40"}},
        {40, 30, 64, {"0D<-03", "07<-D0C0", "08<-D550", "0D<-00"}},
        {63, 63, 32, {"0D<-03", "09<-D1A0"}},  // entry 32
        {1, 1, 32, {"0D<-03", "09<-98D0"}},    // (1 x 32 + 32) div 64 = 1
        {63, 63, 48, {"0D<-03", "09<-D890"}},  // entry 47
        {63, 63, 0, {"0D<-03", "09<-4E20"}},
        {0, 0, 64, {"0D<-03", "09<-4E20"}},  // the floor, not a true zero
    };
    for (const Case& c : cases) {
        card.clear();
        player.master_volume = c.master;
        ChannelState& ch = playing_channel();
        ch.volume = c.volume;
        ch.applied_volume = c.applied;
        voice_phase();
        Ops expected = c.ops;
        expected.push_back("01<-1E2D");
        EXPECT_EQ(card.registers_of_voice(0, 0), expected) << c.volume << " " << c.applied << " " << c.master;
    }
}

// The millisecond count ends as 1 shifted left by the number of channels: 16, 64 and 256. All are
// past 5, so neither phase comes round again before the next tick resets the count.
TEST_F(VoiceOutput, EveryUsedChannelDrivesItsOwnVoiceAndTheCountEndsPastBothPhases) {
    const uint16_t counts[][2] = {{4, 16}, {6, 64}, {8, 256}};
    for (const auto& c : counts) {
        card.clear();
        player.channel_count = c[0];
        player.ms_since_tick = 5;
        for (int v = 0; v < c[0]; ++v) {
            playing_channel(v).voice_action = voice_action::restart;
            channel(v).sample_offset = 7;
        }
        fade_phase();
        voice_phase();
        EXPECT_EQ(player.ms_since_tick, c[1]);
        std::vector<std::string> selects;
        for (const std::string& op : card.registers())
            if (op[0] == 'v') selects.push_back(op);
        std::vector<std::string> expected;
        // Three passes over the voices: one in fade_phase and two in voice_phase. The starts are
        // therefore found in selection 2, as the log is not cleared between the phases.
        for (int pass = 0; pass < 3; ++pass)
            for (int v = 0; v < c[0]; ++v) expected.push_back("v" + std::to_string(v));
        EXPECT_EQ(selects, expected) << c[0];
        for (int v = 0; v < c[0]; ++v) {
            EXPECT_EQ(card.registers_of_voice(static_cast<uint8_t>(v), 2), (Ops{"00<-08", "wait"})) << v;
            EXPECT_EQ(channel(v).voice_action, voice_action::none);
            EXPECT_EQ(channel(v).sample_offset, 0);
        }
    }
}

// Runs the whole path from a pattern cell to the card. The sample's own volume, 48, replaces the
// channel's 20 as the ramp's target. The end 0xBD0 splits into 0017 and A000. Without a loop the
// loop start is still written, as the sample's start, and the voice mode is 0.
TEST_F(VoiceOutput, ANoteFromThePatternReachesTheCardOnTheFifthInterrupt) {
    set_sample(2, 0x400, 2000, 48, 0, 0, 0);
    channel().volume = 20;
    play_row({2, 428, 0, 0});
    fade_phase();
    card.clear();
    voice_phase();
    // 0x400 + 2000 = 0xBD0
    EXPECT_EQ(card.registers_of_voice(0, 0),
              (Ops{"00<-03", "wait", "0A<-0008", "0B<-0000", "wait", "04<-0017", "05<-A000", "02<-0008", "03<-0000",
                   "00<-03", "0D<-03", "07<-4E20", "08<-" + hex16(player.volume_table[48]), "0D<-00",
                   write16(0x01, test_frequency(428))}));
    EXPECT_EQ(card.registers_of_voice(0, 1), (Ops{"00<-00", "wait"}));
}

TEST_F(VoiceOutput, EndAndLoopAreWrittenWhileTheSampleDiffersFromTheOneBeforeTheLastNumber) {
    set_sample(2, 0x400, 2000);
    set_sample(3, 0x1000, 2000);
    struct Case {
        CellSpec cell;
        bool writes_end_and_loop;
    };
    const Case cases[] = {
        {{2, 428, 0, 0}, true},   // sample 0 before
        {{0, 214, 0, 0}, true},   // no number: 2 still differs from the 0 before it
        {{2, 214, 0, 0}, false},  // the same number again
        {{0, 428, 0, 0}, false}, {{3, 428, 0, 0}, true},
    };
    // The rows build on each other, so their order matters and the channel is not reset. The
    // previous sample moves up when a row carries a number: the third row makes it 2, equal to the
    // current one, and the last leaves 2 before 3.
    for (const Case& c : cases) {
        play_row(c.cell);
        fade_phase();
        card.clear();
        voice_phase();
        Ops ops = card.registers_of_voice(0, 0);
        // Register 0x04, the upper part of the end address, stands for all four end and loop
        // registers, which are written together.
        bool end_written = std::find_if(ops.begin(), ops.end(), [](const std::string& op) {
                               return op.rfind("04<-", 0) == 0;
                           }) != ops.end();
        EXPECT_EQ(end_written, c.writes_end_and_loop) << int(c.cell.sample) << " " << c.cell.period;
        // Each row has a period and so restarts the voice, whether or not the end and loop were
        // written.
        EXPECT_EQ(card.registers_of_voice(0, 1).front(), "00<-00");
    }
}

}  // namespace
}  // namespace player_test
