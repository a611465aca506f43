// player_start, the timer interrupt's schedule, and player_stop.
#include <gtest/gtest.h>

#include "launcher/player/player_state.h"
#include "launcher/player/tempo.h"
#include "launcher/player/timer_service.h"
#include "platform/interrupts.h"
#include "playback_recorder.h"
#include "sound_machine.h"

namespace {

constexpr uint16_t card_base = 0x240;
constexpr uint32_t previous_handler = 0x1234ABCD;

// The handler the player found in vector 8: notes when it gets the
// interrupt, and acknowledges it, as the BIOS's does.
std::vector<int64_t> passed_on_at;
std::vector<bool> interrupts_on_in_previous_handler;
const PortTrace* trace = nullptr;
size_t accesses_before_previous_handler = 0;
void previous_timer_handler(Machine& machine) {
    passed_on_at.push_back(playback_recorder.interrupt);
    interrupts_on_in_previous_handler.push_back(machine.interrupts_enabled());
    accesses_before_previous_handler = trace->accesses.size();
    machine.ports.out8(0x20, 0x20);
}

class TimerService : public ::testing::Test {
protected:
    TimerService() {
        playback_recorder.clear();
        passed_on_at.clear();
        interrupts_on_in_previous_handler.clear();
        trace = &m.trace;
        m.pc.machine.register_handler(previous_handler, previous_timer_handler);
        m.pc.machine.memory.write32(4 * 8, previous_handler);
        player.card_base_port = card_base;
        player_defaults();
        player.pattern_segment = 0x2000;  // a loaded song: the recorder reads none of it
    }

    // Interrupts from here on come only from raise(), numbered from 1.
    void mask_the_timer() { m.pc.machine.ports.out8(0x21, 0x01); }

    // One timer interrupt as the CPU takes it.
    void raise() {
        playback_recorder.interrupt = ++raised;
        m.pc.machine.set_interrupts_enabled(false);
        m.pc.machine.call_far(m.pc.machine.memory.read32(4 * 8));
        m.pc.machine.set_interrupts_enabled(true);
    }
    void raise(int count) {
        for (int i = 0; i < count; ++i) raise();
    }

    SoundMachine m{card_base};
    int64_t raised = 0;
};

// The last value is included if a step lands on it: every(25, 20, 170) gives 25, 45 .. 165.
std::vector<int64_t> every(int64_t first, int64_t step, int64_t last) {
    std::vector<int64_t> at;
    for (int64_t i = first; i <= last; i += step) at.push_back(i);
    return at;
}

// The increment for 50 ticks a second is rounded down, so 20 of them add up to 0xFFFFFFF0, just
// short of 2^32. The carry therefore comes on the 21st interrupt, and then every 20. Six ticks
// make a row, which puts the second row tick at 21 + 6 * 20 = 141. The phases follow 4 and 5
// interrupts after a tick, and every 55th interrupt goes to the previous handler.
TEST_F(TimerService, RunsTheFirstTickAt21AndEachPhaseOnceAfterEveryTick) {
    mask_the_timer();
    player_start();
    raise(170);
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::row_tick), (std::vector<int64_t>{21, 141}));
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::effect_tick),
              (std::vector<int64_t>{41, 61, 81, 101, 121, 161}));
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::fade_phase), every(25, 20, 170));
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::voice_phase), every(26, 20, 170));
    EXPECT_EQ(passed_on_at, (std::vector<int64_t>{55, 110, 165}));
}

// At 102 ticks in 1000 interrupts the gap is 9 or 10, still more than the 5 the voice phase needs.
// The 101st tick falls on interrupt 991, so its phases at 995 and 996 are inside the run as well.
TEST_F(TimerService, AtTheFastestTempoBothPhasesStillFallBetweenTwoTicks) {
    mask_the_timer();
    player_start();
    player.tempo_increment = tempo_increment_for(102);
    raise(1000);
    std::vector<int64_t> ticks;
    std::vector<StageRun> phases;
    for (const StageRun& r : playback_recorder.runs) {
        if (r.stage == Stage::row_tick || r.stage == Stage::effect_tick) {
            ticks.push_back(r.interrupt);
        } else {
            phases.push_back(r);
        }
    }
    // The increment is rounded down: 1000 interrupts hold one tick short of 102.
    ASSERT_EQ(ticks.size(), 101u);
    std::vector<StageRun> expected;
    // The phases are compared as one list in the order they ran, so a missing, doubled or swapped
    // phase fails.
    for (int64_t t : ticks) {
        expected.push_back({Stage::fade_phase, t + 4});
        expected.push_back({Stage::voice_phase, t + 5});
    }
    EXPECT_EQ(phases, expected);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 9) << i;
}

