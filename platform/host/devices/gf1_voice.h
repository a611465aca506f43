#pragma once
// One of the GF1's 32 voices: its registers and its playback. Addresses are
// 20.9 fixed point (a 20-bit byte address and a 9-bit fraction), wrapping
// at 1 MB; volumes are 12-bit logarithmic levels.
#include <cstdint>

#include "platform/chips/gf1.h"

struct Gf1Voice {
    static constexpr uint32_t position_mask = (1u << 29) - 1;
    static constexpr uint32_t memory_mask = 0xFFFFF;
    static constexpr int most_frames = 512;  // rendered at once
    static constexpr uint32_t bytes_after_memory = 16;

    uint8_t control = gf1::voice_halt;  // stopped, as after power-on
    uint16_t frequency = 0;             // FC: the position moves FC / 1024 samples a frame
    uint32_t loop_start = 0;
    uint32_t end = 0;
    uint32_t position = 0;
    uint8_t ramp_rate = 0;
    uint8_t ramp_start = 0;  // the lower bound's v bits 11..4
    uint8_t ramp_end = 0;
    uint8_t ramp_control = gf1::ramp_halt;
    uint16_t volume = 0;  // v, 12 bits
    uint8_t pan = 7;
    uint16_t ramp_wait = 0;  // frames until the ramp's next step

    // Gains of the current volume and pan, in output units per sample unit.
    float gain_left = 0;
    float gain_right = 0;

    bool running() const { return (control & gf1::voice_halt) == 0; }
    bool ramping() const { return (ramp_control & gf1::ramp_halt) == 0; }
    // Stopped, no ramp running, and its frozen sample or its volume zero:
    // it adds nothing to the output and nothing of it moves.
    bool resting_silent(const int8_t* memory) const {
        return !running() && !ramping() &&
               ((gain_left == 0 && gain_right == 0) || sample_at(memory, position) == 0);
    }
    // The sample at a 20.9 position, interpolated with the next byte: +-65,536.
    // `memory` holds bytes_after_memory more than 1 MB: first a copy of the
    // first byte, which follows the last where the addresses wrap; then
    // room for loads of up to 16 bytes from the last byte on.
    static int sample_at(const int8_t* memory, uint32_t position) {
        const int8_t* at = memory + (position >> 9);
        int fraction = static_cast<int>(position & 511);
        int s0 = at[0];
        int s1 = at[1];
        return s0 * 512 + (s1 - s0) * fraction;
    }
    void update_gains();
    // Writing the ramp control restarts the count to its first step.
    void set_ramp_control(uint8_t value);

    // Writes `frames` output frames of this voice to `left` and `right`,
    // advancing position and ramp exactly as frame by frame would. `memory`
    // is the card's 1 MB and the bytes after it (bytes_after_memory).
    void render(const int8_t* memory, float* left, float* right, int frames);
    // The same frames added into the sums `left` and `right`, each frame's
    // product rounded before it is added, as adding what render writes.
    void render_adding(const int8_t* memory, float* left, float* right, int frames);

    // One frame's move of the position and of the ramp, as render makes them
    // (public for the tests' frame-by-frame reference).
    void step_position();
    void step_ramp();

private:
    int steady_frames(int limit) const;
    void render_frames(const int8_t* memory, float* left, float* right, int frames, bool adding);
    void render_steady(const int8_t* memory, float* left, float* right, int frames, bool adding);
    void render_frame(const int8_t* memory, float& left, float& right, bool adding);
};
