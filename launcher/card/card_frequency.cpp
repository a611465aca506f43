// The frequency table: the card's frequency-control value for every note period.
#include "card_frequency.h"

#include "launcher/player/player_state.h"

namespace {
// The Amiga's period clock, and the card's step per period clock tick at 20
// voices: value = 3579364 / period x 100 / 3030, halves rounded up.
constexpr uint32_t period_clock = 3579364;
constexpr uint32_t step_scale = 100;
constexpr uint32_t step_divisor = 3030;
}  // namespace

void frequency_table_build() {
    for (uint16_t p = lowest_tuned_period; p <= highest_period; ++p) {
        uint32_t n = (period_clock / p) * step_scale;  // the quotient first, as 16 bits would hold it
        player.frequency_table[p] = static_cast<uint16_t>((n + step_divisor / 2) / step_divisor);
    }
}
