/*
 * Plays one voice from sample memory into a stereo mix. For each frame it interpolates between two
 * neighbouring samples, adds the result to both channels, then steps the position and the volume
 * ramp if they are active. Positions carry 9 fraction bits. The mixing uses stored gains, so a
 * change of volume or pan has no effect until they are updated.
 */
#include "gf1_voice.h"

#include "../chips/gf1.h"
#include "gf1_volume.h"

namespace {
// 8-bit samples interpolated by a 9-bit fraction come to +-65,536 at full
// scale; the card's 16-bit output reaches +-32,768 there.
constexpr float output_scale = 0.5f;
constexpr uint16_t ramp_intervals[4] = {1, 8, 64, 512};  // frames a step, by rate bits 7..6
}  // namespace

void Gf1Voice::update_gains() {
    float g = gf1_volume::gain(volume) * output_scale;
    gain_left = g * gf1_volume::pan_left(pan);
    gain_right = g * gf1_volume::pan_right(pan);
}

void Gf1Voice::set_ramp_control(uint8_t value) {
    ramp_control = value;
    // Rate 85h has 2 in its top bits and 5 in the rest: a step of 5 every 64 frames.
    ramp_wait = ramp_intervals[ramp_rate >> 6];
}

void Gf1Voice::step_position() {
    uint32_t increment = frequency >> 1;  // bit 0 of FC is not used
    if (!(control & gf1::voice_backward)) {
        position = (position + increment) & position_mask;
        if (position < end) return;
        // The overshoot is carried into the loop so that its timing stays exact. With a loop from
        // 1000 to 2000, reaching 2300 continues at 1300, or at 1700 going backward if
        // bidirectional.
        uint32_t over = position - end;
        if (!(control & gf1::voice_loop)) {
            control |= gf1::voice_stopped;
            position = end;
        } else {
            uint32_t length = end - loop_start;
            // A step can exceed a short loop's length; an empty loop must not be divided by.
            if (length && over >= length) over %= length;
            if (control & gf1::voice_bidirectional) {
                control |= gf1::voice_backward;
                position = end - over;
            } else {
                position = loop_start + over;
            }
        }
    } else {
        // Signed and wider, so a step below 0 comes out negative and does not wrap.
        int64_t p = static_cast<int64_t>(position) - increment;
        if (p > static_cast<int64_t>(loop_start)) {
            position = static_cast<uint32_t>(p);
            return;
        }
        uint32_t over = static_cast<uint32_t>(static_cast<int64_t>(loop_start) - p);
        if (!(control & gf1::voice_loop)) {
            control |= gf1::voice_stopped;
            position = loop_start;
        } else {
            uint32_t length = end - loop_start;
            if (length && over >= length) over %= length;
            if (control & gf1::voice_bidirectional) {
                control = static_cast<uint8_t>(control & ~gf1::voice_backward);
                position = loop_start + over;
            } else {
                position = end - over;
            }
        }
    }
    // Reached only when a boundary was met; the other steps have returned.
    if (control & gf1::voice_irq) control |= 0x80;
}

void Gf1Voice::step_ramp() {
    if (--ramp_wait) return;
    ramp_wait = ramp_intervals[ramp_rate >> 6];
    int step = ramp_rate & 0x3F;
    // Shifted to the scale of the volume: a bound of F0h is F00h.
    int low = ramp_start << 4, high = ramp_end << 4;
    int v = volume;
    bool at_bound;
    if (ramp_control & gf1::ramp_down) {
        v -= step;
        at_bound = v <= low;
        if (at_bound) v = low;
    } else {
        v += step;
        at_bound = v >= high;
        if (at_bound) v = high;
    }
    if (at_bound) {
        if (ramp_control & gf1::ramp_loop) {
            // Bidirectional ramps turn round at the bound, others jump to the opposite one.
            if (ramp_control & gf1::ramp_bidirectional) ramp_control ^= gf1::ramp_down;
            else v = (ramp_control & gf1::ramp_down) ? high : low;
        } else {
            ramp_control |= gf1::ramp_stopped;
        }
        if (ramp_control & gf1::ramp_irq) ramp_control |= 0x80;
    }
    volume = static_cast<uint16_t>(v);
    update_gains();
}

void Gf1Voice::render(const int8_t* memory, float* left, float* right, int frames) {
    float gl = gain_left, gr = gain_right;
    for (int f = 0; f < frames; ++f) {
        // A stopped voice is still heard: its frozen sample at its volume.
        uint32_t a = position >> 9;
        int frac = static_cast<int>(position & 511);
        int s0 = memory[a];
        int s1 = memory[(a + 1) & memory_mask];
        // Scaled by 512 to stay in integers: halfway from 10 to 20 gives 7680, which is 15 * 512.
        float s = static_cast<float>(s0 * 512 + (s1 - s0) * frac);
        left[f] += s * gl;
        right[f] += s * gr;
        if (running()) step_position();
        if (ramping()) {
            step_ramp();
            // The ramp step may have changed the gains held in these locals.
            gl = gain_left;
            gr = gain_right;
        }
    }
}