TEST_F(TimerService, WithoutALoadedSongOnlyTheClockRuns) {
    struct Case {
        uint16_t pattern_segment;
        uint16_t load_error;
    };
    // Either condition is enough to keep the stages from running: no pattern segment, or a load
    // error even with a segment present.
    for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{0, 3}, Case{0x2000, 3}}) {
        playback_recorder.clear();
        passed_on_at.clear();
        // The numbering starts over with each case, and player_start has to start the countdown
        // over too. The 120 interrupts leave 10 counted past the second pass, so a countdown
        // carried over would pass the next one on at 45 instead of 55.
        raised = 0;
        player.pattern_segment = c.pattern_segment;
        player.load_error = c.load_error;
        mask_the_timer();
        player_start();
        raise(120);
        player_stop();
        EXPECT_TRUE(playback_recorder.runs.empty()) << c.pattern_segment << " " << c.load_error;
        EXPECT_EQ(passed_on_at, (std::vector<int64_t>{55, 110}));
    }
}

TEST_F(TimerService, TheInterruptTouchesNoPortButTheAcknowledgement) {
    mask_the_timer();
    player_start();
    const PortAccess eoi = {0x20, true, false, 0x20};
    for (int i = 1; i <= 120; ++i) {
        m.trace.accesses.clear();
        raise();
        // One acknowledgement each; on those passed on (55, 110), the previous handler's.
        EXPECT_EQ(m.trace.accesses, std::vector<PortAccess>{eoi}) << "interrupt " << i;
        if (i % 55 == 0) {
            EXPECT_EQ(accesses_before_previous_handler, 0u) << "interrupt " << i;
        }
    }
    EXPECT_EQ(passed_on_at, (std::vector<int64_t>{55, 110}));
}

TEST_F(TimerService, AnInterruptDuringATickReturnsAtOnceAndStillPassesOn) {
    mask_the_timer();
    player_start();
    bool interrupts_on_in_tick = false;
    playback_recorder.during_tick = [&] {
        playback_recorder.during_tick = nullptr;
        interrupts_on_in_tick = m.pc.machine.interrupts_enabled();
        raise(40);  // 22 to 61, the 55th among them
    };
    raise(21);
    EXPECT_TRUE(interrupts_on_in_tick);
    EXPECT_EQ(playback_recorder.runs, (std::vector<StageRun>{{Stage::row_tick, 21}}));
    EXPECT_EQ(passed_on_at, (std::vector<int64_t>{55}));
    // The interrupts that found the player busy are not counted: the
    // schedule goes on from the 62nd as if they had not come.
    raise(49);
    EXPECT_EQ(playback_recorder.runs, (std::vector<StageRun>{{Stage::row_tick, 21},
                                                             {Stage::fade_phase, 65},
                                                             {Stage::voice_phase, 66},
                                                             {Stage::effect_tick, 81},
                                                             {Stage::fade_phase, 85},
                                                             {Stage::voice_phase, 86},
                                                             {Stage::effect_tick, 101},
                                                             {Stage::fade_phase, 105},
                                                             {Stage::voice_phase, 106}}));
    EXPECT_EQ(passed_on_at, (std::vector<int64_t>{55, 110}));
}

TEST_F(TimerService, ATickLongerThanATimerPeriodIsNotEnteredAgainByTheTimer) {
    int ticks_inside = 0;
    playback_recorder.during_tick = [&] {
        size_t before = playback_recorder.runs.size();
        m.pc.machine.spend(2'500'000);  // two and a half timer periods
        ticks_inside += static_cast<int>(playback_recorder.runs.size() - before);
    };
    player_start();
    uint64_t first = m.pc.machine.timer_interrupts();
    m.pc.machine.spend(100'000'000);
    EXPECT_EQ(ticks_inside, 0);
    // Each tick lost two interrupts to the busy player: ticks come every 22.
    uint64_t interrupts = m.pc.machine.timer_interrupts() - first;
    EXPECT_EQ(interrupts, 100u);
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::row_tick).size() +
                  playback_recorder.interrupts_of(Stage::effect_tick).size(),
              4u);
}

