// Palette fades in from black, one level per blanking interval.
#include "palette_fade.h"

#include "dac.h"
#include "pacing.h"
#include "retrace.h"

void fade_in_palette(uint8_t first_entry, uint16_t entry_count, const uint8_t* target, uint16_t step_delay) {
    const uint16_t components = static_cast<uint16_t>(3 * entry_count);
    uint16_t level = 1;
    uint16_t finished;
    do {
        wait_blanking_start();
        dac_write_start(first_entry);
        // Counted afresh each step: targets 0, 2 and 3 give 1, 2, then 3 finished, ending the
        // loop.
        finished = 0;
        for (uint16_t i = 0; i < components; ++i) {
            uint8_t t = target[i];
            if (t <= level) {
                dac_write(t);
                ++finished;
            } else {
                dac_write(static_cast<uint8_t>(level));
            }
        }
        ++level;
        fade_step_pause(step_delay);
    } while (finished < components);
}
