// The virtual timer: its rates, latched counts, and its interrupts through the controller.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/virtual_pc.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

namespace {
// The divisor goes out low byte first: 04A9h is sent as A9h, then 04h, and counting begins with
// the second of them. A VirtualPc must exist by then to receive the port writes.
void program_timer(uint16_t divisor) {
    port_out8(0x43, 0x36);  // channel 0, low then high byte, square wave
    port_out8(0x40, static_cast<uint8_t>(divisor));
    port_out8(0x40, static_cast<uint8_t>(divisor >> 8));
}

struct RateCase {
    uint32_t divisor;  // as written; 0 means 65536
    uint64_t interrupts_in_10_s;
};
class TimerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(TimerRate, RaisesOneInterruptPerPeriodOfItsDivisor) {
    VirtualPc pc;
    program_timer(static_cast<uint16_t>(GetParam().divisor));
    uint64_t before = pc.machine.pit.interrupts_raised();
    pc.machine.spend(10 * nanoseconds_per_second);
    EXPECT_EQ(pc.machine.pit.interrupts_raised() - before, GetParam().interrupts_in_10_s);
    EXPECT_EQ(pc.machine.timer_interrupts(), pc.machine.pit.interrupts_raised()) << "each one delivered";
}

// 1,193,182 Hz over the divisor, for 10 s less the few microseconds of programming.
INSTANTIATE_TEST_SUITE_P(Pit, TimerRate,
                         ::testing::Values(RateCase{0x04A9, 10001}, RateCase{0, 182}, RateCase{0x2E9C, 999},
                                           RateCase{1000, 11931}),
                         [](const ::testing::TestParamInfo<RateCase>& i) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Divisor%04X", i.param.divisor);
                             return std::string(name);
                         });

