// The card leaves out the voices that add nothing and renders the others in
// straight stretches; what it gives must be the frame-by-frame sound, to the
// bit, whatever the voices do within a block, with the processor's vector
// instructions and with the plain loops.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "card_replay.h"
#include "platform/chips/gf1.h"
#include "platform/host/devices/gf1_mixing.h"
#include "tools/support/xorshift.h"

namespace {
// Positions count 512ths of a byte, so the fraction has to stay below 512. The frequency register
// counts 1024ths a frame, which makes 1024 one byte a frame.
uint32_t fixed(uint32_t byte_address, uint32_t fraction = 0) { return (byte_address << 9) | fraction; }

constexpr uint32_t noise = 1000;      // 1000..1999: noise
constexpr uint32_t silence = 5000;    // zero bytes
constexpr uint32_t ramp_up = 6000;    // 0, 1, 2, ... 63
constexpr uint32_t ramp_down = 7000;  // 0, -1, -2, ... -63
constexpr uint32_t loud = 8000;       // 127 x 64, then -128 x 64

// The members are named in the initializers below, and C++ demands that they come in this order.
// The defaults play the whole noise once through at one byte a frame, with pan 7 so that both
// channels carry sound.
struct Voice {
    uint16_t frequency = 1024;
    uint32_t loop_start = fixed(noise);
    uint32_t end = fixed(noise + 1000);
    uint32_t position = fixed(noise);
    uint16_t volume = 0xF000;
    uint8_t pan = 7;
};

// Writes everything except the voice control register, so a voice that runs keeps running. The
// voice stays selected, which play and the scripts rely on for the write that follows.
void set_voice(CardScript& s, uint8_t v, const Voice& voice) {
    s.select(v)
        .write16(gf1::frequency_control, voice.frequency)
        .address(gf1::loop_start_high, voice.loop_start)
        .address(gf1::end_high, voice.end)
        .address(gf1::position_high, voice.position)
        .write16(gf1::current_volume, voice.volume)
        .write8(gf1::pan_position, voice.pan);
}

void play(CardScript& s, uint8_t v, const Voice& voice, uint8_t mode) {
    set_voice(s, v, voice);
    // The mode comes last, so the voice starts with all its other registers in place.
    s.write8(gf1::voice_control, mode);
}

// The bounds are 8-bit values for the top of the level: F0h means level F00h. The lower 6 bits of
// the rate are the step and the upper 2 choose how often it is taken. Control is written last, so
// the ramp begins with its rate and bounds set.
void ramp(CardScript& s, uint8_t v, uint8_t rate, uint8_t low, uint8_t high, uint8_t control) {
    s.select(v)
        .write8(gf1::ramp_rate, rate)
        .write8(gf1::ramp_start, low)
        .write8(gf1::ramp_end, high)
        .write8(gf1::ramp_control, control);
}

// Running, DAC on, 20 voices, output on, every voice stopped and silent,
// and the samples above in memory.
CardScript started() {
    CardScript s;
    s.at(0).write8(gf1::reset, gf1::reset_run_dac_irq);
    s.write8(gf1::active_voices, gf1::active_voices_value(20)).mix(gf1::mix_output_on);
    for (uint8_t v = 0; v < 32; ++v)
        s.select(v).write8(gf1::voice_control, gf1::voice_halt).write8(gf1::ramp_control, gf1::ramp_halt);
    Xorshift32 random(7);
    for (uint32_t i = 0; i < 1000; ++i) s.poke(noise + i, static_cast<uint8_t>(random.next() >> 24));
    for (int i = 0; i < 64; ++i) {
        s.poke(ramp_up + i, static_cast<uint8_t>(i));
        s.poke(ramp_down + i, static_cast<uint8_t>(-i));
        s.poke(loud + i, 127);
        s.poke(loud + 64 + i, 0x80);
    }
    return s;
}

void silent_voices_beside_a_playing_one(CardScript& s) {
    play(s, 0, {.frequency = 700, .pan = 3}, gf1::voice_loop);
    play(s, 1, {.position = fixed(silence), .volume = 0xFFF0}, gf1::voice_halt);          // on zero bytes
    play(s, 2, {.position = fixed(noise + 10), .volume = 0}, gf1::voice_halt);            // at level 0
    play(s, 3, {.position = fixed(noise + 20, 300), .volume = 0x4E20}, gf1::voice_halt);  // faint, not zero
    play(s, 4, {.frequency = 900, .volume = 0}, gf1::voice_loop);                         // running unheard
    // Voice 4 moves 450/512 byte a frame, so after 1200 frames it has gone about 1054.7 bytes and
    // looped once. Its position has to be followed while it is unheard, or it would come in at the
    // wrong place.
    s.at(1200).select(4).write16(gf1::current_volume, 0xE000);  // heard where it has got to
}

void one_shots_stop_mid_block(CardScript& s) {
    // At 1.5 bytes a frame the 700 bytes take 467 frames. The other two stop after about 154 and
    // 410 frames, so the three ends fall at unrelated places.
    play(s, 0, {.frequency = 1536, .end = fixed(noise + 700)}, 0x00);  // rests on a noise byte
    play(s, 1, {.frequency = 700, .end = fixed(noise + 1005), .position = fixed(noise + 900)}, 0x00);  // on zero
    play(s, 2, {.frequency = 2000, .loop_start = fixed(noise + 100), .position = fixed(noise + 900)},
         gf1::voice_backward);
}

void loops_turn_mid_block(CardScript& s) {
    play(s, 0, {.frequency = 3000, .end = fixed(noise + 100)}, gf1::voice_loop);
    // An end with a fraction makes the voice turn between two bytes, so the overshoot has to be
    // measured in 512ths.
    play(s, 1, {.frequency = 2100, .end = fixed(noise + 37, 100)}, gf1::voice_loop | gf1::voice_bidirectional);
    play(s, 2, {.frequency = 1500, .loop_start = fixed(noise + 300), .position = fixed(noise + 900)},
         gf1::voice_loop | gf1::voice_backward);
    play(s, 3,
         {.frequency = 800,
          .loop_start = fixed(noise + 500),
          .end = fixed(noise + 540),
          .position = fixed(noise + 539)},
         gf1::voice_loop | gf1::voice_bidirectional | gf1::voice_backward);
    play(s, 4, {.frequency = 0xFFFE, .loop_start = fixed(noise + 50), .end = fixed(noise + 55)},
         gf1::voice_loop);  // jumps past the whole loop each frame
    // The first step already crosses the end: 500 + 150 = 650, which is 138/512 past it, so the
    // voice goes on from the loop start plus 138/512.
    play(s, 5, {.frequency = 300, .position = fixed(noise + 999, 500)}, gf1::voice_loop | gf1::voice_irq);
    // Whole samples a frame, landing exactly on the end and on the loop start.
    play(s, 6,
         {.frequency = 2048,
          .loop_start = fixed(noise + 600),
          .end = fixed(noise + 700),
          .position = fixed(noise + 600)},
         gf1::voice_loop);
    play(s, 7,
         {.frequency = 1024,
          .loop_start = fixed(noise + 800),
          .end = fixed(noise + 900),
          .position = fixed(noise + 899)},
         gf1::voice_loop | gf1::voice_backward);
}

void ramps_step_and_stop(CardScript& s) {
    play(s, 0, {.frequency = 600}, gf1::voice_loop);
    // From level F00h, 3840 levels in steps of 63 reach 0 after 61 frames. The voice then plays on
    // unheard until frame 1777, where the ramp back up has to find it at the right position.
    ramp(s, 0, 0x3F, 0x00, 0xF0, gf1::ramp_down);  // down to level 0, then unheard but running
    play(s, 1, {.frequency = 650, .volume = 0x8000}, gf1::voice_loop);
    // 256 single steps at 8 frames each take 2048 frames, so this ramp stops about halfway through
    // the 4000.
    ramp(s, 1, 0x41, 0x00, 0x90, 0x00);  // a step every 8th frame
    play(s, 2, {.frequency = 700, .volume = 0x8000}, gf1::voice_loop);
    ramp(s, 2, 0x83, 0x00, 0xC0, 0x00);  // every 64th
    play(s, 3, {.frequency = 750, .volume = 0x8000}, gf1::voice_loop);
    ramp(s, 3, 0xC9, 0x00, 0xF0, 0x00);  // every 512th
    play(s, 4, {.frequency = 800, .volume = 0xA000}, gf1::voice_loop);
    ramp(s, 4, 0x07, 0xA0, 0xC0, gf1::ramp_loop | gf1::ramp_bidirectional);
    play(s, 5, {.position = fixed(silence), .volume = 0x8000}, gf1::voice_halt);
    ramp(s, 5, 0x05, 0x00, 0xF0, 0x00);  // moving, on zero bytes
    play(s, 6, {.position = fixed(noise + 5), .volume = 0xF000}, gf1::voice_halt);
    // The voice stands still while its ramp loops, so the level is the only thing that changes its
    // sound. One way down takes 1920 frames, so the wrap falls within the run.
    ramp(s, 6, 0x02, 0x00, 0xF0, gf1::ramp_down | gf1::ramp_loop);
    s.at(1777);
    ramp(s, 0, 0x3F, 0x00, 0xF0, 0x00);  // back up from 0
}

void starts_and_stops_by_writes(CardScript& s) {
    set_voice(s, 0, {.frequency = 1100});
    // The registers are loaded but the voice waits until frame 100, which separates setting up
    // from starting.
    s.write8(gf1::voice_control, gf1::voice_halt);
    s.at(100).select(0).write8(gf1::voice_control, gf1::voice_loop);
    s.at(300).select(0).write8(gf1::voice_control, gf1::voice_halt);
    // The new position is written before the start. From byte 400 the one-shot needs about 559
    // frames to its end, so it has stopped by itself before the halt at 1500.
    s.at(801).select(0).address(gf1::position_high, fixed(noise + 400, 77)).write8(gf1::voice_control, 0x00);
    // Moves a stopped but still audible voice onto zero bytes, which silences it without touching
    // its level.
    s.at(1500).select(0).write8(gf1::voice_control, gf1::voice_halt).address(gf1::position_high, fixed(silence));
    s.at(1900).select(0).address(gf1::position_high, fixed(noise + 3)).write8(gf1::voice_control, gf1::voice_loop);
}

void volume_changes_mid_block(CardScript& s) {
    play(s, 0, {.frequency = 1234}, gf1::voice_loop);
    play(s, 1, {.position = fixed(noise + 77, 255)}, gf1::voice_halt);
    s.at(130).select(0).write16(gf1::current_volume, 0);
    s.at(200).select(1).write16(gf1::current_volume, 0);
    // Voice 0 was unheard for 570 frames and moved on by about 687 bytes meanwhile. Voice 1 stands
    // still throughout, so its level alone decides what it adds.
    s.at(700).select(0).write16(gf1::current_volume, 0xF000);
    s.at(900).select(1).write16(gf1::current_volume, 0xC000);
    s.at(1029).select(0).write16(gf1::current_volume, 0x8000);
}

void pan_changes(CardScript& s) {
    play(s, 0, {.frequency = 999, .pan = 0}, gf1::voice_loop);
    play(s, 1, {.position = fixed(noise + 30), .pan = 15}, gf1::voice_halt);
    // A jump from hard left to hard right: the sound has to leave one channel and appear in the
    // other at the same frame.
    s.at(333).select(0).write8(gf1::pan_position, 15);
    s.at(999).select(0).write8(gf1::pan_position, 7);
    s.at(1400).select(1).write8(gf1::pan_position, 0);
}

void muted_held_and_dac_off(CardScript& s) {
    play(s, 0, {.frequency = 1000}, gf1::voice_loop);
    // 240 single steps at 8 frames each take 1920 running frames, so the ramp is still climbing at
    // every switch below. A frame too many or too few in any state would show up in the level.
    ramp(s, 0, 0x41, 0x00, 0xFF, 0x00);
    s.at(200).mix(gf1::mix_output_off);
    s.at(600).mix(gf1::mix_output_on);
    s.at(900).write8(gf1::reset, gf1::reset_hold);
    s.at(1300).write8(gf1::reset, gf1::reset_run_dac_irq);
    s.at(1700).write8(gf1::reset, gf1::reset_run);  // DAC off
    s.at(2100).write8(gf1::reset, gf1::reset_run_dac_irq);
}

void halves_round_to_even(CardScript& s) {
    // At level F00h, hard to one side, a sample of 4k + 2 comes out at k + 1/2.
    play(s, 0, {.frequency = 8, .end = fixed(ramp_up + 63), .position = fixed(ramp_up, 2), .pan = 0}, 0x00);
    play(s, 1, {.frequency = 8, .end = fixed(ramp_down + 63), .position = fixed(ramp_down, 2), .pan = 15}, 0x00);
}

void loud_voices_clip(CardScript& s) {
    // The starts are only 0 to 19 bytes apart, so for frames 0 to 44 all voices are in the 127
    // half together and their sums pile up with one sign. Later they do the same with -128.
    for (uint8_t v = 0; v < 20; ++v)
        play(s, v,
             {.frequency = 1024,
              .loop_start = fixed(loud),
              .end = fixed(loud + 128),
              .position = fixed(loud + v),
              .volume = 0xFFF0,
              .pan = static_cast<uint8_t>(v % 16)},
             gf1::voice_loop);
}

void odd_positions(CardScript& s) {
    play(s, 0, {.frequency = 900, .position = fixed(0xFFF00)}, gf1::voice_loop);  // far past its end
    play(s, 1, {.frequency = 0, .position = fixed(noise + 10, 100)}, 0x00);       // running, not moving
    play(s, 2, {.frequency = 1, .position = fixed(noise + 11, 200)}, 0x00);       // bit 0 alone moves nothing
    play(s, 3, {.frequency = 1024, .position = fixed(noise + 1001)}, 0x00);       // past a one-shot's end
    s.poke(0, 50);  // the byte after the last one, at the wrap
    s.poke(0xFFFFF, static_cast<uint8_t>(-60));
    // The end is the last position the memory has. From about frame 52 the voice lies past byte
    // FFFFFh and blends its -60 with the 50 at address 0, before it loops.
    play(s, 4,
         {.frequency = 300, .loop_start = fixed(0xFFF80), .end = fixed(0xFFFFF, 511), .position = fixed(0xFFFF0)},
         gf1::voice_loop);
}

// Eight frames read 16 bytes at most while a frame moves less than two
// bytes, forward or back; from two bytes on each frame's bytes are fetched on
// their own. Both sides of that line, from the last fraction of a byte.
void steps_either_side_of_two_bytes(CardScript& s) {
    const uint16_t frequencies[] = {2046, 2047, 2048, 2049, 2200};  // FC / 1024 bytes a frame
    for (uint8_t v = 0; v < 10; ++v) {
        bool back = v >= 5;
        play(s, v,
             {.frequency = frequencies[v % 5],
              .loop_start = fixed(noise),
              .end = fixed(noise + 999),
              .position = fixed(noise + 500, 511),
              .volume = 0xE000,
              .pan = static_cast<uint8_t>(v)},
             static_cast<uint8_t>(gf1::voice_loop | (back ? gf1::voice_backward : 0)));
    }
}

void active_voices_change(CardScript& s) {
    play(s, 0, {.frequency = 1024}, gf1::voice_loop);
    // Voice 25 is set up while only 20 voices are active. It counts between frames 1000 and 2000,
    // when 32 are active, and drops out again at 14.
    play(s, 25, {.frequency = 1500, .pan = 12}, gf1::voice_loop);
    s.at(1000).write8(gf1::active_voices, gf1::active_voices_value(32));
    s.at(2000).write8(gf1::active_voices, gf1::active_voices_value(14));
}

void pokes_under_playing_voices(CardScript& s) {
    play(s, 0, {.frequency = 512, .end = fixed(noise + 64)}, gf1::voice_loop);              // round 64 bytes
    play(s, 1, {.position = fixed(noise + 300, 200), .volume = 0xF000}, gf1::voice_halt);   // stands, heard
    play(s, 2, {.position = fixed(silence + 10, 100), .volume = 0xF000}, gf1::voice_halt);  // stands on zeros
    // At frame 100 voice 0 is at byte 50 of its loop and comes back to byte 8 at frame 144. The
    // round already played has to keep the old byte and the next one has to use the new.
    s.at(100).poke(noise + 8, 0x70);                                                        // into voice 0's loop
    s.at(230).poke(noise + 300, 0x7F);                                                      // under voice 1
    s.at(260).poke(noise + 40, 0x90);
    s.at(330).poke(noise + 301, 0x80);    // the byte after it
    s.at(390).poke(silence + 11, 0x60);   // wakes voice 2 through the byte after its own
    s.at(420).poke(silence + 500, 0x11);  // nobody's
    s.at(700).poke(noise + 20, 0x10);
}

// `frames` has to lie beyond the last at() of the script, or its final changes would go unchecked.
struct Case {
    const char* name;
    void (*script)(CardScript&);
    uint64_t frames;
};

// Each case with the vector instructions (where the processor has them) and
// with the plain loops, as the page's WebAssembly runs them.
class CardRendersExactly : public ::testing::TestWithParam<std::tuple<Case, bool>> {
protected:
    void SetUp() override { gf1_mixing::set_vector_instructions(std::get<1>(GetParam())); }
    void TearDown() override { gf1_mixing::set_vector_instructions(true); }
    const Case& test_case() const { return std::get<0>(GetParam()); }
};

TEST_P(CardRendersExactly, AsFrameByFrameWithNothingSkipped) {
    CardScript s = started();
    test_case().script(s);
    const uint64_t frames = test_case().frames;
    CardReplay r = s.replay(frames);
    EXPECT_EQ(r.first_difference, "");
    ASSERT_EQ(r.card.size(), 2 * frames);
    ASSERT_EQ(r.reference.size(), 2 * frames);
    auto differs = std::mismatch(r.card.begin(), r.card.end(), r.reference.begin());
    EXPECT_TRUE(differs.first == r.card.end())
        << "first different sample at frame " << (differs.first - r.card.begin()) / 2 << ": card " << *differs.first
        << ", frame by frame " << *differs.second;
    EXPECT_TRUE(std::any_of(r.card.begin(), r.card.end(), [](int16_t x) { return x != 0; })) << "no sound at all";
}

// On a clock that runs, the card renders a voice up to the present only
// when its own registers change, and sums the voices at the end of a block:
// the same sound, to the bit.
TEST_P(CardRendersExactly, AsFrameByFrameWhenItRendersOnItsOwnClock) {
    CardScript s = started();
    test_case().script(s);
    const uint64_t frames = test_case().frames;
    std::vector<int16_t> reference = s.replay(frames).reference;
    std::vector<int16_t> card = s.replay_on_clock(frames);
    ASSERT_EQ(card.size(), reference.size());
    auto differs = std::mismatch(card.begin(), card.end(), reference.begin());
    EXPECT_TRUE(differs.first == card.end())
        << "first different sample at frame " << (differs.first - card.begin()) / 2 << ": card " << *differs.first
        << ", frame by frame " << *differs.second;
}

INSTANTIATE_TEST_SUITE_P(
    Gf1, CardRendersExactly,
    ::testing::Combine(
        ::testing::Values(Case{"silent_voices_beside_a_playing_one", silent_voices_beside_a_playing_one, 3000},
                          Case{"one_shots_stop_mid_block", one_shots_stop_mid_block, 2000},
                          Case{"loops_turn_mid_block", loops_turn_mid_block, 3000},
                          Case{"ramps_step_and_stop", ramps_step_and_stop, 4000},
                          Case{"starts_and_stops_by_writes", starts_and_stops_by_writes, 2500},
                          Case{"volume_changes_mid_block", volume_changes_mid_block, 2000},
                          Case{"pan_changes", pan_changes, 2000},
                          Case{"muted_held_and_dac_off", muted_held_and_dac_off, 2500},
                          Case{"halves_round_to_even", halves_round_to_even, 1500},
                          Case{"loud_voices_clip", loud_voices_clip, 1500},
                          Case{"odd_positions", odd_positions, 3000},
                          Case{"steps_either_side_of_two_bytes", steps_either_side_of_two_bytes, 2000},
                          Case{"active_voices_change", active_voices_change, 3000},
                          Case{"pokes_under_playing_voices", pokes_under_playing_voices, 2000}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "" : "_plain");
    });
}  // namespace
