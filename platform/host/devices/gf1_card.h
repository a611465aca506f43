#pragma once
// The GF1 sound card: 1 MB of sample memory, 32 voices and the
// select-then-data register protocol at its base port. It renders its
// stereo output at its own rate, 617,400 / (active voices) frames a second,
// every write landing on the frame it was made in. A voice is rendered up
// to the present before its own registers are touched, each into a buffer
// of its own, and the voices are summed, in voice order, once all of them
// have reached the same frame: before anything that concerns them all (the
// card's own registers, its memory, the sound handed on), and at the end of
// each block. What comes out is the same to the bit as rendering every
// voice up to every access.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "audio_sink.h"
#include "gf1_voice.h"
#include "platform/chips/gf1.h"
#include "platform/host/machine/clock.h"
#include "platform/host/machine/port_bus.h"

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

    // Counts every frame due before the machine's present as put out
    // (frames_rendered); how many that is, and their samples, are worked
    // out when they are needed, the same as now. The machine calls it at
    // every event, far more often than anything asks.
    void count_to_present() { count_time_ = time_.now; }
    // Renders every frame due before the machine's present, every voice.
    void sync();
    // sync(), then hands every rendered frame to the sink.
    void flush();
    void set_sink(AudioSink* sink) { sink_ = sink; }

    int active_voices() const { return active_voices_; }
    uint32_t output_rate_hz() const { return static_cast<uint32_t>(chip_slots_hz / active_voices_); }
    // Frames put out up to the last access, sync or count_to_present,
    // whether or not their samples have been worked out yet.
    uint64_t frames_rendered() const { return frames_total_ + static_cast<uint64_t>(counted() - frames_done_); }
    // When the frame due next begins: a write before then lands on it.
    Nanoseconds next_frame_time() const {
        counted();
        due_at(time_.now);
        return due_until_;
    }
    bool running() const { return reset_ & gf1::reset_run; }
    // Running with the DAC on: the voices play and move.
    bool playing() const { return (reset_ & gf1::reset_run) && (reset_ & gf1::reset_dac_on); }
    bool muted() const { return mix_control_ & gf1::mix_line_out_off; }

    // State, for tests and benchmarks.
    const Gf1Voice& voice(int v) const { return voices_[v & 31]; }
    uint8_t memory_byte(uint32_t address) const {
        return static_cast<uint8_t>(memory_[address & (memory_size - 1)]);
    }
    // Sets a byte as it is, at no time (nothing is rendered first).
    void poke_memory(uint32_t address, uint8_t value) {
        memory_[address & (memory_size - 1)] = static_cast<int8_t>(value);
        memory_[memory_size] = memory_[0];
        resting_ = 0;  // a voice may stand on it
    }
    // Renders `frames` frames at once, every voice, regardless of the clock
    // (benchmarks, replays): for a card whose voices are not ahead of the
    // others, as after sync() or on a clock that stands still.
    void render(int64_t frames);

private:
    void write_register(uint8_t reg, uint16_t value);
    uint16_t read_register(uint8_t reg);
    void write_voice(Gf1Voice& v, uint8_t reg, uint16_t value);
    uint16_t read_voice(const Gf1Voice& v, uint8_t reg) const;
    void set_active_voices(uint8_t value);
    int64_t frames_due(Nanoseconds t) const;
    Nanoseconds frame_time(int64_t frame) const;
    int64_t due_at(Nanoseconds t) const;
    int64_t counted() const;
    int64_t count_now();
    int block_room() const { return block_frames - block_size_; }
    void sync_voice(int v);
    void render_voice(int v, int to);
    void add_voice_rest(int v, int to, float* left, float* right);
    void put_value(int v, int from, int to, float left_value, float right_value);
    float* sound_before(int v, int from);
    void mix(int frames);
    void hand_on();
    void poke(uint32_t address, uint8_t value);
    void find_readers();

    MachineTime& time_;
    PortBus* bus_ = nullptr;
    uint16_t base_ = 0;
    std::vector<int8_t> memory_;  // 1 MB, then a copy of its first byte, then padding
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
    int64_t frames_done_ = 0;  // summed since origin_; every voice has rendered these
    // Put out since origin_, frames_done_ or more: worked out up to
    // counted_time_, and to be worked out up to count_time_.
    mutable int64_t counted_ = 0;
    mutable Nanoseconds counted_time_ = 0;
    Nanoseconds count_time_ = 0;
    uint64_t frames_total_ = 0;
    // Frames due at a time (since origin_), worked out once for as long as it
    // holds: up to due_until_, when the next frame begins. It is asked about
    // times that never go back.
    mutable int64_t due_ = 0;
    mutable Nanoseconds due_until_ = 0;

    // The stretch from frames_done_ on that the voices render ahead of the
    // sum: each voice's frames of it, and its sound (left, then right) in
    // a buffer of its own. Only the voices in in_mix_ have sound in theirs.
    std::array<int, voice_count> voice_done_{};
    std::array<Nanoseconds, voice_count> voice_until_{};  // up to date until then
    uint32_t in_mix_ = 0;
    std::vector<float> voice_out_;
    // Voices of the mix that sound one value all along the stretch: that
    // value (left, right), not their buffer.
    uint32_t uniform_ = 0;
    std::array<std::array<float, 2>, voice_count> uniform_value_{};
    // Voices found resting (stopped, no ramp, adding nothing) since their
    // registers or the bytes they stand on last changed.
    uint32_t resting_ = 0;
    // The voices that may read the memory (find_readers).
    bool readers_known_ = false;
    uint32_t moving_ = 0;
    uint32_t standing_lowest_ = 0, standing_highest_ = 0;

    AudioSink* sink_ = nullptr;
    std::array<int16_t, 2 * block_frames> block_{};  // rendered, not yet handed on
    int block_size_ = 0;                             // frames in it
};
