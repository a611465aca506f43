// The effect processor: each command's row start and ticks, limits and
// parameter memory, for one channel playing a short row.
#include <algorithm>
#include <vector>

#include "launcher/player/tempo.h"
#include "playback_fixture.h"

namespace player_test {
namespace {

class Effects : public PlaybackTest {
protected:
    Effects() { set_sample(1, 0, 1000, 40); }

    // A note with sample 1 and finetune `finetune` on the row before, then `cell`.
    void note_then(uint16_t period, CellSpec cell, uint16_t finetune = 0) {
        // The finetune must be in the sample header before the note row reads it. It stays there,
        // so a call without the argument sets it back to 0.
        player.samples[0].finetune = finetune;
        play_row({1, period, 0, 0});
        play_row(cell);
    }

    // The channel's `field` after each of `ticks` effect ticks.
    std::vector<uint16_t> over(int ticks, uint16_t ChannelState::*field) {
        std::vector<uint16_t> out;
        for (int i = 0; i < ticks; ++i) {
            effect_tick_and_voice_done();
            out.push_back(channel().*field);
        }
        return out;
    }
    std::vector<uint16_t> periods_over(int ticks) { return over(ticks, &ChannelState::period); }
    std::vector<uint16_t> frequencies_over(int ticks) { return over(ticks, &ChannelState::frequency); }
    std::vector<uint16_t> volumes_over(int ticks) { return over(ticks, &ChannelState::volume); }
    // The ticks (1..speed-1) after which the voice is to restart.
    std::vector<int> restart_ticks() {
        std::vector<int> out;
        for (int t = 1; t < player.speed; ++t) {
            effect_tick();
            if (channel().voice_action == voice_action::restart) out.push_back(t);
            channel().voice_action = voice_action::none;
        }
        return out;
    }
};

TEST_F(Effects, EveryEffectTickTakesTheVolumeCountsTheTickAndStepsTheArpeggio) {
    play_row({1, 428, 0xC, 0x10});
    const uint16_t steps[] = {1, 2, 0, 1, 2};
    for (uint16_t t = 1; t <= 5; ++t) {
        channel().volume = static_cast<uint16_t>(30 + t);  // as a slide on the tick before left it
        effect_tick();
        // The volume found at the start of the tick is the one applied, so a slide takes effect
        // one tick after it changes the volume. The arpeggio step is the tick modulo 3.
        EXPECT_EQ(channel().applied_volume, 30 + t);
        EXPECT_EQ(channel().tick_in_row, t);
        EXPECT_EQ(channel().arpeggio_step, steps[t - 1]);
    }
}

TEST_F(Effects, ArpeggioCyclesThroughItsNotesClampedAtTheHighest) {
    struct Case {
        int note;
        uint8_t parameter;
        int finetune;
        int notes[3];
    };
    const Case cases[] = {
        {30, 0x47, 0, {30, 34, 35}},  // 37 is clamped
        {12, 0x37, 0, {12, 15, 19}}, {35, 0xFF, 0, {35, 35, 35}},
        {0, 0xC0, 8, {0, 12, 0}},    {20, 0x00, 3, {20, 20, 20}},  // 000 fills them too
    };
    for (const Case& c : cases) {
        note_then(period_of_note(c.note, c.finetune), {0, 0, 0x0, c.parameter}, static_cast<uint16_t>(c.finetune));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(channel().arpeggio_periods[i], period_of_note(c.notes[i], c.finetune))
                << "note " << c.note << " 0" << hex8(c.parameter) << " entry " << i;
    }
    // Ticks 1, 2, 3, 4, 5 play entries 1, 2, 0, 1, 2; the row tick left the note's pitch.
    note_then(period_of_note(30), {0, 0, 0x0, 0x47});
    EXPECT_EQ(channel().frequency, test_frequency(period_of_note(30)));
    auto f = [&](int note) { return test_frequency(period_of_note(note)); };
    EXPECT_EQ(frequencies_over(5), (std::vector<uint16_t>{f(34), f(35), f(30), f(34), f(35)}));
    // The arpeggio moves the frequency alone; the period keeps the note, so a later row does not
    // start from a shifted pitch.
    EXPECT_EQ(channel().period, period_of_note(30));
}

TEST_F(Effects, ArpeggioOnAPeriodAbove856StartsFromTheLowestNote) {
    note_then(856, {0, 0, 0x0, 0x0C}, 8);  // finetune -8: the note's period is 907
    EXPECT_EQ(channel().period, 907);
    EXPECT_EQ(channel().arpeggio_periods[0], 907);
    EXPECT_EQ(channel().arpeggio_periods[2], period_of_note(12, 8));
}

TEST_F(Effects, PortamentoStopsAtTheLimitsOfTheChannelsFinetuneRow) {
    struct Case {
        uint16_t finetune;
        uint8_t effect, parameter;
        int start_note;
        std::vector<uint16_t> periods;
    };
    // A step that would pass the limit lands on it. Note 34 has period 120: 120 - 5 = 115, then
    // 110 becomes 113. With finetune 7 the start is 114 and the limit 108.
    const Case cases[] = {
        {0, 0x1, 0x05, 34, {115, 113, 113}},
        {7, 0x1, 0x05, 34, {109, 108, 108}},
        {15, 0x1, 0xFF, 20, {114, 114}},
        {0, 0x2, 0x14, 1, {828, 848, 856, 856}},
        {8, 0x2, 0x14, 1, {876, 896, 907, 907}},  // finetune -8 reaches 907
        {3, 0x2, 0xFF, 2, {838}},
        {0, 0x1, 0x00, 12, {428, 428}},  // 100 and 200 keep the period
        {0, 0x2, 0x00, 12, {428, 428}},
    };
    for (const Case& c : cases) {
        note_then(period_of_note(c.start_note, 0), {0, 0, c.effect, c.parameter}, c.finetune);
        // A planted value shows that the tick writes the frequency even when the parameter is 0
        // and the period stays.
        channel().frequency = 0x1234;
        EXPECT_EQ(periods_over(static_cast<int>(c.periods.size())), c.periods)
            << "finetune " << c.finetune << " " << int(c.effect) << hex8(c.parameter);
        EXPECT_EQ(channel().frequency, test_frequency(channel().period));
    }
}

TEST_F(Effects, PortamentoUpFromNoPeriodGoesToTheRowMinimum) {
    play_row({0, 0, 0x1, 0x03});
    EXPECT_EQ(periods_over(1), std::vector<uint16_t>{113});
    play_row({0, 0, 0xE, 0x12});  // E12: at once
    EXPECT_EQ(channel().period, 113);
    // Period 0 is set again because the rows before left 113. Taking 2 from 0 would wrap around in
    // 16 bits, so a missing period has to go to the limit instead.
    channel().period = 0;
    play_row({0, 0, 0xE, 0x12});
    EXPECT_EQ(channel().period, 113);
    EXPECT_EQ(channel().frequency, test_frequency(113));
}

TEST_F(Effects, FinePortamentoActsOnceOnTheRowTick) {
    struct Case {
        uint16_t finetune;
        uint8_t parameter;
        uint16_t start, period;
    };
    // E1x subtracts and E2x adds, within the same limits as the tick-by-tick slides: 120 - 15 =
    // 105 is raised to 113, and 850 + 15 = 865 is cut to 856.
    const Case cases[] = {
        {0, 0x13, 428, 425}, {0, 0x1F, 120, 113}, {7, 0x1F, 110, 108}, {0, 0x25, 428, 433},
        {0, 0x2F, 850, 856}, {8, 0x2F, 900, 907}, {0, 0x10, 428, 428},
    };
    for (const Case& c : cases) {
        player.samples[0].finetune = c.finetune;
        // A row with a sample number and no note gives the channel the new finetune; the start
        // period is then set by hand, which allows values that are not notes.
        play_row({1, 0, 0, 0});
        channel().period = c.start;
        play_row({0, 0, 0xE, c.parameter});
        EXPECT_EQ(channel().period, c.period) << "E" << hex8(c.parameter) << " from " << c.start;
        EXPECT_EQ(channel().frequency, test_frequency(c.period));
        EXPECT_EQ(periods_over(2), (std::vector<uint16_t>{c.period, c.period}));
    }
}

TEST_F(Effects, TonePortamentoSlidesToItsTargetAndNeverPasses) {
    struct Case {
        uint16_t from, to;
        uint8_t parameter;
        std::vector<uint16_t> periods;
    };
    // The last step is shortened to end on the target: 404 + 10 + 10 = 424, then 434 becomes 428.
    // From 428 with FF, 173 - 255 would be negative, so the slide ends at 113.
    const Case cases[] = {
        {428, 404, 0x08, {420, 412, 404, 404, 404}},
        {404, 428, 0x0A, {414, 424, 428, 428}},
        {428, 113, 0xFF, {173, 113, 113}},
        {113, 856, 0xFF, {368, 623, 856, 856}},
        {428, 428, 0x10, {428, 428}},
    };
    for (const Case& c : cases) {
        note_then(c.from, {0, c.to, 0x3, c.parameter});
        EXPECT_EQ(periods_over(static_cast<int>(c.periods.size())), c.periods) << c.from << " to " << c.to;
        EXPECT_EQ(channel().frequency, test_frequency(channel().period));
    }
}

TEST_F(Effects, TonePortamentoRemembersItsSpeedAndWithoutOneStaysInPlace) {
    note_then(428, {0, 214, 0x3, 0x00});
    EXPECT_EQ(channel().effect_param, 0);
    EXPECT_EQ(periods_over(2), (std::vector<uint16_t>{428, 428}));
    play_row({0, 0, 0x3, 0x10});
    EXPECT_EQ(periods_over(1), std::vector<uint16_t>{412});
    play_row({0, 0, 0x3, 0x00});
    EXPECT_EQ(channel().effect_param, 0x10);
    EXPECT_EQ(channel().porta_speed, 0x10);
    EXPECT_EQ(periods_over(1), std::vector<uint16_t>{396});
    // 5xy slides with the remembered speed and never sets it.
    play_row({0, 0, 0x5, 0x20});
    EXPECT_EQ(periods_over(1), std::vector<uint16_t>{380});
    EXPECT_EQ(channel().porta_speed, 0x10);
}

TEST_F(Effects, OtherCommandsKeepNoMemory) {
    // No effect tick runs between these rows, so 104 has not moved the period yet. A remembered
    // parameter would show up as 424 instead of 428, and for the volume below as 38 instead of 40.
    note_then(428, {0, 0, 0x1, 0x04});
    play_row({0, 0, 0x1, 0x00});
    EXPECT_EQ(periods_over(1), std::vector<uint16_t>{428});
    play_row({0, 0, 0xA, 0x02});
    play_row({0, 0, 0xA, 0x00});
    EXPECT_EQ(volumes_over(1), std::vector<uint16_t>{40});
}

// Undoes test_frequency, which adds 0x4000 to the period, so pitches can be compared in period
// units.
int period_of(uint16_t frequency) { return frequency - 0x4000; }

// How far the pitch is from the period after each of `ticks` effect ticks, in period units.
std::vector<int> vibrato_offsets(int ticks) {
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i) {
        effect_tick();
        out.push_back(period_of(player.channels[0].frequency) - player.channels[0].period);
    }
    return out;
}

TEST_F(Effects, VibratoRemembersEachNibbleAndUsesTheMemoryWhenItIsZero) {
    struct Case {
        uint8_t parameter;
        // The speed stays in the high digit, 8 as 0x80, and effect_param holds both digits after
        // the memory has filled in the zeros: F0 after 8F becomes FF.
        uint8_t speed, depth, effect_param;
    };
    // Each row after the one before: 48F, then 4F0, 400, 420, 403.
    const Case cases[] = {
        {0x8F, 0x80, 0xF, 0x8F}, {0xF0, 0xF0, 0xF, 0xFF}, {0x00, 0xF0, 0xF, 0xFF},
        {0x20, 0x20, 0xF, 0x2F}, {0x03, 0x20, 0x3, 0x23},
    };
    note_then(428, {0, 0, 0, 0});
    for (const Case& c : cases) {
        play_row({0, 0, 0x4, c.parameter});
        EXPECT_EQ(channel().vibrato_speed, c.speed) << "4" << hex8(c.parameter);
        EXPECT_EQ(channel().vibrato_depth, c.depth) << "4" << hex8(c.parameter);
        EXPECT_EQ(channel().effect_param, c.effect_param) << "4" << hex8(c.parameter);
    }
}

TEST_F(Effects, VibratoMovesThePitchAroundThePeriodByTheHalfSine) {
    struct Case {
        uint8_t parameter;
        std::vector<int> offsets;
    };
    // The position moves by 4 times the speed on a tick and wraps at 256, so speed 15 goes from
    // 240 to 300 - 256 = 44. The table index is a quarter of the position. In the last case speed
    // 8 reaches 128 on tick 4, where the offset is 0 and its sign turns.
    const Case cases[] = {
        // Speed 4: 16 positions a tick, table indices 4, 8, 12, 16; depth 15 at 16 gives 29.
        {0x4F, {-11, -21, -27, -29, -27}},
        // Speed 15: positions 60, 120, 180, 240, 44; from 128 on the period rises.
        {0xF1, {-1, 0, 1, 0, -1}},
        {0x8C, {-16, -23, -16, 0, 16, 23}},
    };
    for (const Case& c : cases) {
        note_then(428, {0, 0, 0x4, c.parameter});
        EXPECT_EQ(vibrato_offsets(static_cast<int>(c.offsets.size())), c.offsets) << "4" << hex8(c.parameter);
        // Vibrato bends just the frequency; if it changed the period, the offsets would add up
        // from tick to tick.
        EXPECT_EQ(channel().period, 428);
    }
}

TEST_F(Effects, VibratoDepth15AtIndex16Gives29AndDepth1NeverMoreThan1) {
    note_then(428, {0, 0, 0x4, 0x1F});
    channel().vibrato_position = 60;  // the next step reaches 64, index 16
    effect_tick();
    EXPECT_EQ(period_of(channel().frequency), 428 - 29);

    note_then(428, {0, 0, 0x4, 0x11});
    // At speed 1 the position moves by 4, so 64 ticks cover the full cycle of 256.
    for (int tick = 0; tick < 64; ++tick) {
        effect_tick();
        int offset = period_of(channel().frequency) - 428;
        EXPECT_LE(offset, 1);
        EXPECT_GE(offset, -1);
    }
}

TEST_F(Effects, VibratoStaysInsideTheRowLimits) {
    note_then(period_of_note(35), {0, 0, 0x4, 0x4F});
    // Eight ticks of 16 positions end at 128, the half in which the period falls. Note 35 is
    // already at the lower limit, so an unclamped offset would be negative. From 856 the same half
    // can move freely to the full -29.
    std::vector<int> offsets = vibrato_offsets(8);
    for (int o : offsets) EXPECT_GE(o, 0);
    note_then(856, {0, 0, 0x4, 0x4F});
    offsets = vibrato_offsets(8);
    for (int o : offsets) EXPECT_LE(o, 0);
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), -29);
}

