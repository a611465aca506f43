#pragma once
// The BIOS of the virtual PC, given the machine it works on: the vector
// table and data area it starts the machine with, video mode set, the
// teletype, the timer tick, and the keyboard buffer the faces fill.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

class Machine;
class VideoBiosHook;

class Bios {
public:
    // The interrupt vector 8 points at when the machine starts, as on a real BIOS.
    static constexpr uint32_t timer_handler = 0xF000FEA5;

    explicit Bios(Machine& machine);
    Bios(const Bios&) = delete;
    Bios& operator=(const Bios&) = delete;

    void set_video_mode(uint8_t mode);
    void teletype(uint8_t character);
    uint32_t tick_count();
    // What the adapter does on a mode set: the VGA's, unless a test stands in.
    void set_video_hook(VideoBiosHook* hook) { video_hook_ = hook; }

    // A key into the keyboard buffer, as the BIOS holds it: scan code and
    // ASCII code.
    void press_key(uint8_t ascii, uint8_t scan = 0);
    size_t keys_queued() const { return keys_.size(); }
    // The oldest key of the buffer (scan << 8 | ascii), taken out; none if empty.
    std::optional<uint16_t> take_key();

private:
    static void timer_tick(Machine& machine);

    Machine& machine_;
    VideoBiosHook* video_hook_;
    std::deque<uint16_t> keys_;
};
