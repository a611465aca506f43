// The GF1's select-then-data protocol on top of the card's base port. Every
// card access of the launcher goes through these.
#pragma once
#include <stdint.h>

#include "launcher/player/player_state.h"
#include "platform/chips/gf1.h"
#include "platform/ports.h"

inline uint16_t card_port(uint16_t offset) { return static_cast<uint16_t>(player.card_base_port + offset); }

// The ports of one card, worked out once: the timer interrupt's phases keep
// them at hand instead of adding the base port at every access.
struct CardPorts {
    uint16_t base;
    uint16_t voice_select;
    uint16_t register_select;
    uint16_t data_low;
    uint16_t data_high;

    void select_voice(uint8_t voice) const { port_out8(voice_select, voice); }
    void write8(uint8_t reg, uint8_t value) const {
        port_out8(register_select, reg);
        port_out8(data_high, value);
    }
    void write16(uint8_t reg, uint16_t value) const {
        port_out8(register_select, reg);
        port_out16(data_low, value);
    }
    uint8_t read8(uint8_t reg) const {
        port_out8(register_select, reg);
        return port_in8(data_high);
    }
    uint16_t read16(uint8_t reg) const {
        port_out8(register_select, reg);
        return port_in16(data_low);
    }
    // Six reads of base+0: time for the card to take a new voice state.
    void wait() const {
        const uint16_t port = base;  // in a register for all six
#pragma GCC unroll 6
        for (int i = 0; i < 6; ++i) port_in8(port);
    }
};

// Always inlined: -Os would otherwise build the record in memory for every single access.
[[gnu::always_inline]] inline CardPorts card_ports() {
    uint16_t base = player.card_base_port;
    return {static_cast<uint16_t>(base + gf1::mix_control), static_cast<uint16_t>(base + gf1::voice_select),
            static_cast<uint16_t>(base + gf1::register_select), static_cast<uint16_t>(base + gf1::data_low),
            static_cast<uint16_t>(base + gf1::data_high)};
}

inline void card_select_voice(uint8_t voice) { card_ports().select_voice(voice); }
inline void card_write8(uint8_t reg, uint8_t value) { card_ports().write8(reg, value); }
inline void card_write16(uint8_t reg, uint16_t value) { card_ports().write16(reg, value); }
inline uint8_t card_read8(uint8_t reg) { return card_ports().read8(reg); }
inline void card_wait() { card_ports().wait(); }