TEST_F(Effects, AVibratoPositionSurvivesRowsAndANoteResetsIt) {
    note_then(428, {0, 0, 0x4, 0x41});
    periods_over(3);
    EXPECT_EQ(channel().vibrato_position, 48);
    play_row({0, 0, 0x4, 0x00});
    EXPECT_EQ(channel().vibrato_position, 48);
    play_row({1, 428, 0x4, 0x00});
    EXPECT_EQ(channel().vibrato_position, 0);
}

TEST_F(Effects, VibratoWithVolumeSlideUsesTheMemory) {
    note_then(428, {0, 0, 0x4, 0x4F});
    channel().vibrato_position = 0;
    play_row({0, 0, 0x6, 0x20});
    effect_tick();
    // 6xy spends its parameter on the volume slide, so speed 4 and depth 15 come from the 44F row
    // and give -11 on the first tick, while 20 raises the volume from 40 to 42.
    EXPECT_EQ(period_of(channel().frequency), 428 - 11);
    EXPECT_EQ(channel().volume, 42);
}

TEST_F(Effects, VolumeSlidesStayWithin0To63) {
    struct Case {
        uint16_t start;
        uint8_t effect, parameter;
        std::vector<uint16_t> volumes;
    };
    // Command A slides by the high digit if there is one; 5 and 6 slide by x - y, so 3F means 3 -
    // 15 = -12 a tick: 40, 28, 16, 4, then 0. F1 adds 14, and 68 is cut to 63.
    const Case cases[] = {
        {40, 0xA, 0x3F, {43, 46}},  // x wins
        {40, 0xA, 0x0F, {25, 10, 0, 0}}, {60, 0xA, 0x20, {62, 63, 63}},
        {40, 0x5, 0x3F, {28, 16, 4, 0}},  // x - y, every tick
        {40, 0x6, 0xF1, {54, 63}},       {40, 0x5, 0x00, {40}},
        {40, 0xA, 0x00, {40}},
    };
    for (const Case& c : cases) {
        note_then(428, {0, 0, 0x0, 0x00});
        channel().volume = c.start;
        play_row({0, 0, c.effect, c.parameter});
        EXPECT_EQ(volumes_over(static_cast<int>(c.volumes.size())), c.volumes)
            << hex8(c.effect) << hex8(c.parameter);
    }
}

