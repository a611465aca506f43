// The machine's polling waits: `loops` loops of port reads one after
// another, each reading until the bits under `mask` equal `first` (even
// loops) or `second` (odd ones), a read and then port_access_cost each; and
// the wait for a rise that notices a hidden one (rise_wait_loop.h).
#include <algorithm>
#include <utility>

#include "machine.h"

namespace {
// rise_wait_loop's state between two reads, fed a read and the number of
// reads after it that give the same value.
class RiseWait {
public:
    RiseWait(uint8_t rise_mask, uint8_t run_mask, uint8_t factor)
        : rise_mask_(rise_mask), run_mask_(run_mask), factor_(factor) {}

    // How many of the `same` reads of `value` it takes, and whether the
    // wait ends on the last of them.
    std::pair<uint64_t, bool> take(uint8_t value, uint64_t same) {
        bool rise = (value & rise_mask_) == rise_mask_;
        bool set = (value & run_mask_) == run_mask_;
        switch (stage_) {
        case Stage::rise_bits_set: {
            if ((value & rise_mask_) != 0) return {same, false};
            // The read that found them clear begins the first period as a
            // clear read, whatever the run bits.
            stage_ = Stage::clear_run;
            clear_ = 1;
            if (same == 1) return {1, false};
            auto [taken, ends] = take(value, same - 1);
            return {taken + 1, ends};
        }
        case Stage::clear_run:
            if (rise) return {1, true};
            if (!set) {
                clear_ = static_cast<uint16_t>(clear_ + same);
                return {same, false};
            }
            stage_ = Stage::set_run;
            set_ = 0;
            return count_set(same);
        case Stage::set_run:
            if (rise) return {1, true};
            if (set) return count_set(same);
            end_period();
            return start_clear_run(same);
        }
        return {same, false};
    }

private:
    enum class Stage { rise_bits_set, clear_run, set_run };

    std::pair<uint64_t, bool> start_clear_run(uint64_t same) {
        stage_ = Stage::clear_run;
        clear_ = static_cast<uint16_t>(same);
        return {same, false};
    }
    // The loop counts a set read before it looks at the limit.
    std::pair<uint64_t, bool> count_set(uint64_t same) {
        if (limit_ != 0xFFFF && uint64_t{limit_} - set_ < same) return {uint64_t{limit_} - set_ + 1u, true};
        set_ = static_cast<uint16_t>(set_ + same);
        return {same, false};
    }
    void end_period() {
        period_3_ = period_2_;
        period_2_ = period_1_;
        period_1_ = static_cast<uint16_t>(clear_ + set_);
        if (period_3_ == 0) return;
        uint32_t reads = uint32_t{std::max({period_1_, period_2_, period_3_})} * factor_;
        limit_ = reads < 0xFFFF ? static_cast<uint16_t>(reads) : 0xFFFF;
    }

    uint8_t rise_mask_, run_mask_, factor_;
    Stage stage_ = Stage::rise_bits_set;
    uint16_t clear_ = 0, set_ = 0;
    uint16_t period_1_ = 0, period_2_ = 0, period_3_ = 0;
    uint16_t limit_ = 0xFFFF;
};
}  // namespace

// The reads of `port` one after another, a read and then port_access_cost
// each, until `take` ends the wait. take(value, same) is given a read and
// the number of reads from it on that give the same value, and returns how
// many of them the wait makes and whether it ends on the last of those.
template <typename Take>
uint8_t Machine::poll_reads(uint16_t port, Take take) {
    PortDevice* ahead = polled_waits_ ? nullptr : ports.reader_ahead(port);
    uint8_t read = 0;
    Nanoseconds holds_until = 0;  // a read before then gives `read` again
    for (;;) {
        if (time_.now >= holds_until && !(ahead && ahead->read_ahead(port, time_.now, read, holds_until))) {
            ahead = nullptr;
            holds_until = 0;
            read = ports.in8(port);
        }
        // The reads at now + k * cost give the same value while they come
        // before it changes and before the next event.
        uint64_t same = 1;
        Nanoseconds limit = std::min(holds_until, time_.next_event);
        if (limit > time_.now) same += static_cast<uint64_t>((limit - 1 - time_.now) / port_access_cost);
        auto [taken, ends] = take(read, same);
        time_.now += static_cast<Nanoseconds>(taken - 1) * port_access_cost;
        // An event on the way may change what the port gives.
        if (time_.next_event <= time_.now + port_access_cost) holds_until = 0;
        spend(port_access_cost);
        if (ends) return read;
    }
}

uint8_t Machine::poll_in8(uint16_t port, uint8_t mask, uint8_t first, uint8_t second, uint64_t loops) {
    if (loops == 0) return 0;
    uint64_t done = 0;
    return poll_reads(port, [&](uint8_t read, uint64_t same) -> std::pair<uint64_t, bool> {
        if ((read & mask) != (done % 2 ? second : first)) return {same, false};  // none of them matches
        return {1, ++done == loops};
    });
}

uint8_t Machine::wait_rise_in8(uint16_t port, uint8_t rise_mask, uint8_t run_mask, uint8_t factor) {
    RiseWait wait(rise_mask, run_mask, factor);
    return poll_reads(port, [&wait](uint8_t read, uint64_t same) { return wait.take(read, same); });
}
