// The card's inner loops, with AVX2 where the processor has it and as plain
// loops elsewhere.
#include "gf1_mixing.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GF1_MIXING_AVX2 1
#include <immintrin.h>
#endif

#include <algorithm>

#include "frame_groups.h"
#include "gf1_voice.h"

namespace {
using gf1_mixing::Line;

// --- the plain loops ---

// The samples first, then each side on its own: a loop that writes one
// array only needs no proof that it overlaps nothing else, so the compiler
// vectorises it. The product is a statement of its own, so that no compiler
// fuses it with the addition (that would round once instead of twice).
template <bool adding>
void plain_line(const Line& line, float* left, float* right, int frames) {
    int32_t s[Gf1Voice::most_frames];  // a stretch is never longer
    for (int f = 0; f < frames; ++f)
        s[f] = Gf1Voice::sample_at(line.memory, line.position + line.step * static_cast<uint32_t>(f));
    auto put = [&](float gain, float* out) {
        for_frames_in_groups(frames, [&](int f) {
            float product = static_cast<float>(s[f]) * gain;
            if constexpr (adding) out[f] += product;
            else out[f] = product;
        });
    };
    put(line.gain_left, left);
    put(line.gain_right, right);
}

// The nearest integer, ties to even, as lrint gives it in the default
// rounding mode: adding and taking away 1.5 x 2^23 leaves no fraction. Exact
// for |x| < 2^22; 32 voices at full volume come to 2^20. Rounded first and
// clamped as an integer, the same as the other way round, since the bounds
// are whole; float comparisons would not vectorise.
constexpr float round_off = 12582912.0f;
inline int16_t output_sample(float x) {
    int n = static_cast<int>((x + round_off) - round_off);
    return static_cast<int16_t>(std::clamp(n, -32768, 32767));
}

// The buffers are never the same: the compiler vectorises it when it knows.
void plain_add_values(const float* __restrict values, float* __restrict sum, int frames) {
    for_frames_in_groups(frames, [&](int f) { sum[f] += values[f]; });
}

void plain_output(const float* left, const float* right, int16_t* out, int frames) {
    for_frames_in_groups(frames, [&](int f) {
        out[2 * f] = output_sample(left[f]);
        out[2 * f + 1] = output_sample(right[f]);
    });
}

// --- the same with AVX2 ---

#ifdef GF1_MIXING_AVX2
#define AVX2 __attribute__((target("avx2")))  // not FMA: each product is rounded before it is added

bool processor_has_avx2() {
    __builtin_cpu_init();  // may run before the library's own start-up
    return __builtin_cpu_supports("avx2");
}

// Eight samples whose bytes all lie in the 16 from `base` on: loaded once,
// and each lane's two bytes picked out by a shuffle as the high bytes of two
// 16-bit words (256 s0, 256 s1), weighted by 512 - fraction and fraction in
// one multiply-add: 256 (s0 x 512 + (s1 - s0) x fraction), as sample_at.
AVX2 inline __m256i samples_near(const int8_t* memory, uint32_t base, __m256i p) {
    __m256i bytes = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(memory + base)));
    __m256i at = _mm256_sub_epi32(_mm256_srli_epi32(p, 9), _mm256_set1_epi32(static_cast<int>(base)));
    // Shuffle indices nothing, at, nothing, at + 1 (an index with its top bit set gives 0).
    __m256i pick = _mm256_add_epi32(_mm256_or_si256(_mm256_slli_epi32(at, 8), _mm256_slli_epi32(at, 24)),
                                    _mm256_set1_epi32(0x01800080));
    __m256i words = _mm256_shuffle_epi8(bytes, pick);
    __m256i fraction = _mm256_and_si256(p, _mm256_set1_epi32(511));
    __m256i weights = _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(fraction, 16), fraction),
                                       _mm256_set1_epi32(512));  // fraction above, 512 - fraction below
    return _mm256_srai_epi32(_mm256_madd_epi16(words, weights), 8);
}

// Eight samples anywhere: each lane loads the four bytes from its byte on
// (the card keeps bytes after its last for them) and keeps the first two.
AVX2 inline __m256i samples_gathered(const int8_t* memory, __m256i p) {
    __m256i bytes = _mm256_i32gather_epi32(reinterpret_cast<const int*>(memory), _mm256_srli_epi32(p, 9), 1);
    __m256i s0 = _mm256_srai_epi32(_mm256_slli_epi32(bytes, 24), 24);
    __m256i s1 = _mm256_srai_epi32(_mm256_slli_epi32(bytes, 16), 24);
    __m256i fraction = _mm256_and_si256(p, _mm256_set1_epi32(511));
    return _mm256_add_epi32(_mm256_slli_epi32(s0, 9), _mm256_mullo_epi32(_mm256_sub_epi32(s1, s0), fraction));
}