TEST_F(TimerService, OneSecondOnTheTimerPlays49TicksAndPasses18Interrupts) {
    player_start();
    uint64_t first = m.pc.machine.timer_interrupts();
    m.pc.machine.spend(1'000'000'000);
    EXPECT_EQ(m.pc.machine.timer_interrupts() - first, 1000u);
    EXPECT_EQ(playback_recorder.interrupts_of(Stage::row_tick).size() +
                  playback_recorder.interrupts_of(Stage::effect_tick).size(),
              49u);
    EXPECT_EQ(passed_on_at.size(), 18u);
    EXPECT_EQ(m.pc.machine.pic.unmatched_ends(), 0u);  // none of them acknowledged twice
    player_stop();
}

TEST_F(TimerService, ThePreviousHandlerIsEnteredWithInterruptsOffAsTheInterruptLeftThem) {
    player_start();
    m.pc.machine.spend(200'000'000);
    player_stop();
    EXPECT_EQ(interrupts_on_in_previous_handler, std::vector<bool>(3, false));
}

TEST_F(TimerService, StartHooksTheTimerWithInterruptsOffThenTurnsTheLineOutputOn) {
    struct Watch : PortObserver {
        VirtualPc* pc;
        std::vector<PortAccess> seen;
        std::vector<bool> interrupts_on;
        std::vector<uint32_t> vector8;
        void on_port(uint16_t port, bool write, bool wide, uint16_t value) override {
            seen.push_back({port, write, wide, value});
            interrupts_on.push_back(pc->machine.interrupts_enabled());
            vector8.push_back(pc->machine.memory.read32(4 * 8));
        }
    } watch;
    watch.pc = &m.pc;
    m.pc.machine.ports.set_observer(&watch);
    player.channel_count = 6;
    for (ChannelState& c : player.channels) c.frequency = c.volume = 77;
    player_start();
    m.pc.machine.ports.set_observer(nullptr);

    const std::vector<PortAccess> expected = {{0x43, true, false, 0x36},
                                              {0x40, true, false, 0xA9},
                                              {0x40, true, false, 0x04},
                                              {0x240, true, false, 0x01}};
    ASSERT_EQ(watch.seen, expected) << describe(watch.seen);
    uint32_t entry = m.pc.machine.memory.read32(4 * 8);
    EXPECT_NE(entry, previous_handler);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(watch.interrupts_on[i]) << i;
        EXPECT_EQ(watch.vector8[i], entry) << i;
    }
    EXPECT_TRUE(m.pc.machine.interrupts_enabled());
    EXPECT_EQ(player.saved_timer_vector, previous_handler);
    EXPECT_EQ(m.pc.machine.pit.divisor(), 1193u);
    EXPECT_FALSE(m.card.muted());
    EXPECT_EQ(player.tempo_increment, 0x0CCCCCCCu);
    EXPECT_EQ(player.tempo_accumulator, 0u);
    EXPECT_EQ(player.ms_since_tick, 20);
    EXPECT_EQ(player.clock_chain_countdown, 55);
    for (int c = 0; c < max_channels; ++c) {
        uint16_t expected_value = c < 6 ? 0 : 77;
        EXPECT_EQ(player.channels[c].frequency, expected_value) << c;
        EXPECT_EQ(player.channels[c].volume, expected_value) << c;
    }
    player_stop();
}

TEST_F(TimerService, StopRestoresTheDivisorAndTheExactVectorThenStopsTwentyVoices) {
    player.channel_count = 4;
    player_start();
    m.pc.machine.spend(30'000'000);
    for (uint8_t v = 0; v < 32; ++v) {  // every voice running, to see which ones stop
        m.pc.machine.ports.out8(card_base + 0x102, v);
        m.pc.machine.ports.out8(card_base + 0x103, 0x00);
        m.pc.machine.ports.out8(card_base + 0x105, 0x00);
        m.pc.machine.ports.out8(card_base + 0x103, 0x0D);
        m.pc.machine.ports.out8(card_base + 0x105, 0x00);
    }

    struct Watch : PortObserver {
        VirtualPc* pc;
        std::vector<PortAccess> seen;
        std::vector<bool> interrupts_on;
        void on_port(uint16_t port, bool write, bool wide, uint16_t value) override {
            seen.push_back({port, write, wide, value});
            interrupts_on.push_back(pc->machine.interrupts_enabled());
        }
    } watch;
    watch.pc = &m.pc;
    m.pc.machine.ports.set_observer(&watch);
    player_stop();
    m.pc.machine.ports.set_observer(nullptr);

    std::vector<PortAccess> expected = {{0x240, true, false, 0x03},
                                        {0x43, true, false, 0x36},
                                        {0x40, true, false, 0x00},
                                        {0x40, true, false, 0x00}};
    for (int v = 19; v >= 0; --v) {
        expected.push_back({0x342, true, false, static_cast<uint16_t>(v)});
        expected.push_back({0x343, true, false, 0x00});
        expected.push_back({0x345, true, false, 0x03});
        expected.push_back({0x343, true, false, 0x0D});
        expected.push_back({0x345, true, false, 0x03});
    }
    ASSERT_EQ(watch.seen, expected) << describe(watch.seen);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(watch.interrupts_on[i]) << i;
    for (size_t i = 4; i < watch.seen.size(); ++i) EXPECT_TRUE(watch.interrupts_on[i]) << i;
    EXPECT_EQ(m.pc.machine.memory.read32(4 * 8), previous_handler);
    EXPECT_EQ(m.pc.machine.pit.divisor(), 65536u);
    EXPECT_TRUE(m.card.muted());
    for (uint8_t v = 0; v < 32; ++v) {
        EXPECT_EQ(m.card.voice(v).running(), v >= 20) << int(v);
        EXPECT_EQ(m.card.voice(v).ramping(), v >= 20) << int(v);
    }
    // The player's handler is gone: time passes without a tick.
    size_t runs = playback_recorder.runs.size();
    m.pc.machine.spend(30'000'000);
    EXPECT_EQ(playback_recorder.runs.size(), runs);
}

}  // namespace
