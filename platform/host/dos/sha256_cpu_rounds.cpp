// The rounds with the x86 SHA instructions: four message words to a vector,
// the state as the instructions want it (A, B, E, F in one vector and C, D,
// G, H in the other), two rounds an instruction.
#include "sha256.h"
#include "sha256_rounds.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>

bool Sha256::cpu_has_sha_instructions() {
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return ssse3 && sse41 && (b & (1u << 29)) != 0;
    }();
    return has;
}

__attribute__((target("sha,sse4.1,ssse3"))) void sha256_blocks_cpu(uint32_t* state, const uint8_t* blocks,
                                                                   size_t count) {
    if (!Sha256::cpu_has_sha_instructions()) return sha256_blocks_portable(state, blocks, count);
    // Each 32-bit word big-endian, as the standard reads the message.
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    hgfe = _mm_shuffle_epi32(hgfe, 0x1B);              // e f g h, high to low
    __m128i abef = _mm_alignr_epi8(cdab, hgfe, 8);     // a b e f, high to low
    __m128i cdgh = _mm_blend_epi16(hgfe, cdab, 0xF0);  // c d g h, high to low
    for (size_t n = 0; n < count; ++n, blocks += 64) {
        const __m128i abef_before = abef, cdgh_before = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byte_order);
        for (int group = 0; group < 16; ++group) {
            __m128i& words = w[group % 4];
            if (group >= 4) {
                // w[t] from w[t-16], w[t-15], w[t-7] and w[t-2], four at a time.
                __m128i w16 = words, w12 = w[(group + 1) % 4], w8 = w[(group + 2) % 4], w4 = w[(group + 3) % 4];
                __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(w16, w12), _mm_alignr_epi8(w4, w8, 4));
                words = _mm_sha256msg2_epu32(sum, w4);
            }
            __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sha256_round_constants + 4 * group));
            __m128i message = _mm_add_epi32(words, k);
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#else

bool Sha256::cpu_has_sha_instructions() { return false; }

void sha256_blocks_cpu(uint32_t* state, const uint8_t* blocks, size_t count) {
    sha256_blocks_portable(state, blocks, count);
}

#endif