TEST_F(Effects, SetVolumeAndFineVolumeSlidesActOnTheRowTick) {
    struct Case {
        uint16_t start;
        uint8_t effect, parameter;
        uint16_t volume;
    };
    const Case cases[] = {
        {10, 0xC, 0x00, 0},  {10, 0xC, 0x3F, 63}, {10, 0xC, 0x40, 63}, {10, 0xC, 0xFF, 63}, {10, 0xC, 0x21, 33},
        {10, 0xE, 0xA5, 15}, {60, 0xE, 0xAF, 63}, {10, 0xE, 0xB5, 5},  {3, 0xE, 0xBF, 0},   {10, 0xE, 0xA0, 10},
    };
    for (const Case& c : cases) {
        channel().volume = c.start;
        play_row({0, 0, c.effect, c.parameter});
        EXPECT_EQ(channel().volume, c.volume) << hex8(c.effect) << hex8(c.parameter);
        EXPECT_EQ(volumes_over(2), (std::vector<uint16_t>{c.volume, c.volume}));
    }
}

TEST_F(Effects, APatternBreakReadsItsParameterAsTwoDecimalDigits) {
    // The value is 10 * x + y even when y is not a decimal digit: 4F gives 40 + 15 = 55. Results
    // above 63, the last row, are cut to 63.
    const uint8_t cases[][2] = {{0x10, 10}, {0x09, 9},  {0x00, 0},  {0x63, 63}, {0x64, 63},
                                {0x99, 63}, {0xFF, 63}, {0x0A, 10}, {0x4F, 55}};
    for (const auto& c : cases) {
        play_row({0, 0, 0xD, c[0]});
        EXPECT_EQ(player.break_row, c[1]) << "D" << hex8(c[0]);
        EXPECT_EQ(player.row, 64);
        player.break_row = 0;
    }
}

