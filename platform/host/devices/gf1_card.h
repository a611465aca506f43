#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "audio_sink.h"
#include "gf1_voice.h"
#include "platform/chips/gf1.h"
#include "platform/host/machine/clock.h"
#include "platform/host/machine/port_bus.h"

// The GF1 sound card: 1 MB of sample memory, 32 voices and the
// select-then-data register protocol at its base port. It renders its
// stereo output at its own rate, 617,400 / (active voices) frames a second,
// always up to the machine's present before a register is touched, so every
// write lands on the frame it was made in.
class Gf1Card : public PortDevice {
public:
    static constexpr int voice_count = 32;
    static constexpr uint32_t memory_size = 0x100000;
    static constexpr int64_t chip_slots_hz = 617'400;  // voice updates a second
    static constexpr int block_frames = 512;           // frames handed to the sink at once

    explicit Gf1Card(MachineTime& time);

    // Claims base..base+0Fh and base+100h..base+10Fh; 0 detaches the card.
    void attach(PortBus& bus, uint16_t base);
    uint16_t base_port() const { return base_; }

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    uint16_t in16(uint16_t port) override;
    void out16(uint16_t port, uint16_t value) override;

    // Renders every frame due before the machine's present.
    void sync();
    // sync(), then hands every rendered frame to the sink.
    void flush();
    void set_sink(AudioSink* sink) { sink_ = sink; }

    int active_voices() const { return active_voices_; }
    uint32_t output_rate_hz() const { return static_cast<uint32_t>(chip_slots_hz / active_voices_); }
    uint64_t frames_rendered() const { return frames_total_; }
    // When the frame due next begins: a write before then lands on it.
    Nanoseconds next_frame_time() const { return next_frame_time_; }
    bool running() const { return reset_ & gf1::reset_run; }
    // Running with the DAC on: the voices play and move.
    bool playing() const { return (reset_ & gf1::reset_run) && (reset_ & gf1::reset_dac_on); }
    bool muted() const { return mix_control_ & gf1::mix_line_out_off; }

    // State, for tests and benchmarks.
    const Gf1Voice& voice(int v) const { return voices_[v & 31]; }
    uint8_t memory_byte(uint32_t address) const { return static_cast<uint8_t>(memory_[address & (memory_size - 1)]); }
    void poke_memory(uint32_t address, uint8_t value) { memory_[address & (memory_size - 1)] = static_cast<int8_t>(value); }
    // Renders `frames` frames at once, regardless of the clock (benchmarks).
    void render(int64_t frames);

private:
    bool wide_register(uint8_t reg) const;
    void write_register(uint8_t reg, uint16_t value);
    uint16_t read_register(uint8_t reg);
    void write_voice(Gf1Voice& v, uint8_t reg, uint16_t value);
    uint16_t read_voice(const Gf1Voice& v, uint8_t reg) const;
    void set_active_voices(uint8_t value);
    int64_t frames_due(Nanoseconds t) const;
    Nanoseconds frame_time(int64_t frame) const;
    void render_block(int frames);
    void hand_on();

    MachineTime& time_;
    PortBus* bus_ = nullptr;
    uint16_t base_ = 0;
    std::vector<int8_t> memory_;
    std::array<Gf1Voice, voice_count> voices_{};
    uint8_t voice_select_ = 0;
    uint8_t register_select_ = 0;
    uint8_t data_low_ = 0;
    uint32_t dram_address_ = 0;
    uint8_t reset_ = 0;
    uint8_t mix_control_ = 0x03;  // line output off until a program turns it on
    uint8_t active_register_ = 0xCD;
    int active_voices_ = 14;

    // Frame k since `origin_` is due at origin_ + k * active / 617,400 s.
    Nanoseconds origin_ = 0;
    int64_t frames_done_ = 0;
    Nanoseconds next_frame_time_ = 0;
    uint64_t frames_total_ = 0;

    AudioSink* sink_ = nullptr;
    std::vector<int16_t> block_;  // rendered, not yet handed on
    std::array<float, block_frames> left_{}, right_{};
};
