#include "player_tables.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "launcher/card/card_frequency.h"
#include "launcher/card/card_init.h"
#include "launcher/player/player_state.h"
#include "platform/host/devices/gf1_card.h"

namespace modc {

int note_period(int note_index) { return finetune_row_0[note_index]; }

uint16_t frequency_control(int period) {
    // The launcher builds its table into the player record; a copy of it is
    // taken once, and the record is left as it was.
    static const std::array<uint16_t, highest_period + 1> table = [] {
        const PlayerState kept = player;
        frequency_table_build();
        std::array<uint16_t, highest_period + 1> t{};
        std::copy(std::begin(player.frequency_table) + lowest_tuned_period, std::end(player.frequency_table),
                  t.begin() + lowest_tuned_period);
        player = kept;
        return t;
    }();
    if (period < 0) return 0;
    return table[static_cast<size_t>(std::min<int>(period, highest_period))];
}

double card_mix_rate() { return static_cast<double>(Gf1Card::chip_slots_hz) / card_voices; }

}  // namespace modc
