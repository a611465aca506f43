#pragma once
// The machine the programs run on: virtual time and its events, memory, the
// port bus and the devices on it, the CPU's interrupt flag and the delivery
// of interrupts, the far addresses of host code, and halting. It knows
// nothing of the software that runs on it.
#include <cstdint>
#include <map>
#include <vector>

#include "clock.h"
#include "memory.h"
#include "platform/host/devices/gf1_card.h"
#include "platform/host/devices/interrupt_controller.h"
#include "platform/host/devices/interval_timer.h"
#include "platform/host/devices/vga_adapter.h"
#include "port_bus.h"
#include "timed_device.h"

// Thrown to end the whole run from anywhere.
struct MachineHalted {
    int status;
};

// What the machine is built with.
struct MachineConfig {
    uint16_t card_base_port = 0x240;  // 0: no sound card
    bool polled_waits = false;        // waits make every read, for comparing
};

// What the machine is shown on, called at fixed points of its time.
class MachineFace {
public:
    virtual ~MachineFace() = default;
    // Once per displayed frame, at the start of its vertical retrace.
    virtual void on_frame() = 0;
    // Now and then, so a real-time face can hold the machine to the wall
    // clock and a window can pump its events; returning true stops the run.
    virtual bool on_pace() = 0;
};

// Told after every timer interrupt (IRQ 0) the CPU has served, once its
// handler has returned: what the program's timer service left is there to
// read. Nested ones are not told; the outer one is, when it returns.
class TimerObserver {
public:
    virtual ~TimerObserver() = default;
    // `began`: when the interrupt was delivered.
    virtual void on_timer_interrupt(Nanoseconds began) = 0;
};

class Machine {
public:
    // Costs of the operations that take time; everything else is instant.
    static constexpr Nanoseconds port_access_cost = 1000;
    static constexpr Nanoseconds software_interrupt_cost = 20'000;  // a service call, whatever it does

    explicit Machine(MachineConfig config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Ends the run at once from anywhere (a closed window, Ctrl+C).
    [[noreturn]] void halt(int status);
    // Whether halt() has ended a run on this machine.
    bool halted() const { return halted_; }

    // --- time ---
    Nanoseconds now() const { return time_.now; }
    // Lets `duration` pass, serving device events and interrupts on the way.
    void spend(Nanoseconds duration) {
        Nanoseconds target = time_.now + duration;
        if (time_.next_event > target) {
            time_.now = target;  // nothing happens meanwhile: the common case
            return;
        }
        spend_through_events(target);
    }
    void add_device(TimedDevice* device);
    MachineTime& time() { return time_; }

    // --- polling waits ---
    // wait_in8 reads `port` until its bits under `mask` equal `value` and
    // returns the value that matched; count_rises_in8, `count` times, reads
    // until they are all clear and then until they are all set. Both as
    // loops of reads port_access_cost apart would, and what a read would
    // give is worked out where the port allows: each read, device event and
    // interrupt falls at the time the loops give it, without the loops' cost.
    uint8_t wait_in8(uint16_t port, uint8_t mask, uint8_t value) { return poll_in8(port, mask, value, value, 1); }
    void count_rises_in8(uint16_t port, uint8_t mask, uint64_t count) { poll_in8(port, mask, 0, mask, 2 * count); }
    // port_in8_until_rise (platform/ports.h), worked out the same way.
    uint8_t wait_rise_in8(uint16_t port, uint8_t rise_mask, uint8_t run_mask, uint8_t factor);

    // --- CPU and interrupts ---
    bool interrupts_enabled() const { return interrupts_enabled_; }
    void set_interrupts_enabled(bool on);
    // Registers host code under a far address so vectors can point at it.
    uint32_t register_entry(void (*entry)());
    void register_handler(uint32_t address, void (*handler)(Machine&));
    void call_far(uint32_t address);
    int interrupt_depth() const { return interrupt_depth_; }
    // Timer interrupts (IRQ 0) delivered so far, and the number of the one
    // being served now (counted from 1; 0 outside any).
    uint64_t timer_interrupts() const { return timer_interrupts_; }
    uint64_t timer_interrupt_serving() const { return timer_interrupt_serving_; }

    void set_face(MachineFace* face) { face_ = face; }
    // One observer at a time; nullptr takes it off.
    void set_timer_observer(TimerObserver* observer) { timer_observer_ = observer; }

private:
    MachineTime time_;  // first: every device below holds it

public:
    // --- devices ---
    Memory memory;
    PortBus ports;
    InterruptController pic;
    IntervalTimer pit;
    VgaAdapter vga;
    Gf1Card card;

private:
    void spend_through_events(Nanoseconds target);
    uint8_t poll_in8(uint16_t port, uint8_t mask, uint8_t first, uint8_t second, uint64_t loops);
    template <typename Take>
    uint8_t poll_reads(uint16_t port, Take take);
    void run_devices();
    void deliver_interrupts();

    bool polled_waits_ = false;
    bool halted_ = false;
    Nanoseconds next_pace_ = 0;
    uint64_t timer_interrupts_ = 0;
    uint64_t timer_interrupt_serving_ = 0;
    std::vector<TimedDevice*> devices_;
    bool interrupts_enabled_ = true;
    int interrupt_depth_ = 0;
    std::map<uint32_t, void (*)(Machine&)> handlers_;
    std::map<void (*)(), uint32_t> entries_;
    std::map<uint32_t, void (*)()> entry_at_;
    MachineFace* face_ = nullptr;
    TimerObserver* timer_observer_ = nullptr;
};
