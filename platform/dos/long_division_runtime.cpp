// 64-bit division, which the compiler leaves to a runtime on a 32-bit CPU.
// Shift and subtract: rare and short in these programs, so small beats fast.
#include <stdint.h>

namespace {
uint64_t divide(uint64_t n, uint64_t d, uint64_t* remainder) {
    uint64_t q = 0, r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        r = (r << 1) | ((n >> bit) & 1);
        if (r >= d) {
            r -= d;
            q |= uint64_t{1} << bit;
        }
    }
    *remainder = r;
    return q;
}

uint64_t magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }
}  // namespace

extern "C" {

uint64_t __udivdi3(uint64_t n, uint64_t d) {
    uint64_t r;
    return divide(n, d, &r);
}

uint64_t __umoddi3(uint64_t n, uint64_t d) {
    uint64_t r;
    divide(n, d, &r);
    return r;
}

// Quotients truncate towards zero; a remainder takes the dividend's sign.
int64_t __divdi3(int64_t n, int64_t d) {
    uint64_t r;
    uint64_t q = divide(magnitude(n), magnitude(d), &r);
    return ((n < 0) != (d < 0)) ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

int64_t __moddi3(int64_t n, int64_t d) {
    uint64_t r;
    divide(magnitude(n), magnitude(d), &r);
    return n < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
}

}  // extern "C"