TEST(Timer, PeriodsCountFromTheLastByteOfTheDivisor) {
    VirtualPc pc;
    pc.machine.spend(12'345);
    port_out8(0x43, 0x36);
    port_out8(0x40, 0xA9);
    pc.machine.spend(50'000);  // the count waits for its high byte
    EXPECT_FALSE(pc.machine.pit.counting());
    Nanoseconds loaded = pc.machine.now();
    port_out8(0x40, 0x04);
    EXPECT_TRUE(pc.machine.pit.counting());
    EXPECT_EQ(pc.machine.pit.period_end(1), loaded + 1193 * nanoseconds_per_second / 1'193'182);
    EXPECT_EQ(pc.machine.pit.period_end(1000), loaded + event_time(1000 * 1193, nanoseconds_per_second, 1'193'182));
}

TEST(Timer, ALatchedCountReadsBackLowThenHigh) {
    VirtualPc pc;
    program_timer(0x04A9);
    pc.machine.spend(500'000);  // about half a period: the count is near 04A9h / 2
    port_out8(0x43, 0x00);
    uint16_t count = static_cast<uint16_t>(port_in8(0x40) | (port_in8(0x40) << 8));
    EXPECT_NEAR(count, 0x04A9 - 0.502 * 1193, 3);
}

// --- interrupt delivery ---

std::vector<Nanoseconds> entered;
FarAddress chained_to = 0;
int pass_every = 1;

FarAddress counting_isr() {
    VirtualPc& pc = VirtualPc::current();
    entered.push_back(pc.machine.now());
    port_out8(0x20, 0x20);
    return entered.size() % pass_every == 0 ? chained_to : 0;
}
INTERRUPT_ENTRY(counting_entry, counting_isr)

class TimerInterrupts : public ::testing::Test {
protected:
    VirtualPc pc;
    // The old vector must be saved before it is replaced, or chained_to would lead back to the
    // counting handler. A pass_every of 1 << 30 is never reached, so by default nothing is
    // chained.
    void SetUp() override {
        entered.clear();
        pass_every = 1 << 30;
        chained_to = vector_get(8);
        vector_set(8, entry_address(counting_entry));
    }
};

TEST_F(TimerInterrupts, ArriveThroughVector8AtThePeriodEnds) {
    program_timer(0x04A9);
    pc.machine.spend(4'500'000);  // periods of 999.85 us
    ASSERT_EQ(entered.size(), 4u);
    for (size_t i = 0; i < entered.size(); ++i)
        EXPECT_EQ(entered[i], pc.machine.pit.period_end(static_cast<int64_t>(i + 1)));
    EXPECT_EQ(pc.machine.timer_interrupts(), 4u);
}

TEST_F(TimerInterrupts, ChainingToTheBiosHandlerAdvancesItsTickCount) {
    program_timer(0x04A9);
    pass_every = 55;
    uint32_t ticks = pc.bios.tick_count();
    pc.machine.spend(nanoseconds_per_second);
    EXPECT_EQ(entered.size(), 1000u);
    EXPECT_EQ(pc.bios.tick_count() - ticks, 1000u / 55);
}

TEST_F(TimerInterrupts, WaitWhileInterruptsAreOffAndComeAtOnceWhenOn) {
    program_timer(0x04A9);
    interrupts_disable();
    pc.machine.spend(3'500'000);  // three periods end: the controller holds one request
    EXPECT_TRUE(entered.empty());
    Nanoseconds enabled = pc.machine.now();
    interrupts_enable();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], enabled);
    pc.machine.spend(1'000'000);
    EXPECT_EQ(entered.size(), 2u);
}

FarAddress isr_without_eoi() {
    entered.push_back(VirtualPc::current().machine.now());
    return 0;
}
INTERRUPT_ENTRY(no_eoi_entry, isr_without_eoi)

TEST_F(TimerInterrupts, NoneComesBeforeTheEndOfInterruptAndTheWaitingOneAtIt) {
    vector_set(8, entry_address(no_eoi_entry));
    program_timer(0x04A9);
    pc.machine.spend(5'000'000);
    ASSERT_EQ(entered.size(), 1u) << "IRQ 0 stays in service";
    Nanoseconds eoi = pc.machine.now();
    port_out8(0x20, 0x20);
    ASSERT_EQ(entered.size(), 2u) << "the request that waited is delivered at once";
    EXPECT_EQ(entered[1], eoi);
}

FarAddress isr_with_two_eois() {
    entered.push_back(VirtualPc::current().machine.now());
    port_out8(0x20, 0x20);
    port_out8(0x20, 0x20);
    return 0;
}
INTERRUPT_ENTRY(two_eoi_entry, isr_with_two_eois)

TEST_F(TimerInterrupts, AnEndOfInterruptWithNothingInServiceIsCounted) {
    program_timer(0x04A9);
    pc.machine.spend(10'500'000);
    EXPECT_EQ(pc.machine.pic.unmatched_ends(), 0u) << "one each";
    vector_set(8, entry_address(two_eoi_entry));
    pc.machine.spend(10'000'000);
    EXPECT_EQ(pc.machine.pic.unmatched_ends(), 10u) << "the second of each";
    port_out8(0x20, 0x20);
    EXPECT_EQ(pc.machine.pic.unmatched_ends(), 11u);
}

// The card is rendered up to each interrupt's own moment before it runs.
std::vector<std::pair<Nanoseconds, uint64_t>> card_at_interrupt;
FarAddress card_watching_isr() {
    VirtualPc& pc = VirtualPc::current();
    card_at_interrupt.emplace_back(pc.machine.now(), pc.machine.card.frames_rendered());
    port_out8(0x20, 0x20);
    return 0;
}
INTERRUPT_ENTRY(card_watching_entry, card_watching_isr)

TEST_F(TimerInterrupts, TheCardIsRenderedToTheFrameEachInterruptFallsIn) {
    card_at_interrupt.clear();
    vector_set(8, entry_address(card_watching_entry));
    port_out8(0x240 + 0x103, 0x0E);
    Nanoseconds origin = pc.machine.now();
    port_out8(0x240 + 0x105, 0xD3);  // 20 voices from now on
    uint64_t frames_before = pc.machine.card.frames_rendered();
    program_timer(0x04A9);
    pc.machine.spend(100'000'000);
    ASSERT_EQ(card_at_interrupt.size(), 100u);
    for (auto [t, frames] : card_at_interrupt) {
        // The frames that began before t: ceil((t - origin) * 617,400 / (20 x 10^9)).
        __int128 d = t - origin, period = 20 * __int128{nanoseconds_per_second};
        uint64_t due = static_cast<uint64_t>((d * 617400 + period - 1) / period);
        EXPECT_EQ(frames - frames_before, due) << "interrupt at " << t;
    }
}
}  // namespace