TEST_F(Effects, SpeedBelow32AndTempoFromThere) {
    struct Case {
        uint8_t parameter;
        uint16_t speed, tick_counter;
        uint32_t increment;
    };
    // F00 changes nothing. F01 to F1F set the speed and reload the tick counter, and from F20 on
    // the tempo changes instead. A tempo gives 2/5 as many ticks a second, rounded down: 33 gives
    // 13, and 125 and 126 both give 50, hence the same increment.
    const Case cases[] = {
        {0x00, 6, 6, 0x0CCCCCCC},   {0x01, 1, 1, 0x0CCCCCCC},
        {0x1F, 31, 31, 0x0CCCCCCC}, {0x20, 6, 6, 0x03126E97},
        {0x7D, 6, 6, 0x0CCCCCCC},   {0x7E, 6, 6, 0x0CCCCCCC},
        {0xFF, 6, 6, 0x1A1CAC08},   {0x21, 6, 6, tempo_increment_for(13)},
    };
    for (const Case& c : cases) {
        player.speed = 6;
        player.tempo_increment = 0x0CCCCCCC;
        play_row({0, 0, 0xF, c.parameter});
        EXPECT_EQ(player.speed, c.speed) << "F" << hex8(c.parameter);
        EXPECT_EQ(player.tick_counter, c.tick_counter) << "F" << hex8(c.parameter);
        EXPECT_EQ(player.tempo_increment, c.increment) << "F" << hex8(c.parameter);
    }
}

