#pragma once
// The card's select-then-data protocol as the bus sees it: follows the port
// accesses of one card and says what each of them reaches. For observers of
// the bus and readers of card traces, which see ports, not registers.
#include <cstdint>

#include "platform/chips/gf1.h"

struct Gf1Access {
    enum class Kind : uint8_t { other, voice_select, register_select, register_data, memory_data };
    Kind kind = Kind::other;
    uint8_t voice = 0;  // the voice selected at the time
    uint8_t reg = 0;    // the register selected at the time
    uint16_t value = 0;
    bool write = false;
    uint32_t memory_address = 0;  // memory_data: the 24 bits of 43h and 44h, as the driver set them
};

class Gf1PortDecoder {
public:
    explicit Gf1PortDecoder(uint16_t base_port = 0) : base_(base_port) {}

    Gf1Access decode(uint16_t port, bool write, bool wide, uint16_t value) {
        Gf1Access a{Gf1Access::Kind::other, voice_, reg_, value, write, address_};
        switch (static_cast<uint16_t>(port - base_)) {
        case gf1::voice_select:
            if (!write) break;
            voice_ = a.voice = static_cast<uint8_t>(value);
            a.kind = Gf1Access::Kind::voice_select;
            break;
        case gf1::register_select:
            if (!write) break;
            reg_ = a.reg = static_cast<uint8_t>(value);
            a.kind = Gf1Access::Kind::register_select;
            break;
        case gf1::data_low:
            if (!wide) break;
            a.kind = Gf1Access::Kind::register_data;
            if (write && reg_ == gf1::dram_address_low) address_ = (address_ & 0xFF0000) | value;
            break;
        case gf1::data_high:
            if (wide) break;
            a.kind = Gf1Access::Kind::register_data;
            if (write && reg_ == gf1::dram_address_high)
                address_ = (address_ & 0xFFFF) | (static_cast<uint32_t>(value & 0xFF) << 16);
            break;
        case gf1::dram_data: a.kind = Gf1Access::Kind::memory_data; break;
        default: break;
        }
        return a;
    }

private:
    uint16_t base_;
    uint8_t voice_ = 0;
    uint8_t reg_ = 0;
    uint32_t address_ = 0;
};
