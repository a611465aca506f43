// Card writes replayed at the output frames they land on, into the card as
// built and into a reference that renders every active voice frame by frame
// and skips nothing. The two must agree on every sample and on every voice's
// state between writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chips/gf1.h"
#include "platform/host/machine/clock.h"

struct CardWrite {
    uint64_t frame;  // output frames rendered before it lands
    uint16_t port;   // absolute
    uint16_t value;
    bool wide;
};

struct CardReplay {
    std::vector<int16_t> card;       // left, right, left, right, ...
    std::vector<int16_t> reference;  // the same, frame by frame with nothing skipped
    std::string first_difference;    // the first voice state that differed, and when; empty if none
};

// Replays `writes`, in order, into a card at `base` on a clock of its own
// (it renders only up to each write's frame), then renders on to `total_frames`.
CardReplay replay(const std::vector<CardWrite>& writes, uint64_t total_frames, uint16_t base);

// The same writes into a card on a clock of its own that runs on, each made
// just before its frame begins; the card renders by itself, as and when it
// needs to, and everything is handed on at the end. Its sound.
std::vector<int16_t> replay_on_clock(const std::vector<CardWrite>& writes, uint64_t total_frames, uint16_t base);

// Writes as the driver makes them, each landing on the frame last given to at().
class CardScript {
public:
    explicit CardScript(uint16_t base = 0x240) : base_(base) {}
    CardScript& at(uint64_t frame) {
        frame_ = frame;
        return *this;
    }
    CardScript& select(uint8_t voice) { return out8(gf1::voice_select, voice); }
    CardScript& write8(uint8_t reg, uint8_t value) {
        return out8(gf1::register_select, reg).out8(gf1::data_high, value);
    }
    CardScript& write16(uint8_t reg, uint16_t value) {
        return out8(gf1::register_select, reg).out16(gf1::data_low, value);
    }
    // A 20.9 address into a high and low register pair.
    CardScript& address(uint8_t high_reg, uint32_t fixed) {
        write16(high_reg, static_cast<uint16_t>(fixed >> 16));
        return write16(static_cast<uint8_t>(high_reg + 1), static_cast<uint16_t>(fixed));
    }
    CardScript& poke(uint32_t address, uint8_t value) {
        write16(gf1::dram_address_low, static_cast<uint16_t>(address));
        write8(gf1::dram_address_high, static_cast<uint8_t>(address >> 16));
        return out8(gf1::dram_data, value);
    }
    CardScript& mix(uint8_t value) { return out8(gf1::mix_control, value); }

    CardReplay replay(uint64_t total_frames) const { return ::replay(writes_, total_frames, base_); }
    std::vector<int16_t> replay_on_clock(uint64_t total_frames) const {
        return ::replay_on_clock(writes_, total_frames, base_);
    }

private:
    CardScript& out8(uint16_t offset, uint8_t value) {
        writes_.push_back({frame_, static_cast<uint16_t>(base_ + offset), value, false});
        return *this;
    }
    CardScript& out16(uint16_t offset, uint16_t value) {
        writes_.push_back({frame_, static_cast<uint16_t>(base_ + offset), value, true});
        return *this;
    }
    uint16_t base_;
    uint64_t frame_ = 0;
    std::vector<CardWrite> writes_;
};