// The stretch eight frames at a time; the last few frames as a group whose
// spare lanes repeat the first one's position, of which only those frames
// are put. Returns the frames done: all of them.
template <bool adding, bool near>
AVX2 int avx2_groups(const Line& line, float* left, float* right, int frames) {
    const uint32_t step = line.step;
    const bool back = step >> 31;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i p = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(line.position)),
                                 _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(step))));
    const __m256i step8 = _mm256_set1_epi32(static_cast<int>(step * 8));
    const __m256 gain_left = _mm256_set1_ps(line.gain_left);
    const __m256 gain_right = _mm256_set1_ps(line.gain_right);
    // The samples of the lanes at p, whose byte comes first in the lane
    // `lowest` (the last one when the step is back).
    auto samples = [&](__m256i at, uint32_t first, int lowest) AVX2 {
        __m256i v = near ? samples_near(line.memory, (first + step * static_cast<uint32_t>(lowest)) >> 9, at)
                         : samples_gathered(line.memory, at);
        return _mm256_cvtepi32_ps(v);
    };
    uint32_t first = line.position;
    int f = 0;
    for (; f + 8 <= frames; f += 8) {
        __m256 s = samples(p, first, back ? 7 : 0);
        __m256 l = _mm256_mul_ps(s, gain_left);
        __m256 r = _mm256_mul_ps(s, gain_right);
        if constexpr (adding) {
            l = _mm256_add_ps(_mm256_loadu_ps(left + f), l);
            r = _mm256_add_ps(_mm256_loadu_ps(right + f), r);
        }
        _mm256_storeu_ps(left + f, l);
        _mm256_storeu_ps(right + f, r);
        p = _mm256_add_epi32(p, step8);
        first += step * 8;
    }
    if (int rest = frames - f) {
        __m256i used = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), lanes);
        __m256i at = _mm256_blendv_epi8(_mm256_set1_epi32(static_cast<int>(first)), p, used);
        __m256 s = samples(at, first, back ? rest - 1 : 0);
        alignas(32) float l[8], r[8];
        _mm256_store_ps(l, _mm256_mul_ps(s, gain_left));
        _mm256_store_ps(r, _mm256_mul_ps(s, gain_right));
        for (int k = 0; k < rest; ++k) {
            if constexpr (adding) {
                left[f + k] += l[k];
                right[f + k] += r[k];
            } else {
                left[f + k] = l[k];
                right[f + k] = r[k];
            }
        }
    }
    return frames;
}

template <bool adding>
int avx2_line(const Line& line, float* left, float* right, int frames) {
    // Under two bytes a frame either way, eight frames read at most 16 bytes.
    if (line.step + 1023u < 2047u) return avx2_groups<adding, true>(line, left, right, frames);
    return avx2_groups<adding, false>(line, left, right, frames);
}

AVX2 int avx2_add_values(const float* values, float* sum, int frames) {
    int f = 0;
    for (; f + 8 <= frames; f += 8)
        _mm256_storeu_ps(sum + f, _mm256_add_ps(_mm256_loadu_ps(sum + f), _mm256_loadu_ps(values + f)));
    return f;
}

AVX2 int avx2_add_value(float value, float* sum, int frames) {
    const __m256 v = _mm256_set1_ps(value);
    int f = 0;
    for (; f + 8 <= frames; f += 8) _mm256_storeu_ps(sum + f, _mm256_add_ps(_mm256_loadu_ps(sum + f), v));
    return f;
}

// Eight frames at a time: rounded as output_sample, paired left and right,
// and packed to 16 bits with the clamp.
AVX2 int avx2_output(const float* left, const float* right, int16_t* out, int frames) {
    const __m256 off = _mm256_set1_ps(round_off);
    int f = 0;
    for (; f + 8 <= frames; f += 8) {
        __m256i l = _mm256_cvttps_epi32(_mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(left + f), off), off));
        __m256i r = _mm256_cvttps_epi32(_mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(right + f), off), off));
        // Per half: l0 r0 l1 r1 and l2 r2 l3 r3, packed into l0 r0 .. l3 r3.
        __m256i lr = _mm256_packs_epi32(_mm256_unpacklo_epi32(l, r), _mm256_unpackhi_epi32(l, r));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * f), lr);
    }
    return f;
}
#else
bool processor_has_avx2() { return false; }
template <bool adding>
int avx2_line(const Line&, float*, float*, int) {
    return 0;
}
int avx2_add_values(const float*, float*, int) { return 0; }
int avx2_add_value(float, float*, int) { return 0; }
int avx2_output(const float*, const float*, int16_t*, int) { return 0; }
#endif

const bool has_avx2 = processor_has_avx2();
bool use_avx2 = has_avx2;

// The vector loop for the whole groups, the plain one for the rest.
template <bool adding>
void render_line(const Line& line, float* left, float* right, int frames) {
    int f = use_avx2 ? avx2_line<adding>(line, left, right, frames) : 0;
    if (f == frames) return;
    Line rest = line;
    rest.position += line.step * static_cast<uint32_t>(f);
    plain_line<adding>(rest, left + f, right + f, frames - f);
}
}  // namespace

namespace gf1_mixing {

void write_line(const Line& l, float* left, float* right, int frames) {
    render_line<false>(l, left, right, frames);
}
void add_line(const Line& l, float* left, float* right, int frames) { render_line<true>(l, left, right, frames); }

void add_values(const float* __restrict values, float* __restrict sum, int frames) {
    int f = use_avx2 ? avx2_add_values(values, sum, frames) : 0;
    plain_add_values(values + f, sum + f, frames - f);
}

void add_value(float value, float* sum, int frames) {
    int f = use_avx2 ? avx2_add_value(value, sum, frames) : 0;
    for_frames_in_groups(frames - f, [&](int k) { sum[f + k] += value; });
}

void put_output(const float* left, const float* right, int16_t* out, int frames) {
    int f = use_avx2 ? avx2_output(left, right, out, frames) : 0;
    plain_output(left + f, right + f, out + 2 * f, frames - f);
}

void set_vector_instructions(bool on) { use_avx2 = on && has_avx2; }

}  // namespace gf1_mixing
