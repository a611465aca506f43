// The machine's time, its devices' events, and the CPU's side of interrupts
// and far calls.
#include "machine.h"

#include <cstdio>

namespace {
constexpr Nanoseconds pace_interval = 1'000'000;
constexpr uint16_t first_entry_segment = 0xF800;  // host code's far addresses, one segment each
}  // namespace

Machine::Machine(MachineConfig config)
    : pic(&time_),
      pit(pic, time_),
      vga(time_, memory.raw() + 0xB8000),
      card(time_),
      polled_waits_(config.polled_waits) {
    ports.attach(pic::command_port, 2, &pic);
    ports.attach(pit::channel_0_port, pit::port_count, &pit);
    add_device(&pit);
    ports.attach(0x3C0, 0x20, &vga);
    memory.map_window(&vga);
    vga.set_frame_listener([this](const VideoFrame&) {
        if (face_) face_->on_frame();
    });
    add_device(&vga);
    card.attach(ports, config.card_base_port);
}

void Machine::halt(int status) {
    halted_ = true;
    throw MachineHalted{status};
}

// --- time ---

void Machine::add_device(TimedDevice* device) {
    devices_.push_back(device);
    time_.wake();
}

void Machine::run_devices() {
    // The card counts its frames up to the present first, so an interrupt
    // raised now finds them rendered to the frame it falls in.
    card.count_to_present();
    Nanoseconds next = never;
    for (TimedDevice* d : devices_) next = std::min(next, d->advance_to(time_.now));
    if (time_.now >= next_pace_) {
        next_pace_ = time_.now + pace_interval;
        if (face_ && face_->on_pace()) halt(0);
    }
    // A device or the face may have woken the machine meanwhile.
    time_.next_event = std::min({time_.next_event, next, next_pace_});
}

void Machine::spend_through_events(Nanoseconds target) {
    while (time_.next_event <= target) {
        if (time_.next_event > time_.now) time_.now = time_.next_event;
        time_.next_event = never;
        run_devices();
        deliver_interrupts();
    }
    if (target > time_.now) time_.now = target;
}

// --- CPU and interrupts ---

void Machine::set_interrupts_enabled(bool on) {
    interrupts_enabled_ = on;
    if (on) deliver_interrupts();
}

void Machine::deliver_interrupts() {
    while (interrupts_enabled_) {
        int irq = pic.pending();
        if (irq < 0) return;
        pic.acknowledge(irq);
        // The CPU clears IF on entry and IRET restores the flags it saved.
        bool saved = interrupts_enabled_;
        interrupts_enabled_ = false;
        ++interrupt_depth_;
        uint64_t outer_timer = timer_interrupt_serving_;
        if (irq == 0) timer_interrupt_serving_ = ++timer_interrupts_;
        Nanoseconds began = time_.now;
        call_far(memory.read32(4u * static_cast<uint32_t>(pic::first_vector + irq)));
        timer_interrupt_serving_ = outer_timer;
        if (irq == 0 && outer_timer == 0 && timer_observer_) timer_observer_->on_timer_interrupt(began);
        --interrupt_depth_;
        interrupts_enabled_ = saved;
    }
}

uint32_t Machine::register_entry(void (*entry)()) {
    auto it = entries_.find(entry);
    if (it != entries_.end()) return it->second;
    uint32_t address = static_cast<uint32_t>(first_entry_segment + entries_.size()) << 16;
    entries_[entry] = address;
    entry_at_[address] = entry;
    return address;
}

void Machine::register_handler(uint32_t address, void (*handler)(Machine&)) { handlers_[address] = handler; }

void Machine::call_far(uint32_t address) {
    if (auto h = handlers_.find(address); h != handlers_.end()) {
        h->second(*this);
        return;
    }
    if (auto e = entry_at_.find(address); e != entry_at_.end()) {
        e->second();
        return;
    }
    std::fprintf(stderr, "virtual PC: control passed to %04X:%04X, where no code is\n", address >> 16,
                 address & 0xFFFF);
    halt(4);
}
