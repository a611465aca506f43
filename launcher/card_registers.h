#pragma once
// The GF1's select-then-data protocol on top of the card's base port. Every
// card access of the launcher goes through these.
#include <stdint.h>

#include "platform/chips/gf1.h"
#include "platform/ports.h"
#include "player/player_state.h"

inline uint16_t card_port(uint16_t offset) { return static_cast<uint16_t>(player.card_base_port + offset); }

inline void card_select_voice(uint8_t voice) { port_out8(card_port(gf1::voice_select), voice); }

inline void card_write8(uint8_t reg, uint8_t value) {
    port_out8(card_port(gf1::register_select), reg);
    port_out8(card_port(gf1::data_high), value);
}

inline void card_write16(uint8_t reg, uint16_t value) {
    port_out8(card_port(gf1::register_select), reg);
    port_out16(card_port(gf1::data_low), value);
}

inline uint8_t card_read8(uint8_t reg) {
    port_out8(card_port(gf1::register_select), reg);
    return port_in8(card_port(gf1::data_high));
}

inline uint16_t card_read16(uint8_t reg) {
    port_out8(card_port(gf1::register_select), reg);
    return port_in16(card_port(gf1::data_low));
}

// Six reads of base+0: time for the card to take a new voice state.
inline void card_wait() {
    for (int i = 0; i < 6; ++i) port_in8(card_port(gf1::mix_control));
}
