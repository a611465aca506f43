// What a program does to the display, recorded step by step with times.
#include "display_trace.h"

#include "platform/chips/vga.h"
#include "tests/support/display/display_timing.h"

DisplayTrace::DisplayTrace(VirtualPc& pc) : pc_(pc) {
    pc_.machine.ports.set_observer(this);
    pc_.bios.set_video_hook(this);
    pc_.machine.memory.map_window(this);
}

DisplayTrace::~DisplayTrace() {
    pc_.machine.ports.set_observer(nullptr);
    pc_.bios.set_video_hook(&pc_.machine.vga);
    pc_.machine.memory.map_window(&pc_.machine.vga);
}

DisplayStep& DisplayTrace::step(DisplayStep::Kind kind, uint16_t value, bool merge) {
    Nanoseconds now = pc_.machine.now();
    if (merge && !steps.empty() && steps.back().kind == kind) {
        steps.back().end = now;
        return steps.back();
    }
    steps.push_back({kind, now, now, value, {}, {}});
    return steps.back();
}

void DisplayTrace::mark(uint16_t number) { step(DisplayStep::Kind::mark, number, false); }

void DisplayTrace::on_port(uint16_t port, bool write, bool, uint16_t value) {
    if (pc_.machine.interrupt_depth() > 0) return;  // the BIOS's clock, not the program
    if (!write && port == vga::input_status) {
        step(DisplayStep::Kind::wait, 0, true);
    } else if (write && port == vga::dac_write_index) {
        step(DisplayStep::Kind::dac_index, value, false);
    } else if (write && port == vga::dac_data) {
        step(DisplayStep::Kind::dac_data, 0, true).bytes.push_back(static_cast<uint8_t>(value));
    } else {
        step(DisplayStep::Kind::other_port, port, false);
    }
}

void DisplayTrace::on_mode_set(uint8_t mode) {
    step(DisplayStep::Kind::mode_set, mode, false);
    pc_.machine.vga.on_mode_set(mode);
    bios_clear_due_ = mode == 0x13;
}

void DisplayTrace::video_memory(uint32_t offset, const uint8_t* values, uint8_t value, uint32_t count) {
    DisplayStep& s = step(DisplayStep::Kind::video_memory, 0, true);
    for (uint32_t i = 0; i < count; ++i) {
        s.offsets.push_back(offset + i);
        s.bytes.push_back(values ? values[i] : value);
    }
}

uint8_t DisplayTrace::read(uint32_t offset) { return pc_.machine.vga.read(offset); }

void DisplayTrace::write(uint32_t offset, uint8_t value) {
    bios_clear_due_ = false;
    video_memory(offset, nullptr, value, 1);
    pc_.machine.vga.write(offset, value);
}

void DisplayTrace::write_block(uint32_t offset, const uint8_t* from, uint32_t count) {
    bios_clear_due_ = false;
    video_memory(offset, from, 0, count);
    pc_.machine.vga.write_block(offset, from, count);
}

void DisplayTrace::fill_block(uint32_t offset, uint8_t value, uint32_t count) {
    // The mode set's own clear belongs to the mode set.
    bool bios_clear = bios_clear_due_ && offset == 0 && value == 0 && count == Memory::window_size;
    bios_clear_due_ = false;
    if (!bios_clear) video_memory(offset, nullptr, value, count);
    pc_.machine.vga.fill_block(offset, value, count);
}

void DisplayTrace::read_block(uint32_t offset, uint8_t* to, uint32_t count) {
    pc_.machine.vga.read_block(offset, to, count);
}

// Retraces up to and including t. The division is only an estimate, which the loops correct in
// both directions against the exact times.
int64_t retraces_by(Nanoseconds t) {
    int64_t n = static_cast<int64_t>(static_cast<double>(t) / display_timing::frame_ns);
    while (n > 0 && VgaAdapter::retrace_time(n - 1) > t) --n;
    while (VgaAdapter::retrace_time(n) <= t) ++n;
    return n;
}

bool just_after_retrace(Nanoseconds t) {
    int64_t n = retraces_by(t);
    return n > 0 && t - VgaAdapter::retrace_time(n - 1) <= 3 * Machine::port_access_cost;
}

int64_t blanking_starts_between(Nanoseconds from, Nanoseconds to) {
    return display_timing::blanking_starts_by(to) - display_timing::blanking_starts_by(from);
}
