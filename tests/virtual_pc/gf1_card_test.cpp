// The virtual GF1 card: its memory, its detection, its output rate, and its voices'
// starts, loops, ends and volume ramps.
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/chips/gf1.h"
#include "platform/host/devices/gf1_card.h"
#include "platform/host/devices/gf1_volume.h"
#include "platform/host/virtual_pc.h"
#include "platform/ports.h"

namespace {
// Keeps everything the card hands on.
struct AudioRecord : AudioSink {
    std::vector<int16_t> samples;  // left, right
    uint32_t rate_hz = 0;
    // Frames are interleaved pairs, so the block holds twice as many values as frames. Appending
    // keeps frame numbers continuous however the card splits its output into blocks.
    void on_audio(const int16_t* lr, size_t frames, uint32_t rate) override {
        samples.insert(samples.end(), lr, lr + frames * 2);
        rate_hz = rate;
    }
    // at() throws when the frame has not been handed on yet, so a missing flush shows up as a
    // failed test and not as a stray read.
    int16_t left(size_t frame) const { return samples.at(frame * 2); }
    int16_t right(size_t frame) const { return samples.at(frame * 2 + 1); }
};

// The driver's side of the protocol, through the platform's ports.
struct CardPorts {
    uint16_t base;
    uint16_t port(uint16_t offset) const { return static_cast<uint16_t>(base + offset); }
    // The chip has one current voice; the per-voice registers written or read afterwards belong to
    // it until the next select.
    void select(uint8_t voice) const { port_out8(port(gf1::voice_select), voice); }
    // An 8-bit value goes through the high data port, while write16 starts at the low one. Both
    // leave their register selected, so a bare data access that follows lands in the same
    // register.
    void write8(uint8_t reg, uint8_t v) const {
        port_out8(port(gf1::register_select), reg);
        port_out8(port(gf1::data_high), v);
    }
    void write16(uint8_t reg, uint16_t v) const {
        port_out8(port(gf1::register_select), reg);
        port_out16(port(gf1::data_low), v);
    }
    uint8_t read8(uint8_t reg) const {
        port_out8(port(gf1::register_select), reg);
        return port_in8(port(gf1::data_high));
    }
    uint16_t read16(uint8_t reg) const {
        port_out8(port(gf1::register_select), reg);
        return port_in16(port(gf1::data_low));
    }
    // The address is set in two parts, bits 15..0 and then the bits from 16 up, before the data
    // port is touched. For 10000h that is 0 and then 1. The current voice stays as it was, but the
    // selected register does not.
    void poke(uint32_t address, uint8_t v) const {
        write16(gf1::dram_address_low, static_cast<uint16_t>(address));
        write8(gf1::dram_address_high, static_cast<uint8_t>(address >> 16));
        port_out8(port(gf1::dram_data), v);
    }
    uint8_t peek(uint32_t address) const {
        write16(gf1::dram_address_low, static_cast<uint16_t>(address));
        write8(gf1::dram_address_high, static_cast<uint8_t>(address >> 16));
        return port_in8(port(gf1::dram_data));
    }
    // The launcher's probe: reset, two delays, run, AAh at 0, 55h at 10000h, read 0.
    bool probe() const {
        // The reset register is taken through hold and then run before memory is tried. The port
        // reads between the two serve only as a delay, so their values are dropped.
        write8(gf1::reset, gf1::reset_hold);
        for (int i = 0; i < 14; ++i) port_in8(gf1::delay_port);
        write8(gf1::reset, gf1::reset_run);
        poke(0x00000, 0xAA);
        poke(0x10000, 0x55);
        // On memory that repeats every 64 KB the 55h would have landed on address 0 as well, and
        // on an empty port the read gives FFh. Only AAh therefore counts as a card.
        uint8_t seen = peek(0);
        poke(0, 0);
        // The chip is left held in reset, so whoever wants sound after a probe has to start it
        // again.
        write8(gf1::reset, gf1::reset_hold);
        return seen == 0xAA;
    }
    void set_address(uint8_t high_reg, uint32_t address_fixed) const {
        // address_fixed: a byte address << 9 with a 9-bit fraction.
        write16(high_reg, static_cast<uint16_t>(address_fixed >> 16));
        // The low half is expected in the register right after the high one. fixed(1010) is
        // 7E400h, so 7 goes to high_reg and E400h to the next.
        write16(static_cast<uint8_t>(high_reg + 1), static_cast<uint16_t>(address_fixed));
    }
};

// The fraction counts 512ths of a byte and must stay below 512, or it would be mixed into the
// address bits. fixed(1000) is 512000, or 7D000h.
uint32_t fixed(uint32_t byte_address, uint32_t fraction = 0) { return (byte_address << 9) | fraction; }

class CardTest : public ::testing::Test {
protected:
    VirtualPc pc;
    CardPorts card{0x240};
    AudioRecord audio;

