// The block moves and compares that the compiler calls by name. String
// instructions keep the compiler from turning a loop here into a call to the
// routine itself. ES equals DS throughout compiled code.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t count) {
    void* result = to;
    asm volatile("rep movsb %%ds:(%%si), %%es:(%%di)" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return result;
}

void* memset(void* to, int value, size_t count) {
    void* result = to;
    asm volatile("rep stosb %%al, %%es:(%%di)" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return result;
}

// Overlapping ranges: copy from the top down when the target lies above.
void* memmove(void* to, const void* from, size_t count) {
    if (to <= from || count == 0) return memcpy(to, from, count);
    void* result = to;
    const uint8_t* last_from = static_cast<const uint8_t*>(from) + count - 1;
    uint8_t* last_to = static_cast<uint8_t*>(to) + count - 1;
    asm volatile(
        "std\n\t"
        "rep movsb %%ds:(%%si), %%es:(%%di)\n\t"
        "cld"
        : "+D"(last_to), "+S"(last_from), "+c"(count)
        :
        : "memory");
    return result;
}

int memcmp(const void* a, const void* b, size_t count) {
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

}  // extern "C"