TEST_F(Effects, SongControlOfTheLaterChannelWins) {
    put_cell(0, 0, 0, {0, 0, 0xF, 0x03});
    put_cell(0, 0, 1, {0, 0, 0xF, 0x09});
    put_cell(0, 0, 2, {0, 0, 0xF, 0x7D});
    put_cell(0, 0, 3, {0, 0, 0xF, 0x20});
    row_tick();
    // Speed and tempo are settled separately: 9 from channel 1 replaces 3 from channel 0 and
    // survives the tempo commands of channels 2 and 3.
    EXPECT_EQ(player.speed, 9);
    EXPECT_EQ(player.tempo_increment, 0x03126E97u);
}

TEST_F(Effects, RetriggerRestartsTheVoiceEveryYTicks) {
    struct Case {
        uint8_t parameter;
        uint16_t speed;
        std::vector<int> ticks;
    };
    // Multiples of y restart the voice while the row lasts: at speed 6, E93 acts on tick 3 but not
    // 6, and E96 does not act; at speed 8, E93 acts on 3 and 6. A y of 0 must give no restart
    // rather than a division by zero.
    const Case cases[] = {
        {0x93, 6, {3}}, {0x92, 6, {2, 4}}, {0x91, 4, {1, 2, 3}}, {0x90, 6, {}}, {0x96, 6, {}}, {0x93, 8, {3, 6}},
    };
    for (const Case& c : cases) {
        player.speed = c.speed;
        note_then(428, {0, 0, 0xE, c.parameter});
        channel().voice_action = voice_action::none;
        EXPECT_EQ(restart_ticks(), c.ticks) << "E" << hex8(c.parameter) << " speed " << c.speed;
    }
}

