// The virtual PC's polling waits against the loops of port reads they stand
// for: the same machine, run once with each, must end at the same time with
// the same value, with every interrupt served at the same time and seeing
// the same input status.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/bios_video.h"
#include "platform/chips/vga.h"
#include "platform/host/virtual_pc.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/rise_wait_loop.h"

namespace {
constexpr Nanoseconds read_ns = Machine::port_access_cost;
constexpr uint8_t retrace = vga::status_vertical_retrace;
constexpr uint8_t blanking = vga::status_blanking;

// A port nobody else uses: a latch the timer interrupt sets, read ahead as
// a steady value, or (`counting`) a port that sets its bit on its 200th read
// and so must be read each time.
constexpr uint16_t latch_port = 0x300;
class Latch : public PortDevice {
public:
    bool counting = false;
    uint8_t value = 0;
    int reads = 0;
    uint8_t in8(uint16_t) override {
        ++reads;
        if (counting && reads == 200) value = 1;
        return value;
    }
    void out8(uint16_t, uint8_t v) override { value = v; }
    // Steady, as far as it tells, for a quarter of a millisecond at a time.
    bool read_ahead(uint16_t, Nanoseconds at, uint8_t& v, Nanoseconds& until) override {
        if (counting) return false;
        v = value;
        until = at + 250'000;
        return true;
    }
};

// What the timer interrupt does: it takes `isr_ns` (a port access each
// microsecond, the rest in one piece), sets the video mode or the latch at
// the interrupt numbered so, and writes down when it ran and what input
// status it read.
struct Scenario {
    std::string name;
    Nanoseconds start = 0;       // when the wait begins
    uint16_t timer_divisor = 0;  // 0: no timer interrupts
    Nanoseconds isr_ns = 0;
    int mode_set_at = 0;   // 0: never
    int latch_set_at = 0;  // 0: never
    bool counting_latch = false;
    // The wait: `rises` rises of the bits under `mask`, or if negative,
    // until the bits under `mask` of `port` equal `value`; or with a
    // `run_mask`, until a rise of the bits under `mask` or a run of the
    // bits under `run_mask` set `factor` times as long as the last periods.
    uint16_t port = vga::input_status;
    uint8_t mask = retrace;
    uint8_t value = retrace;
    int64_t rises = -1;
    uint8_t run_mask = 0;
    uint8_t factor = 20;
};

struct Interrupt {
    Nanoseconds at;
    uint8_t status;
    bool operator==(const Interrupt&) const = default;
};

struct Outcome {
    Nanoseconds start = 0;
    Nanoseconds end = 0;
    uint8_t value = 0;
    int latch_reads = 0;
    std::vector<Interrupt> interrupts;
};

const Scenario* running = nullptr;
Outcome* outcome = nullptr;

FarAddress timer_isr() {
    VirtualPc& pc = VirtualPc::current();
    int number = static_cast<int>(outcome->interrupts.size()) + 1;
    outcome->interrupts.push_back({pc.machine.now(), port_in8(vga::input_status)});
    Nanoseconds spent = read_ns;
    if (number == running->mode_set_at) {
        Nanoseconds before = pc.machine.now();
        bios_set_video_mode(video_mode::graphics_320x200);
        spent += pc.machine.now() - before;
    }
    if (number == running->latch_set_at) {
        port_out8(latch_port, 1);
        spent += read_ns;
    }
    port_out8(pic::command_port, pic::non_specific_eoi);
    spent += read_ns;
    if (running->isr_ns > spent) pc.machine.spend(running->isr_ns - spent);
    return 0;
}
INTERRUPT_ENTRY(timer_entry, timer_isr)

// Runs the scenario with the platform's wait, or with the plain loop of
// port reads it stands for.
Outcome run(const Scenario& s, bool plain_loop) {
    Outcome out;
    running = &s;
    outcome = &out;
    VirtualPc pc;
    Latch latch;
    latch.counting = s.counting_latch;
    pc.machine.ports.attach(latch_port, 1, &latch);
    if (s.timer_divisor) {
        vector_set(8, entry_address(timer_entry));
        port_out8(0x43, 0x36);
        port_out8(0x40, static_cast<uint8_t>(s.timer_divisor));
        port_out8(0x40, static_cast<uint8_t>(s.timer_divisor >> 8));
    }
    if (s.start > pc.machine.now()) pc.machine.spend(s.start - pc.machine.now());
    out.start = pc.machine.now();
    if (s.run_mask && plain_loop) {
        out.value = rise_wait_loop([&s] { return port_in8(s.port); }, s.mask, s.run_mask, s.factor);
    } else if (s.run_mask) {
        out.value = port_in8_until_rise(s.port, s.mask, s.run_mask, s.factor);
    } else if (s.rises >= 0 && plain_loop) {
        for (int64_t n = 0; n < s.rises; ++n) {
            while (port_in8(s.port) & s.mask) {
            }
            while ((port_in8(s.port) & s.mask) != s.mask) {
            }
        }
    } else if (s.rises >= 0) {
        port_in8_count_rises(s.port, s.mask, static_cast<uint32_t>(s.rises));
    } else if (plain_loop) {
        do out.value = port_in8(s.port);
        while ((out.value & s.mask) != s.value);
    } else {
        out.value = port_in8_until(s.port, s.mask, s.value);
    }
    out.end = pc.machine.now();
    out.latch_reads = latch.reads;
    running = nullptr;
    outcome = nullptr;
    return out;
}

// The time of dot `column` of displayed line `line` in the first frame.
Nanoseconds dot_time(int64_t line, int64_t column) {
    return event_time(line * vga::dots_per_line + column, VgaAdapter::dot_ns_num, VgaAdapter::dot_ns_den);
}

const Nanoseconds first_retrace = VgaAdapter::retrace_time(0);
const Nanoseconds third_retrace = VgaAdapter::retrace_time(2);

// A wait for a retrace's start from `start`, with no interrupts or with a
// timer interrupt every `timer_divisor` clocks whose handler takes `isr_ns`.
Scenario rise_wait_from(std::string name, Nanoseconds start, uint16_t timer_divisor = 0, Nanoseconds isr_ns = 0) {
    return {.name = std::move(name),
            .start = start,
            .timer_divisor = timer_divisor,
            .isr_ns = isr_ns,
            .run_mask = blanking};
}

// A wait for the first retrace's start from the picture, and a handler of
// 300 us whose second interrupt comes 15 us before it: no read falls in
// the retrace's 64 us.
Scenario hidden_retrace() { return rise_wait_from("RiseWaitForAHiddenRetrace", 6'000'000, 7800, 300'000); }

// A handler of 55 us whose second interrupt comes in the horizontal
// blanking of line 396 and lasts into the picture of line 398, which cuts
// the two periods before the vertical blanking short: the one before them
// still gives the wait its measure.
Scenario two_short_lines() { return rise_wait_from("RiseWaitAfterTwoShortLines", 6'000'000, 7522, 55'000); }

// The latch, waited for from 1 us on, set by the interrupt numbered
// `set_at` of a timer at about 1 kHz: its bit waited for as a value, or
// with a `run_mask` (a bit it never sets) by the wait for a rise.
Scenario latch_set_by_an_interrupt(std::string name, int set_at, Nanoseconds isr_ns, uint8_t run_mask = 0) {
    return {.name = std::move(name),
            .start = 1'000,
            .timer_divisor = 1193,
            .isr_ns = isr_ns,
            .latch_set_at = set_at,
            .port = latch_port,
            .mask = 1,
            .value = 1,
            .run_mask = run_mask};
}

// The same with the latch that sets itself on its 200th read, and an
// interrupt every 50 clocks that sets nothing.
Scenario counting_latch(std::string name, uint8_t run_mask = 0) {
    Scenario s = latch_set_by_an_interrupt(std::move(name), 0, 1'500, run_mask);
    s.timer_divisor = 50;
    s.counting_latch = true;
    return s;
}

class PollingWait : public ::testing::TestWithParam<Scenario> {};

TEST_P(PollingWait, EndsAsTheLoopOfReadsWould) {
    const Scenario& s = GetParam();
    Outcome worked_out = run(s, false);
    Outcome polled = run(s, true);
    ASSERT_EQ(worked_out.start, polled.start);
    EXPECT_EQ(worked_out.end, polled.end);
    EXPECT_EQ(worked_out.value, polled.value);
    EXPECT_EQ(worked_out.interrupts, polled.interrupts);
    if (s.counting_latch) {
        EXPECT_EQ(worked_out.latch_reads, polled.latch_reads);
    }
    if (s.timer_divisor) {
        EXPECT_GT(polled.interrupts.size(), 1u) << "the wait spans interrupts";
    }
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> list;
    auto add = [&](Scenario s) { list.push_back(s); };
    add({.name = "RetraceAlreadyThere", .start = first_retrace + 10});
    add({.name = "RetraceEdgeOnARead", .start = first_retrace - 50 * read_ns});
    add({.name = "RetraceEdgeJustAfterARead", .start = first_retrace - 50 * read_ns + 1});
    add({.name = "RetraceEdgeJustBeforeARead", .start = first_retrace - 50 * read_ns - 1});
    // No device event falls on these edges, unlike on the retrace's start.
    add({.name = "BlankingStartOnARead",
         .start = dot_time(3, 640) - 20 * read_ns,
         .mask = blanking,
         .value = blanking});
    add({.name = "BlankingEndOnARead", .start = dot_time(5, 0) - 3 * read_ns, .mask = blanking, .value = 0});
    add({.name = "BlankingEndJustAfterARead",
         .start = dot_time(5, 0) - 3 * read_ns - 1,
         .mask = blanking,
         .value = 0});
    add({.name = "OutOfTheRetrace", .start = first_retrace + 10, .value = 0});
    add({.name = "RetraceAndBlankingBoth",
         .start = 20'000,
         .mask = retrace | blanking,
         .value = retrace | blanking});
    add({.name = "RetraceAcrossInterrupts", .start = 20'000, .timer_divisor = 1193, .isr_ns = 3'000});
    // Handlers longer than a read step, and not a whole number of them, move
    // the reads that follow off their old times.
    add({.name = "RetraceAcrossLongInterrupts", .start = 20'000, .timer_divisor = 1000, .isr_ns = 2'345});
    add({.name = "RetraceAcrossAModeChange",
         .start = 20'000,
         .timer_divisor = 1193,
         .isr_ns = 4'000,
         .mode_set_at = 3});
    add({.name = "BlankingStartsAcrossInterrupts",
         .start = 7'777,
         .timer_divisor = 1193,
         .isr_ns = 5'500,
         .mask = blanking,
         .rises = 4205});
    add({.name = "BlankingStartsAcrossAModeChange",
         .start = 7'777,
         .timer_divisor = 997,
         .isr_ns = 1'500,
         .mode_set_at = 5,
         .mask = blanking,
         .rises = 2000});
    add({.name = "RetracesFromInsideOne",
         .start = third_retrace + 10,
         .timer_divisor = 1193,
         .isr_ns = 3'000,
         .rises = 3});
    add({.name = "NoRisesAtAll", .start = 1'000, .mask = blanking, .rises = 0});
    add(latch_set_by_an_interrupt("LatchSetByAnInterrupt", 4, 2'000));
    add(counting_latch("PortReadEachTime"));
    // The wait for a retrace's start that notices a hidden one.
    add(rise_wait_from("RiseWaitFromThePicture", 20'000));
    add(rise_wait_from("RiseWaitFromInsideARetrace", first_retrace + 10));
    add(rise_wait_from("RiseWaitFromTheBlankingAfterIt", dot_time(420, 0)));
    add(rise_wait_from("RiseWaitAcrossShortInterrupts", 20'000, 1193, 28'000));
    add(rise_wait_from("RiseWaitAcrossLongInterrupts", 1'234'567, 1193, 414'321));
    add(hidden_retrace());
    add(two_short_lines());
    add(latch_set_by_an_interrupt("RiseWaitForALatch", 4, 2'000, 2));
    add(counting_latch("RiseWaitReadingEachTime", 2));
    return list;
}

INSTANTIATE_TEST_SUITE_P(Cases, PollingWait, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// Where the answer falls, read by read.
TEST(PollingWaitTimes, EachReadTakesItsMicrosecondAndTheRetraceIsSeenOnTheFirstReadInIt) {
    struct Case {
        Nanoseconds start;
        Nanoseconds end;
    };
    for (Case c : {Case{first_retrace + 10, first_retrace + 10 + read_ns},      // there at the first read
                   Case{first_retrace - 5 * read_ns, first_retrace + read_ns},  // a read on the edge
                   Case{first_retrace - 5 * read_ns + 1, first_retrace + 1 + read_ns},
                   Case{first_retrace - 5 * read_ns - 1, first_retrace - 1 + 2 * read_ns}}) {
        Outcome o = run({.name = "", .start = c.start}, false);
        EXPECT_EQ(o.end - o.start, c.end - c.start) << "from " << c.start - first_retrace << " ns";
        EXPECT_EQ(o.value, retrace | blanking);
    }
}

TEST(PollingWaitTimes, AValueSetByAnInterruptIsSeenByTheFirstReadAfterIt) {
    Outcome o = run(latch_set_by_an_interrupt("", 2, 5'000), false);
    ASSERT_EQ(o.interrupts.size(), 2u);
    EXPECT_EQ(o.end, o.interrupts[1].at + 5'000 + read_ns);
}

// The end of a wait from `start` whose reads, a microsecond apart, first see
// a change at `at`: the first read then, and its microsecond.
Nanoseconds first_read_end(Nanoseconds start, Nanoseconds at) {
    return start + (at - start + read_ns - 1) / read_ns * read_ns + read_ns;
}

TEST(RiseWaitTimes, ReturnsAtTheRetracesStartOrInTheBlankingOfOneThatWasHidden) {
    Outcome o = run(rise_wait_from("", first_retrace - 5 * read_ns), false);
    EXPECT_EQ(o.end, first_retrace + read_ns) << "the read on the retrace's start";
    EXPECT_EQ(o.value, retrace | blanking);

    const Nanoseconds second_retrace = VgaAdapter::retrace_time(1);
    o = run(rise_wait_from("", first_retrace + 10), false);
    EXPECT_EQ(o.end, first_read_end(o.start, second_retrace)) << "from inside a retrace, the next one";

    o = run(rise_wait_from("", dot_time(420, 0)), false);
    EXPECT_EQ(o.end, first_read_end(o.start, second_retrace)) << "the blanking it began in is not its own";

    o = run(two_short_lines(), false);
    ASSERT_EQ(o.interrupts.size(), 2u);
    ASSERT_GT(o.interrupts[1].at, dot_time(396, 640));
    ASSERT_LT(o.interrupts[1].at + 55'000, dot_time(398, 640));
    EXPECT_EQ(o.end, first_read_end(o.interrupts[1].at + 55'000, first_retrace)) << "at the retrace, not before";

    o = run(hidden_retrace(), false);
    ASSERT_EQ(o.interrupts.size(), 2u);
    ASSERT_LT(o.interrupts[1].at, first_retrace);
    ASSERT_GT(o.interrupts[1].at + 300'000, dot_time(414, 0)) << "the handler covers the whole retrace";
    EXPECT_EQ(o.value & retrace, 0);
    EXPECT_EQ(o.value & blanking, blanking);
    // 20 lines' reads of blanking and the handler's 300 us after the
    // blanking began, at the end of line 399: still in that blanking.
    EXPECT_GT(o.end, dot_time(419, 0) + 300'000);
    EXPECT_LT(o.end, dot_time(421, 0) + 300'000);
}

// An observer that is shown the reads of the polled port gets every one of
// them; one that ignores the port leaves the wait free to work them out.
class ReadCounter : public PortObserver {
public:
    explicit ReadCounter(bool sees) : sees_(sees) {}
    void on_port(uint16_t port, bool write, bool, uint16_t) override {
        if (!write && port == vga::input_status) ++reads;
    }
    bool sees_reads_of(uint16_t) override { return sees_; }
    uint64_t reads = 0;

private:
    bool sees_;
};

// A wait for the retrace from 20 us on, watched by `counter`: the reads it
// was shown, the reads the loop of reads would make, and when it ended.
struct WatchedWait {
    uint64_t shown;
    uint64_t loop_reads;
    Nanoseconds end;
};

WatchedWait watched_wait(VirtualPc& pc, ReadCounter& counter) {
    pc.machine.spend(20'000);
    pc.machine.ports.set_observer(&counter);
    Nanoseconds from = pc.machine.now();
    port_in8_until(vga::input_status, retrace, retrace);
    pc.machine.ports.set_observer(nullptr);
    return {counter.reads, static_cast<uint64_t>((pc.machine.now() - from) / read_ns), pc.machine.now()};
}

TEST(PollingWaitObserved, AnObserverOfThePortSeesEveryRead) {
    Nanoseconds ends[2];
    for (bool sees : {true, false}) {
        VirtualPc pc;
        ReadCounter counter(sees);
        WatchedWait w = watched_wait(pc, counter);
        if (sees) {
            EXPECT_EQ(w.shown, w.loop_reads);
        } else {
            EXPECT_LT(w.shown, 3u);
        }
        ends[sees] = w.end;
    }
    EXPECT_EQ(ends[0], ends[1]);
}

TEST(PollingWaitConfig, PolledWaitsMakeEveryRead) {
    VirtualPc pc({}, MachineConfig{.polled_waits = true});
    ReadCounter counter(false);
    WatchedWait w = watched_wait(pc, counter);
    EXPECT_EQ(w.shown, w.loop_reads);
}
}  // namespace
