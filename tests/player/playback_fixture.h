// A player on a virtual PC with a pattern block in its memory and a card
// stand-in that records what the player writes to the GF1 registers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/player/playback.h"
#include "launcher/player/player_state.h"
#include "platform/host/virtual_pc.h"
#include "tests/support/ports/port_trace.h"

namespace player_test {

constexpr uint16_t card_base = 0x260;
constexpr uint16_t pattern_segment = 0x2000;

// A stand-in for the card that answers position reads as set, with every
// access to the card's ports recorded in order, and the same traffic read
// back as register operations: "v2" selects voice 2, "0D<-03" and
// "09<-DF80" are 8- and 16-bit register writes, "8A->0012" a register read,
// "wait" six reads of the mix-control port.
class CardRecorder : public PortDevice {
public:
    explicit CardRecorder(VirtualPc& pc);  // in place of the card, until destroyed

    // What reading the current position of a voice returns.
    void set_position(uint8_t voice, uint32_t address, uint16_t fraction = 0);

    void clear() { trace_.clear(); }
    const std::vector<PortAccess>& accesses() const { return trace_.accesses; }
    std::vector<std::string> registers() const;
    // The register operations after the selection of `voice`, up to the next selection.
    std::vector<std::string> registers_of_voice(uint8_t voice, int pass = 0) const;

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    uint16_t in16(uint16_t port) override;

private:
    PortTrace trace_;
    uint8_t voice_ = 0;
    uint8_t register_ = 0;
    uint16_t position_high_[32] = {};
    uint16_t position_low_[32] = {};
};

std::string hex8(unsigned value);
std::string hex16(unsigned value);
// "RR<-VV" and "RR<-VVVV", as CardRecorder::registers() writes them.
std::string write8(uint8_t reg, uint8_t value);
std::string write16(uint8_t reg, uint16_t value);

// A frequency for every period that tells periods apart: 0 below 108, as
// the card's table has it.
constexpr uint16_t test_frequency(uint16_t period) {
    return period < 108 ? 0 : static_cast<uint16_t>(0x4000 + period);
}

// A cell as the pattern block stores it.
struct CellSpec {
    uint8_t sample = 0;
    uint16_t period = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

class PlaybackTest : public ::testing::Test {
protected:
    PlaybackTest();

    void put_cell(uint16_t pattern, uint16_t row, uint16_t channel, CellSpec cell);
    void set_sample(uint8_t number, uint32_t start, uint16_t length, uint16_t volume = 64, uint16_t finetune = 0,
                    uint16_t loop_start = 0, uint16_t loop_length = 0);
    // Puts `cell` into the next row of pattern 0 (the song is that one
    // pattern) on `channel`, and runs the row tick that decodes it.
    void play_row(CellSpec cell, uint16_t channel = 0);
    // One effect tick, then what the voice phase leaves: no voice action.
    void effect_tick_and_voice_done();
    ChannelState& channel(int c = 0) { return player.channels[c]; }
    uint16_t period_of_note(int note, int finetune = 0) const {
        return player.finetune_period_table[finetune][note];
    }

    VirtualPc pc;
    CardRecorder card{pc};
};

}  // namespace player_test