TEST_F(Effects, NoteCutStopsThePitchOnItsTick) {
    struct Case {
        uint8_t parameter;
        int cut_tick;  // 0: never
    };
    const Case cases[] = {{0xC3, 3}, {0xC1, 1}, {0xC5, 5}, {0xC7, 0}, {0xC0, 0}};
    for (const Case& c : cases) {
        note_then(428, {0, 0, 0xE, c.parameter});
        channel().volume = 50;
        for (int t = 1; t < 6; ++t) {
            effect_tick();
            // The cut lasts: once its tick has come, period and frequency stay 0 for the rest of
            // the row. C7 lies beyond the five effect ticks, so the note plays on.
            bool cut = c.cut_tick != 0 && t >= c.cut_tick;
            EXPECT_EQ(channel().period, cut ? 0 : 428) << "E" << hex8(c.parameter) << " tick " << t;
            EXPECT_EQ(channel().frequency, cut ? 0 : test_frequency(428)) << "E" << hex8(c.parameter);
        }
        EXPECT_EQ(channel().volume, 50);
    }
}

TEST_F(Effects, NoteDelayStartsTheNoteOnItsTick) {
    struct Case {
        uint8_t parameter;
        uint16_t cell_period;  // 0: no note in the cell
        std::vector<int> ticks;
        uint16_t period_after;
    };
    const Case cases[] = {
        {0xD2, 214, {2}, 214},
        {0xD2, 0, {2}, 428},  // the channel's previous note
        {0xD9, 214, {}, 428},
        {0xD5, 214, {5}, 214},
    };
    for (const Case& c : cases) {
        note_then(428, {0, 0, 0, 0});
        channel().vibrato_position = 30;
        channel().voice_action = voice_action::none;
        play_row({0, c.cell_period, 0xE, c.parameter});
        // The row tick must leave the old note sounding; the new period and the restart wait for
        // the delay tick. With D9 the row ends first and the note is dropped, so even the vibrato
        // position stays at 30.
        EXPECT_EQ(channel().voice_action, voice_action::none);
        EXPECT_EQ(channel().period, 428);
        EXPECT_EQ(restart_ticks(), c.ticks) << "E" << hex8(c.parameter) << " note " << c.cell_period;
        EXPECT_EQ(channel().period, c.period_after) << "E" << hex8(c.parameter);
        EXPECT_EQ(channel().frequency, test_frequency(c.period_after));
        EXPECT_EQ(channel().vibrato_position, c.ticks.empty() ? 30 : 0);
    }
}

