#pragma once
// BIOS video service, set mode (interrupt 10h, AH = 00h).
#include <stdint.h>

inline void bios_set_video_mode(uint8_t mode) {
    // Video BIOSes are not trusted to keep any register but the stack and
    // segment registers, and some lose BP.
    uint32_t ax = mode;
    asm volatile(
        "pushl %%ebp\n\t"
        "int $0x10\n\t"
        "popl %%ebp"
        : "+a"(ax)
        :
        : "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}
