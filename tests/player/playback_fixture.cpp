// The player's test fixture: a virtual PC with a pattern block and a card stand-in.
#include "playback_fixture.h"

#include <cstdio>

#include "platform/chips/gf1.h"

namespace player_test {

std::string hex8(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

std::string hex16(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

std::string write8(uint8_t reg, uint8_t value) { return hex8(reg) + "<-" + hex8(value); }
std::string write16(uint8_t reg, uint16_t value) { return hex8(reg) + "<-" + hex16(value); }

CardRecorder::CardRecorder(VirtualPc& pc) : trace_(pc) {
    pc.machine.ports.attach(card_base, 0x10, this);
    pc.machine.ports.attach(card_base + 0x100, 0x10, this);
}

// The fraction is cut to nine bits so that it cannot spill into the address bits sharing the low
// register.
void CardRecorder::set_position(uint8_t voice, uint32_t address, uint16_t fraction) {
    position_high_[voice & 31] = gf1::address_high(address);
    position_low_[voice & 31] = static_cast<uint16_t>(gf1::address_low(address) | (fraction & 0x1FF));
}

uint8_t CardRecorder::in8(uint16_t) { return 0; }

void CardRecorder::out8(uint16_t port, uint8_t value) {
    if (port == card_base + gf1::voice_select) voice_ = value;
    if (port == card_base + gf1::register_select) register_ = value;
}

// The answer depends on the voice and register that earlier out8 calls selected; other registers
// and ports read as 0.
uint16_t CardRecorder::in16(uint16_t port) {
    if (port != card_base + gf1::data_low) return 0;
    if (register_ == gf1::position_high_read) return position_high_[voice_ & 31];
    if (register_ == gf1::position_low_read) return position_low_[voice_ & 31];
    return 0;
}

std::vector<std::string> CardRecorder::registers() const {
    std::vector<std::string> out;
    Gf1PortDecoder decoder(card_base);
    int mix_reads = 0;
    for (const PortAccess& a : accesses()) {
        // Six mix-control reads in a row become one "wait". Any other access after one to five of
        // them yields "short wait", so a delay cut short shows up in the comparison.
        if (!a.write && a.port == card_base + gf1::mix_control) {
            if (++mix_reads == 6) {
                out.push_back("wait");
                mix_reads = 0;
            }
            continue;
        }
        if (mix_reads != 0) out.push_back("short wait");
        mix_reads = 0;
        const Gf1Access g = decoder.decode(a.port, a.write, a.wide, a.value);
        if (g.kind == Gf1Access::Kind::register_select) continue;  // shown in the operations that follow
        if (g.kind == Gf1Access::Kind::voice_select) {
            out.push_back("v" + std::to_string(g.voice));
        } else if (g.kind == Gf1Access::Kind::register_data && a.write) {
            out.push_back(a.wide ? write16(g.reg, a.value) : write8(g.reg, static_cast<uint8_t>(a.value)));
        } else if (g.kind == Gf1Access::Kind::register_data && a.wide) {
            out.push_back(hex8(g.reg) + "->" + hex16(a.value));
        } else {
            out.push_back("port " + hex16(a.port) + (a.write ? "<-" : "->") + hex16(a.value));
        }
    }
    if (mix_reads != 0) out.push_back("short wait");
    return out;
}

std::vector<std::string> CardRecorder::registers_of_voice(uint8_t voice, int pass) const {
    std::vector<std::string> all = registers();
    const std::string select = "v" + std::to_string(voice);
    std::vector<std::string> out;
    int seen = -1;
    bool inside = false;
    for (const std::string& op : all) {
        if (op[0] == 'v') {
            // The count rises only when the voice matches, so pass 0 is its first selection and
            // pass 1 its second.
            inside = op == select && ++seen == pass;
            continue;
        }
        if (inside) out.push_back(op);
    }
    return out;
}

PlaybackTest::PlaybackTest() {
    player = PlayerState{};
    player.card_base_port = card_base;
    for (uint16_t p = 0; p <= highest_period; ++p) player.frequency_table[p] = test_frequency(p);
    player.pattern_segment = pattern_segment;
    player.song_length = 1;
    player.speed = 6;
    // Row 64 is past the last row, so the first row tick starts a pattern.
    player.row = 64;
    player.tick_counter = 1;
    player.tempo_increment = 0x0CCCCCCC;
}

void PlaybackTest::put_cell(uint16_t pattern, uint16_t row, uint16_t channel, CellSpec cell) {
    uint32_t offset = (static_cast<uint32_t>(pattern) * 64 + row) * player.channel_count * 4 + channel * 4u;
    uint32_t at = Memory::linear(pattern_segment, offset);
    pc.machine.memory.write8(at, static_cast<uint8_t>((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)));
    pc.machine.memory.write8(at + 1, static_cast<uint8_t>(cell.period));
    pc.machine.memory.write8(at + 2, static_cast<uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
    pc.machine.memory.write8(at + 3, cell.parameter);
}

void PlaybackTest::set_sample(uint8_t number, uint32_t start, uint16_t length, uint16_t volume, uint16_t finetune,
                              uint16_t loop_start, uint16_t loop_length) {
    player.samples[number - 1] = {start, length, volume, finetune, loop_start, loop_length};
}

void PlaybackTest::play_row(CellSpec cell, uint16_t channel) {
    uint16_t row = player.row >= 64 ? 0 : player.row;
    put_cell(player.order_table[0], row, channel, cell);
    row_tick();
}

void PlaybackTest::effect_tick_and_voice_done() {
    effect_tick();
    // Cleared by hand because no voice phase runs here; otherwise an old action would look like
    // the next tick's.
    for (ChannelState& c : player.channels) {
        c.voice_action = 0;
        c.sample_offset = 0;
    }
}

}  // namespace player_test