TEST_F(Effects, SampleOffsetIsLimitedByTheSampleInTheSameCell) {
    struct Case {
        uint16_t length;
        uint8_t parameter;
        uint16_t offset;
    };
    const Case cases[] = {
        {1000, 0x02, 512}, {1000, 0x03, 768}, {1000, 0x04, 999}, {1024, 0x04, 1023},
        {1000, 0xFF, 999}, {1000, 0x00, 0},   {0, 0x04, 0},  // nothing to move to in an empty sample
    };
    for (const Case& c : cases) {
        // Sample 1 is long enough that a limit taken from it would let 1024 through; the limit has
        // to come from sample 2. The offset is 256 * parameter, at most length - 1: 04 gives 1024,
        // cut to 999.
        set_sample(1, 0, 60000);
        set_sample(2, 0, c.length);
        play_row({1, 428, 0, 0});
        play_row({2, 428, 0x9, c.parameter});
        EXPECT_EQ(channel().sample_offset, c.offset) << c.length << " 9" << hex8(c.parameter);
        EXPECT_EQ(channel().voice_action, voice_action::restart);
    }
}

TEST_F(Effects, AChannelWithoutWorkIsLeftAloneOnItsTicks) {
    note_then(428, {0, 0, 0x4, 0x8F});
    effect_tick();
    uint16_t vibrato_pitch = channel().frequency;
    play_row({0, 0, 0x0, 0x00});
    EXPECT_EQ(frequencies_over(3), (std::vector<uint16_t>(3, vibrato_pitch)));
    for (uint8_t effect : {0x7, 0x8, 0x9, 0xB, 0xC, 0xD, 0xF}) {
        play_row({0, 0, effect, 0x00});
        // D00 leaves player.row at 64, so the row is put back before the loop plays another one.
        player.row = 1;
        channel().frequency = 0x1111;
        EXPECT_EQ(frequencies_over(2), (std::vector<uint16_t>(2, 0x1111))) << int(effect);
    }
}

}  // namespace
}  // namespace player_test