    void SetUp() override { pc.machine.card.set_sink(&audio); }
    // Running, DAC on, 20 voices, line output on, every voice stopped and silent.
    void start_card() {
        card.write8(gf1::reset, gf1::reset_run_dac_irq);
        card.write8(gf1::active_voices, gf1::active_voices_value(20));
        port_out8(card.port(gf1::mix_control), gf1::mix_output_on);
        for (uint8_t v = 0; v < 32; ++v) {
            card.select(v);
            card.write8(gf1::voice_control, gf1::voice_halt);
            card.write8(gf1::ramp_control, gf1::ramp_halt);
            card.write16(gf1::current_volume, 0);
        }
    }
    // Sample memory from 1000: value 10 + i at 1000 + i.
    void load_ramp_sample(int length) {
        for (int i = 0; i <= length; ++i) pc.machine.card.poke_memory(1000 + i, static_cast<uint8_t>(10 + i));
    }
    // Voice 0 on `length` bytes from 1000, hard left, full volume, one sample a frame.
    void set_up_voice(int length, uint16_t frequency = 1024) {
        card.select(0);
        card.write8(gf1::pan_position, 0);
        card.write16(gf1::current_volume, 0xFFF0);
        card.write16(gf1::frequency_control, frequency);
        card.set_address(gf1::loop_start_high, fixed(1000));
        card.set_address(gf1::end_high, fixed(1000 + length));
        card.set_address(gf1::position_high, fixed(1000));
    }
    // The left output of one sample value at full volume, hard left.
    static int16_t heard(int value) {
        return static_cast<int16_t>(std::lrint(value * 512 * gf1_volume::gain(0xFFF) * 0.5f));
    }
    // The ramp sample heard at these offsets from 1000, one a frame.
    static std::vector<int16_t> ramp_heard(std::initializer_list<int> offsets) {
        std::vector<int16_t> out;
        for (int o : offsets) out.push_back(heard(10 + o));
        return out;
    }
    // Frames the card has rendered and handed on from the voice's start.
    std::vector<int16_t> left_from(size_t first, size_t count) {
        pc.machine.card.flush();
        std::vector<int16_t> out;
        for (size_t f = first; f < first + count; ++f) out.push_back(audio.left(f));
        return out;
    }
    // Starts voice 0 with `mode` exactly as a frame begins; returns that
    // frame's index, the first one the voice plays.
    size_t start_voice(uint8_t mode) {
        card.select(0);
        port_out8(card.port(gf1::register_select), gf1::voice_control);
        pc.machine.card.flush();
        pc.machine.spend(pc.machine.card.next_frame_time() - pc.machine.now());
        start_time = pc.machine.now();
        size_t first = pc.machine.card.frames_rendered();
        port_out8(card.port(gf1::data_high), mode);
        return first;
    }
    // Lets time pass to half a frame before the start of frame `frames`
    // (from 0, the first the voice plays): that many frames have begun when
    // a register is read two port accesses later.
    void spend_to_frame(int frames) {
        Nanoseconds at = start_time + static_cast<Nanoseconds>((frames - 0.5) * frame_ns) - 2000;
        pc.machine.spend(at - pc.machine.now());
    }
    static constexpr double frame_ns = 20 * 1e9 / 617400;
    Nanoseconds start_time = 0;
};

TEST_F(CardTest, MemoryKeepsWhatIsWrittenAnywhereInItsMegabyte) {
    start_card();
    const uint32_t addresses[] = {0x00000, 0x00001, 0x0FFFF, 0x10000, 0x7FFFF, 0xABCDE, 0xFFFFF};
    for (uint32_t a : addresses) card.poke(a, static_cast<uint8_t>(a * 7 + 3));
    for (uint32_t a : addresses) EXPECT_EQ(card.peek(a), static_cast<uint8_t>(a * 7 + 3)) << std::hex << a;
    EXPECT_EQ(card.peek(0x00002), 0) << "no auto-increment";
}

TEST(CardDetection, TheProbeFindsTheCardAtItsPortOnly) {
    const uint16_t candidates[] = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260};
    for (uint16_t configured : {uint16_t{0x210}, uint16_t{0x240}, uint16_t{0x260}, uint16_t{0}}) {
        VirtualPc pc(std::filesystem::current_path(), MachineConfig{configured});
        for (uint16_t base : candidates) {
            EXPECT_EQ(CardPorts{base}.probe(), base == configured)
                << std::hex << "card at " << configured << ", probed at " << base;
        }
        if (configured) {
            EXPECT_EQ(pc.machine.card.memory_byte(0), 0) << "the probe leaves 0 at address 0";
        }
    }
}

