#include "gf1_voice.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GF1_VOICE_GATHERS 1
#include <immintrin.h>
#endif

#include <algorithm>

#include "frame_groups.h"
#include "gf1_volume.h"
#include "platform/chips/gf1.h"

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
        if (uint32_t increment = frequency >> 1) frames = std::min<int64_t>(frames, room / increment);
    }
    return static_cast<int>(frames);
}

namespace {
// One side at a time: a loop that writes one array only needs no proof that
// it overlaps nothing else, so the compiler vectorises it.
void put_scaled(const int32_t* samples, float gain, float* out, int frames) {
    for_frames_in_groups(frames, [&](int f) { out[f] = static_cast<float>(samples[f]) * gain; });
}

#ifdef GF1_VOICE_GATHERS
// Eight samples at a time where the processor gathers: each lane loads the
// four bytes from its byte on (the card keeps bytes after its last for
// them) and keeps the first two. The same sums as sample_at; returns the
// frames done, a multiple of eight.
__attribute__((target("avx2"))) int gather_samples(const int8_t* memory, uint32_t position, uint32_t step,
                                                   int32_t* s, int frames) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i p = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(position)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(step))));
    const __m256i step8 = _mm256_set1_epi32(static_cast<int>(step * 8));
    const __m256i fraction_mask = _mm256_set1_epi32(511);
    int f = 0;
    for (; f + 8 <= frames; f += 8) {
        __m256i bytes = _mm256_i32gather_epi32(reinterpret_cast<const int*>(memory), _mm256_srli_epi32(p, 9), 1);
        __m256i s0 = _mm256_srai_epi32(_mm256_slli_epi32(bytes, 24), 24);
        __m256i s1 = _mm256_srai_epi32(_mm256_slli_epi32(bytes, 16), 24);
        __m256i fraction = _mm256_and_si256(p, fraction_mask);
        __m256i v = _mm256_add_epi32(_mm256_slli_epi32(s0, 9),
                                     _mm256_mullo_epi32(_mm256_sub_epi32(s1, s0), fraction));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + f), v);
        p = _mm256_add_epi32(p, step8);
    }
    return f;
}

const bool can_gather = __builtin_cpu_supports("avx2");
#else
constexpr bool can_gather = false;
int gather_samples(const int8_t*, uint32_t, uint32_t, int32_t*, int) { return 0; }
#endif

// The steady stretch's sound: the samples first, then their gains.
void mix_line(const int8_t* memory, uint32_t position, uint32_t step, float gain_left, float gain_right,
              float* left, float* right, int frames) {
    int32_t s[Gf1Voice::most_frames];
    int f = can_gather ? gather_samples(memory, position, step, s, frames) : 0;
    for (; f < frames; ++f) s[f] = Gf1Voice::sample_at(memory, position + step * static_cast<uint32_t>(f));
    put_scaled(s, gain_left, left, frames);
    put_scaled(s, gain_right, right, frames);
}
}  // namespace

void Gf1Voice::render_steady(const int8_t* memory, float* left, float* right, int frames) {
    uint32_t increment = running() ? frequency >> 1 : 0;
    uint32_t step = (control & gf1::voice_backward) ? 0u - increment : increment;  // wraps: a step back
    if (step && (gain_left != 0 || gain_right != 0)) {
        mix_line(memory, position, step, gain_left, gain_right, left, right, frames);
    } else {
        // Standing still, or unheard: one value all along.
        float s = static_cast<float>(sample_at(memory, position));
        std::fill_n(left, frames, s * gain_left);
        std::fill_n(right, frames, s * gain_right);
    }
    position += step * static_cast<uint32_t>(frames);  // stays inside its bounds: no wrap
    if (ramping()) ramp_wait = static_cast<uint16_t>(ramp_wait - frames);
}

void Gf1Voice::render_frame(const int8_t* memory, float& left, float& right) {
    // A stopped voice is still heard: its frozen sample at its volume.
    float s = static_cast<float>(sample_at(memory, position));
    left = s * gain_left;
    right = s * gain_right;
    if (running()) step_position();
    if (ramping()) step_ramp();
}

void Gf1Voice::render(const int8_t* memory, float* left, float* right, int frames) {
    int f = 0;
    while (f < frames) {
        int steady = steady_frames(std::min(frames - f, most_frames));
        render_steady(memory, left + f, right + f, steady);
        f += steady;
        if (f == frames) break;
        render_frame(memory, left[f], right[f]);
        ++f;
    }
}
