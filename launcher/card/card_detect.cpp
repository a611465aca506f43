// The card's search: a memory test at each base port from 210h to 260h.
#include "card_detect.h"

#include "card_memory.h"
#include "card_registers.h"

namespace {
// A pattern and its complement, the second in another 64 KB bank so that a
// bus that only echoes the last write cannot pass.
constexpr uint8_t probe_pattern = 0xAA;
constexpr uint8_t probe_complement = 0x55;
constexpr uint32_t probe_other_bank = 0x010000;
}  // namespace

void card_delay() {
    for (int i = 0; i < 7; ++i) port_in8(gf1::delay_port);
}

bool card_probe() {
    card_write8(gf1::reset, gf1::reset_hold);
    card_delay();
    card_delay();
    card_write8(gf1::reset, gf1::reset_run);
    dram_poke(0, probe_pattern);
    dram_poke(probe_other_bank, probe_complement);
    uint8_t seen = dram_peek(0);
    dram_poke(0, 0x00);
    card_write8(gf1::reset, gf1::reset_hold);
    return seen == probe_pattern;
}

bool card_detect() {
    player.card_base_port = card_first_base_port;
    for (;;) {
        if (card_probe()) return true;
        player.card_base_port = static_cast<uint16_t>(player.card_base_port + card_base_port_step);
        if (player.card_base_port >= card_no_base_port) return false;
    }
}