TEST(CardDetection, AnAbsentCardReadsFFh) {
    VirtualPc pc(std::filesystem::current_path(), MachineConfig{0});
    for (uint16_t offset : {0x000, 0x006, 0x102, 0x103, 0x104, 0x105, 0x107})
        EXPECT_EQ(port_in8(static_cast<uint16_t>(0x240 + offset)), 0xFF) << offset;
}

// The counts in the cases follow the low five bits of the register plus one, with 14 as the least:
// D3h gives 19 + 1 = 20, while C4h would give 5 and is raised to 14.
struct RateCase {
    uint8_t active_register;
    int voices;
    uint32_t rate_hz;
};
class CardRate : public CardTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CardRate, OutputRateIs617400OverTheActiveVoices) {
    card.write8(gf1::reset, gf1::reset_run_dac_irq);
    card.write8(gf1::active_voices, GetParam().active_register);
    EXPECT_EQ(pc.machine.card.active_voices(), GetParam().voices);
    EXPECT_EQ(pc.machine.card.output_rate_hz(), GetParam().rate_hz);
    uint64_t before = pc.machine.card.frames_rendered();
    pc.machine.spend(nanoseconds_per_second);
    pc.machine.card.sync();
    EXPECT_NEAR(static_cast<double>(pc.machine.card.frames_rendered() - before), 617400.0 / GetParam().voices, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Gf1, CardRate,
                         ::testing::Values(RateCase{0xD3, 20, 30870}, RateCase{0xCD, 14, 44100},
                                           RateCase{0xDF, 32, 19293}, RateCase{0xC0, 14, 44100},
                                           RateCase{0xC4, 14, 44100}),
                         [](const ::testing::TestParamInfo<RateCase>& i) {
                             char name[32];
                             // The register value is part of the name because three cases share 14
                             // voices, and test names have to be unique.
                             std::snprintf(name, sizeof name, "Active%02X_%dVoices", i.param.active_register,
                                           i.param.voices);
                             return std::string(name);
                         });

// An access is numbered by the frames put out when it was made (the card
// trace takes that number): the count stands at the last access or
// count_to_present, however far the clock has run on since, and asking when
// the next frame begins moves it no further. At 14 voices frame k begins at
// k x 14 / 617,400 s, and a frame counts once it has begun.
TEST(CardCount, StandsAtTheLastCountWhileTheClockRunsOn) {
    MachineTime time;
    PortBus bus;
    Gf1Card card(time);
    card.attach(bus, 0x240);
    auto begun_by = [](Nanoseconds t) {  // frames begun before t: ceil(t x 617,400 / (14 x 10^9))
        return static_cast<uint64_t>((t * 617'400 + 14 * nanoseconds_per_second - 1) /
                                     (14 * nanoseconds_per_second));
    };
    time.now = 1'000'000;
    card.count_to_present();
    time.now = 2'000'000;
    Nanoseconds next = card.next_frame_time();
    EXPECT_EQ(begun_by(next), begun_by(2'000'000)) << "the next frame begins at " << next;
    EXPECT_EQ(begun_by(next + 1), begun_by(2'000'000) + 1) << "the next frame begins at " << next;
    EXPECT_EQ(card.frames_rendered(), begun_by(1'000'000)) << "counted on to the clock";
    card.count_to_present();
    EXPECT_EQ(card.frames_rendered(), begun_by(2'000'000));
    time.now = 3'000'000;
    card.sync();
    EXPECT_EQ(card.frames_rendered(), begun_by(3'000'000));
}

TEST_F(CardTest, AOneShotVoiceStopsAtItsEndAndStaysHeardThere) {
    start_card();
    load_ramp_sample(10);
    set_up_voice(10);
    size_t first = start_voice(0x00);
    spend_to_frame(20);
    std::vector<int16_t> expected;
    // Frame i plays the byte at 1000 + i, so frames 0 to 9 give the values 10 to 19. The step
    // after frame 9 reaches 1010 and stops there.
    for (int i = 0; i < 10; ++i) expected.push_back(heard(10 + i));
    for (int i = 0; i < 10; ++i) expected.push_back(heard(20));  // frozen at the end byte
    EXPECT_EQ(left_from(first, 20), expected);
    card.select(0);
    EXPECT_TRUE(card.read8(gf1::voice_control | gf1::read_offset) & gf1::voice_stopped);
    EXPECT_EQ(card.read16(gf1::position_high_read), gf1::address_high(1010));
    EXPECT_EQ(card.read16(gf1::position_low_read), gf1::address_low(1010));
    for (size_t f = first; f < first + 20; ++f) EXPECT_EQ(audio.right(f), 0) << "hard left";
}

TEST_F(CardTest, AOneShotVoiceIsStoppedExactlyAfterItsLastFrame) {
    start_card();
    load_ramp_sample(10);
    set_up_voice(10);
    start_voice(0x00);
    spend_to_frame(9);  // nine frames played: the position is at the last byte
    card.select(0);
    EXPECT_FALSE(card.read8(gf1::voice_control | gf1::read_offset) & gf1::voice_stopped);
    EXPECT_EQ(card.read16(gf1::position_low_read), gf1::address_low(1009));
    // One more step takes the position from 1009 to 1010, the end, and the stopped bit has to
    // appear with that step and not a frame later.
    spend_to_frame(10);
    card.select(0);
    EXPECT_TRUE(card.read8(gf1::voice_control | gf1::read_offset) & gf1::voice_stopped);
}

TEST_F(CardTest, ALoopingVoiceGoesBackToItsLoopStartWithTheOvershoot) {
    start_card();
    load_ramp_sample(10);
    set_up_voice(10, 3 * 1024);  // three samples a frame
    card.set_address(gf1::loop_start_high, fixed(1004));
    size_t first = start_voice(gf1::voice_loop);
    spend_to_frame(8);
    // 1000, 1003, 1006, 1009, then 1012 -> 1004 + 2 = 1006, 1009, 1006 ...
    EXPECT_EQ(left_from(first, 8), ramp_heard({0, 3, 6, 9, 6, 9, 6, 9}));
    card.select(0);
    EXPECT_FALSE(card.read8(gf1::voice_control | gf1::read_offset) & gf1::voice_stopped);
}

TEST_F(CardTest, ABidirectionalLoopTurnsAtBothEndsWithTheOvershoot) {
    start_card();
    load_ramp_sample(10);
    set_up_voice(10, 3 * 1024);
    size_t first = start_voice(gf1::voice_loop | gf1::voice_bidirectional);
    spend_to_frame(10);
    // 1000 .. 1009, 1012 turns at 1010 to 1008, down to 999, turns at 1000 to 1001.
    EXPECT_EQ(left_from(first, 10), ramp_heard({0, 3, 6, 9, 8, 5, 2, 1, 4, 7}));
}

TEST_F(CardTest, AVoicePlayingBackwardsStopsAtItsLoopStart) {
    start_card();
    load_ramp_sample(10);
    set_up_voice(10, 4 * 1024);
    card.set_address(gf1::position_high, fixed(1009));
    size_t first = start_voice(gf1::voice_backward);
    spend_to_frame(5);
    // 1009, 1005, 1001, then it rests at 1000.
    EXPECT_EQ(left_from(first, 5), ramp_heard({9, 5, 1, 0, 0}));
    card.select(0);
    EXPECT_TRUE(card.read8(gf1::voice_control | gf1::read_offset) & gf1::voice_stopped);
}

TEST_F(CardTest, InterpolatesWithTheNextByteByTheFraction) {
    start_card();
    pc.machine.card.poke_memory(1000, 0);
    pc.machine.card.poke_memory(1001, 100);
    pc.machine.card.poke_memory(1002, static_cast<uint8_t>(-100));
    set_up_voice(2, 512);  // half a sample a frame
    size_t first = start_voice(0x00);
    spend_to_frame(4);
    float g = gf1_volume::gain(0xFFF) * 0.5f;
    std::vector<int16_t> expected = {0, static_cast<int16_t>(std::lrint(50 * 512 * g)),
                                     static_cast<int16_t>(std::lrint(100 * 512 * g)), 0};
    EXPECT_EQ(left_from(first, 4), expected);
}

TEST_F(CardTest, PositionReadBackHasTheLiveFraction) {
    start_card();
    set_up_voice(100, 1024 + 6);  // 1 + 3/512 samples a frame
    start_voice(0x00);
    spend_to_frame(10);
    card.select(0);
    uint32_t high = card.read16(gf1::position_high_read), low = card.read16(gf1::position_low_read);
    // A frequency of 1030 moves 515 units of 1/512 byte a frame. Ten frames make 5150, which is 10
    // bytes and 30/512, so a lost fraction would show here.
    EXPECT_EQ((high << 16) | low, fixed(1000) + 10 * (512 + 3));
    // Rewriting the high part leaves the low part and its fraction running.
    card.write8(gf1::voice_control, gf1::voice_halt);
    card.write16(gf1::position_high, gf1::address_high(5000));
    EXPECT_EQ(card.read16(gf1::position_low_read), low);
    EXPECT_EQ(card.read16(gf1::position_high_read), gf1::address_high(5000));
}

TEST_F(CardTest, StartingAndStoppingNeverMovesThePosition) {
    start_card();
    set_up_voice(100);
    start_voice(0x00);
    pc.machine.spend(5 * 32'400);
    card.write8(gf1::voice_control, gf1::voice_halt);
    uint16_t held = card.read16(gf1::position_low_read);
    pc.machine.spend(5 * 32'400);
    EXPECT_EQ(card.read16(gf1::position_low_read), held);
    card.write8(gf1::voice_control, 0x00);
    pc.machine.spend(3 * 32'400);
    EXPECT_GT(card.read16(gf1::position_low_read), held);
}

struct RampCase {
    const char* name;
    uint16_t from;
    uint8_t rate;
    uint8_t control;  // up (00h) or down (40h)
    uint8_t start_bound, end_bound;
    // The bounds are 8 bits wide and `from` and `bound` 16, while the card's level is the upper 12
    // bits. Rate bits 5..0 are the step. Going up, 4E2h to DF0h is 2318 levels; 36 steps of 63
    // make 2268, so the 37th reaches the bound and is cut off there.
    int frames;  // until the bound is reached
    uint16_t bound;
};
class CardRamp : public CardTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(CardRamp, ReachesItsBoundInTheFramesTheRateGives) {
    const RampCase& c = GetParam();
    card.write8(gf1::reset, gf1::reset_run_dac_irq);
    card.write8(gf1::active_voices, gf1::active_voices_value(20));
    card.select(3);
    card.write8(gf1::ramp_rate, c.rate);
    card.write16(gf1::current_volume, c.from);
    card.write16(gf1::ramp_start, static_cast<uint16_t>(c.start_bound << 8));
    card.write16(gf1::ramp_end, static_cast<uint16_t>(c.end_bound << 8));
    card.write8(gf1::ramp_control, c.control);
    pc.machine.card.sync();
    pc.machine.card.render(c.frames - 1);
    const Gf1Voice& v = pc.machine.card.voice(3);
    EXPECT_NE(v.volume, c.bound >> 4) << "one frame early";
    EXPECT_FALSE(v.ramp_control & gf1::ramp_stopped);
    pc.machine.card.render(1);
    EXPECT_EQ(v.volume, c.bound >> 4);
    EXPECT_TRUE(v.ramp_control & gf1::ramp_stopped);
    pc.machine.card.render(100);
    EXPECT_EQ(v.volume, c.bound >> 4) << "it stays at the bound";
}

INSTANTIATE_TEST_SUITE_P(Gf1, CardRamp,
                         ::testing::Values(
                             // The player's restart: floor 4E20h up to DF80h at rate 3Fh, 2318 / 63 steps.
                             RampCase{"up_from_floor", 0x4E20, 0x3F, 0x00, 0x4E, 0xDF, 37, 0xDF00},
                             // Its fade: down to the floor from DF80h.
                             RampCase{"down_to_floor", 0xDF80, 0x3F, gf1::ramp_down, 0x4E, 0xDF, 37, 0x4E00},
                             // Rate bits 7..6 = 01b: one step every 8 frames, 10 steps of 32.
                             RampCase{"every_eighth_frame", 0x8000, 0x60, 0x00, 0x80, 0x94, 80, 0x9400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardTest, RampControlReadsBackStoppedAtTheBound) {
    card.write8(gf1::reset, gf1::reset_run_dac_irq);
    card.select(1);
    card.write8(gf1::ramp_rate, 0x3F);
    card.write16(gf1::current_volume, 0x4E20);
    card.write16(gf1::ramp_start, 0x4E00);
    card.write16(gf1::ramp_end, 0xDF00);
    card.write8(gf1::ramp_control, 0x00);
    pc.machine.spend(2 * nanoseconds_per_second / 1000);  // 88 frames at 14 voices; the ramp needs 37
    EXPECT_EQ(card.read8(gf1::ramp_control | gf1::read_offset) & gf1::ramp_stopped, gf1::ramp_stopped);
    EXPECT_EQ(card.read16(gf1::current_volume | gf1::read_offset), 0xDF00);
}

TEST_F(CardTest, PanIsConstantPower) {
    start_card();
    pc.machine.card.poke_memory(1000, 100);
    pc.machine.card.poke_memory(1001, 100);
    for (uint8_t pan : {0, 7, 8, 15}) {
        set_up_voice(1, 0);
        card.write8(gf1::pan_position, pan);
        size_t first = start_voice(0x00);
        spend_to_frame(2);
        pc.machine.card.flush();
        double l = audio.left(first), r = audio.right(first), full = heard(100);
        EXPECT_NEAR(l * l + r * r, full * full, 2 * full) << int(pan);
        EXPECT_NEAR(l, full * std::sqrt((15 - pan) / 15.0), 1.0) << int(pan);
    }
}

TEST_F(CardTest, HeldInResetOrMutedTheCardIsSilent) {
    start_card();
    load_ramp_sample(100);
    set_up_voice(100);
    start_voice(gf1::voice_loop);
    port_out8(card.port(gf1::mix_control), gf1::mix_output_off);
    pc.machine.card.flush();
    size_t muted_from = audio.samples.size() / 2;
    pc.machine.spend(10 * 32'400);
    card.select(0);
    uint16_t moved = card.read16(gf1::position_low_read);
    EXPECT_NE(moved, gf1::address_low(1000)) << "muted, the chip keeps running";
    card.write8(gf1::reset, gf1::reset_hold);
    pc.machine.spend(10 * 32'400);
    EXPECT_EQ(card.read16(gf1::position_low_read), moved) << "held in reset, nothing moves";
    pc.machine.card.flush();
    for (size_t i = muted_from * 2; i < audio.samples.size(); ++i) ASSERT_EQ(audio.samples[i], 0);
}

TEST_F(CardTest, EightBitDataWritesGoToTheHighByteAndSixteenBitOnesWhole) {
    start_card();
    card.select(5);
    card.write16(gf1::ramp_end, 0xC3A5);  // an 8-bit register takes the high byte
    EXPECT_EQ(pc.machine.card.voice(5).ramp_end, 0xC3);
    // A 16-bit register written byte by byte, low at base+104h, high at base+105h.
    port_out8(card.port(gf1::register_select), gf1::frequency_control);
    port_out8(card.port(gf1::data_low), 0x34);
    port_out8(card.port(gf1::data_high), 0x12);
    EXPECT_EQ(pc.machine.card.voice(5).frequency, 0x1234);
    EXPECT_EQ(card.read16(gf1::frequency_control | gf1::read_offset), 0x1234);
    EXPECT_EQ(pc.machine.card.voice(4).frequency, 0) << "registers belong to the selected voice";
}

TEST_F(CardTest, DelayReadsChangeNothing) {
    start_card();
    card.select(2);
    card.write16(gf1::frequency_control, 0x0400);
    for (int i = 0; i < 6; ++i) port_in8(card.port(gf1::mix_control));
    port_in8(card.port(gf1::irq_status));
    for (int i = 0; i < 7; ++i) port_in8(gf1::delay_port);
    EXPECT_EQ(port_in8(card.port(gf1::voice_select)), 2);
    EXPECT_EQ(card.read16(gf1::frequency_control | gf1::read_offset), 0x0400);
    EXPECT_FALSE(pc.machine.card.muted());
}

TEST_F(CardTest, RenderingIsTheSameInOnePieceOrInMany) {
    // Two cards, one synced every microsecond and one once: the same audio.
    start_card();
    load_ramp_sample(200);
    set_up_voice(200, 1300);
    card.write8(gf1::ramp_rate, 0x05);
    card.write16(gf1::ramp_start, 0x8000);
    card.write16(gf1::ramp_end, 0xF000);
    card.write8(gf1::ramp_control, gf1::ramp_down | gf1::ramp_loop | gf1::ramp_bidirectional);
    start_voice(gf1::voice_loop | gf1::voice_bidirectional);
    AudioRecord piecewise;
    pc.machine.card.flush();
    pc.machine.card.set_sink(&piecewise);
    Gf1Card copy = pc.machine.card;  // on the same clock, rendered only at the end
    AudioRecord whole;
    copy.set_sink(&whole);
    for (int i = 0; i < 3000; ++i) {
        pc.machine.spend(1000);
        pc.machine.card.sync();
    }
    pc.machine.card.flush();
    copy.flush();  // the same clock: all at once
    ASSERT_EQ(whole.samples.size(), piecewise.samples.size());
    EXPECT_EQ(whole.samples, piecewise.samples);
    EXPECT_GT(whole.samples.size(), 150u);
}
}  // namespace
