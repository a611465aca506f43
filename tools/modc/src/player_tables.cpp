// The finetune-0 periods and the card's rate for each, from the launcher's own
// period table and its frequency-table builder.
#include "player_tables.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "launcher/card/card_frequency.h"
#include "launcher/card/card_init.h"
#include "platform/host/devices/gf1_card.h"

namespace modc {

namespace {
// The card's frequency-control value for a period (108..907). The launcher
// builds its table into the player record; a copy of it is taken once, and
// the record is left as it was.
uint16_t frequency_control(uint16_t period) {
    static const std::array<uint16_t, highest_period + 1> table = [] {
        const PlayerState kept = player;
        frequency_table_build();
        std::array<uint16_t, highest_period + 1> t{};
        std::copy(std::begin(player.frequency_table) + lowest_tuned_period, std::end(player.frequency_table),
                  t.begin() + lowest_tuned_period);
        player = kept;
        return t;
    }();
    return table[period];
}

// The card's mixing rate with the launcher's active voices, in frames a second.
double card_mix_rate() { return static_cast<double>(Gf1Card::chip_slots_hz) / card_voices; }
}  // namespace

int note_period(int note_index) { return finetune_row_0[note_index]; }

double note_rate(int note_index) {
    const uint16_t fc = frequency_control(finetune_row_0[note_index]);
    return fc * card_mix_rate() / 1024.0;
}

}  // namespace modc
