#pragma once
// The loop of port reads that port_in8_until_rise (ports.h) stands for,
// written once: the DOS build runs it as it is, and the host's tests hold
// the virtual PC's worked-out wait to it. `read` makes one read of the port.
#include <stdint.h>

template <typename Read>
inline uint8_t rise_wait_loop(Read read, uint8_t rise_mask, uint8_t run_mask, uint8_t factor) {
    uint8_t value;
    do value = read();
    while ((value & rise_mask) != 0);
    // The last three periods, in reads; a set run longer than `limit` reads
    // is one whose rise was hidden. The first period is the one the wait
    // began in, counted from there.
    uint16_t period_1 = 0, period_2 = 0, period_3 = 0;
    uint16_t limit = 0xFFFF;
    for (;;) {
        uint16_t clear = 0;
        do {
            ++clear;
            value = read();
            if ((value & rise_mask) == rise_mask) return value;
        } while ((value & run_mask) != run_mask);
        uint16_t set = 0;
        do {
            if (++set > limit) return value;
            value = read();
            if ((value & rise_mask) == rise_mask) return value;
        } while ((value & run_mask) == run_mask);
        period_3 = period_2;
        period_2 = period_1;
        period_1 = static_cast<uint16_t>(clear + set);
        if (period_3 != 0) {
            uint16_t longest = period_1 > period_2 ? period_1 : period_2;
            if (period_3 > longest) longest = period_3;
            uint32_t reads = uint32_t{longest} * factor;
            limit = reads < 0xFFFF ? static_cast<uint16_t>(reads) : 0xFFFF;
        }
    }
}
