// One voice of the GF1: its registers, positions, loops, volume ramp and
// rendering.
#include "gf1_voice.h"

#include <algorithm>

#include "gf1_mixing.h"
#include "gf1_volume.h"
#include "platform/chips/gf1.h"

namespace {
// 8-bit samples interpolated by a 9-bit fraction come to +-65,536 at full
// scale; the card's 16-bit output reaches +-32,768 there.
constexpr float output_scale = 0.5f;
constexpr uint16_t ramp_intervals[4] = {1, 8, 64, 512};  // frames a step, by rate bits 7..6
}  // namespace

void Gf1Voice::update_gains() {
    gf1_volume::Gains g = gf1_volume::gains(volume, pan, output_scale);
    gain_left = g.left;
    gain_right = g.right;
}

void Gf1Voice::set_ramp_control(uint8_t value) {
    ramp_control = value;
    ramp_wait = ramp_intervals[ramp_rate >> gf1::ramp_rate_interval_shift];
}

void Gf1Voice::step_position() {
    uint32_t increment = frequency >> 1;  // bit 0 of FC is not used
    if (!(control & gf1::voice_backward)) {
        position = (position + increment) & position_mask;
        if (position < end) return;
        uint32_t over = position - end;
        if (!(control & gf1::voice_loop)) {
            control |= gf1::voice_stopped;
            position = end;
        } else {
            uint32_t length = end - loop_start;
            if (length && over >= length) over %= length;
            if (control & gf1::voice_bidirectional) {
                control |= gf1::voice_backward;
                position = end - over;
            } else {
                position = loop_start + over;
            }
        }
    } else {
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
    if (control & gf1::voice_irq) control |= gf1::voice_irq_pending;
}

void Gf1Voice::step_ramp() {
    if (--ramp_wait) return;
    ramp_wait = ramp_intervals[ramp_rate >> gf1::ramp_rate_interval_shift];
    int step = ramp_rate & gf1::ramp_rate_step_mask;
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
            if (ramp_control & gf1::ramp_bidirectional) ramp_control ^= gf1::ramp_down;
            else v = (ramp_control & gf1::ramp_down) ? high : low;
        } else {
            ramp_control |= gf1::ramp_stopped;
        }
        if (ramp_control & gf1::ramp_irq) ramp_control |= gf1::ramp_irq_pending;
    }
    volume = static_cast<uint16_t>(v);
    update_gains();
}

// Frames from now, at most `limit`, in which the position only moves by its
// increment (no end, turn or stop) and the ramp does not step: the gains and
// the direction hold, the position is a straight line.
int Gf1Voice::steady_frames(int limit) const {
    int64_t frames = limit;
    // The ramp steps when its wait comes down to 0; 0 itself wraps round.
    if (ramping()) frames = std::min<int64_t>(frames, static_cast<uint16_t>(ramp_wait - 1));
    if (running()) {
        int64_t room = (control & gf1::voice_backward) ? int64_t{position} - loop_start - 1
                                                       : int64_t{end} - position - 1;
        if (room < 0) return 0;
        // Under 2^29 either way: a 32-bit division, the quicker one.
        if (uint32_t increment = frequency >> 1)
            frames = std::min<int64_t>(frames, static_cast<uint32_t>(room) / increment);
    }
    return static_cast<int>(frames);
}

void Gf1Voice::render_steady(const int8_t* memory, float* left, float* right, int frames, bool adding) {
    uint32_t increment = running() ? frequency >> 1 : 0;
    uint32_t step = (control & gf1::voice_backward) ? 0u - increment : increment;  // wraps: a step back
    if (step && (gain_left != 0 || gain_right != 0)) {
        const gf1_mixing::Line line{memory, position, step, gain_left, gain_right};
        if (adding) gf1_mixing::add_line(line, left, right, frames);
        else gf1_mixing::write_line(line, left, right, frames);
    } else {
        // Standing still, or unheard: one value all along.
        float s = static_cast<float>(sample_at(memory, position));
        float l = s * gain_left, r = s * gain_right;
        if (!adding) {
            std::fill_n(left, frames, l);
            std::fill_n(right, frames, r);
        } else if (l != 0 || r != 0) {  // adding 0 changes no sum's value
            gf1_mixing::add_value(l, left, frames);
            gf1_mixing::add_value(r, right, frames);
        }
    }
    position += step * static_cast<uint32_t>(frames);  // stays inside its bounds: no wrap
    if (ramping()) ramp_wait = static_cast<uint16_t>(ramp_wait - frames);
}

void Gf1Voice::render_frame(const int8_t* memory, float& left, float& right, bool adding) {
    // A stopped voice is still heard: its frozen sample at its volume.
    float s = static_cast<float>(sample_at(memory, position));
    float l = s * gain_left, r = s * gain_right;
    if (adding) {
        left += l;
        right += r;
    } else {
        left = l;
        right = r;
    }
    if (running()) step_position();
    if (ramping()) step_ramp();
}

void Gf1Voice::render_frames(const int8_t* memory, float* left, float* right, int frames, bool adding) {
    int f = 0;
    while (f < frames) {
        int steady = steady_frames(std::min(frames - f, most_frames));
        render_steady(memory, left + f, right + f, steady, adding);
        f += steady;
        if (f == frames) break;
        render_frame(memory, left[f], right[f], adding);
        ++f;
    }
}

void Gf1Voice::render(const int8_t* memory, float* left, float* right, int frames) {
    render_frames(memory, left, right, frames, false);
}

void Gf1Voice::render_adding(const int8_t* memory, float* left, float* right, int frames) {
    render_frames(memory, left, right, frames, true);
}
