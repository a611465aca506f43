// player_init: the search, the table and the card's start-up sequence in its exact order.
#include <gtest/gtest.h>

#include "launcher/card/player_init.h"
#include "launcher/player/player_state.h"
#include "sound_machine.h"

namespace {

// Builds the accesses the card should see, in the card's own terms.
class Expected {
public:
    explicit Expected(uint16_t base) : base_(base) {}
    void write8(uint8_t reg, uint8_t value) {
        out(0x103, reg);
        out(0x105, value);
    }
    void write16(uint8_t reg, uint16_t value) {
        out(0x103, reg);
        list.push_back({static_cast<uint16_t>(base_ + 0x104), true, true, value});
    }
    void read8(uint8_t reg, uint8_t value) {
        out(0x103, reg);
        in(0x105, value);
    }
    void voice(uint8_t v) { out(0x102, v); }
    // The reads that acknowledge what the card has pending: DMA control,
    // sampling control and the IRQ source.
    void clear_pending() {
        read8(0x41, 0x00);
        read8(0x49, 0x00);
        read8(0x8F, 0x00);
    }
    void wait() {
        for (int i = 0; i < 6; ++i) in(0x000, 0x00);
    }
    void in(uint16_t offset, uint8_t value) {
        list.push_back({static_cast<uint16_t>(base_ + offset), false, false, value});
    }
    std::vector<PortAccess> list;

private:
    void out(uint16_t offset, uint8_t value) {
        list.push_back({static_cast<uint16_t>(base_ + offset), true, false, value});
    }
    uint16_t base_;
};

// Everything after the probe that found the card: the probe ends with its
// last write of 4Ch, the reset held.
std::vector<PortAccess> after_probe(const std::vector<PortAccess>& trace, uint16_t base) {
    // A match needs three accesses in a row: one at base+107h, the select of 4Ch, then this zero.
    // The start-up also begins by writing 00h to 4Ch, and the access at base+107h is what tells
    // the probe's write from that one.
    const PortAccess held = {static_cast<uint16_t>(base + 0x105), true, false, 0x00};
    // If no match is found this stays 0 and the whole trace is returned, so the comparison fails
    // with everything visible.
    size_t at = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        if (trace[i] == held && trace[i - 1].port == base + 0x103 && trace[i - 1].value == 0x4C && i >= 2 &&
            trace[i - 2].port == base + 0x107) {
            at = i + 1;
            break;
        }
    }
    std::vector<PortAccess> rest(trace.begin() + static_cast<long>(at), trace.end());
    for (PortAccess& a : rest)
        if (!a.write) a.value = 0;  // what the card answers is not the driver's business
    return rest;
}

TEST(PlayerInit, StartsTheCardInItsExactOrder) {
    SoundMachine m(0x240);
    m.run([] { player_init(); });
    ASSERT_EQ(player.card_base_port, 0x240);

    Expected e(0x240);
    e.write8(0x4C, 0x00);
    e.wait();
    e.write8(0x4C, 0x01);
    e.wait();
    e.write8(0x41, 0x00);
    e.write8(0x45, 0x00);
    e.write8(0x49, 0x00);
    e.write8(0x0E, 0xD3);
    e.in(0x006, 0x00);
    e.clear_pending();
    for (int v = 31; v >= 0; --v) {
        e.voice(static_cast<uint8_t>(v));
        e.write8(0x00, 0x03);
        e.write8(0x0D, 0x03);
    }
    e.clear_pending();
    e.write8(0x4C, 0x07);
    for (uint8_t v = 0; v < 20; ++v) {
        e.voice(v);
        e.write8(0x06, 0x3F);
        e.write16(0x09, 0x4E20);
    }
    std::vector<PortAccess> seen = after_probe(m.trace.accesses, 0x240);
    EXPECT_EQ(seen, e.list) << describe(seen);
}

TEST(PlayerInit, BuildsTheTableBeforeTheCardStarts) {
    SoundMachine m(0x210);
    bool table_ready_at_start = false;
    struct Watch : PortObserver {
        bool* ready;
        bool seen = false;
        void on_port(uint16_t port, bool write, bool, uint16_t value) override {
            // The first write of 0Eh belongs to the start-up sequence.
            if (!seen && write && port == 0x313 && value == 0x0E) {
                seen = true;
                *ready = player.frequency_table[428] == 276;
            }
        }
    } watch;
    watch.ready = &table_ready_at_start;
    m.pc.machine.ports.set_observer(&watch);
    m.run([] { player_init(); });
    EXPECT_TRUE(table_ready_at_start);
}

TEST(PlayerInit, WithoutACardBuildsTheTableAndSendsNothingPastTheSearch) {
    SoundMachine m(SoundMachine::no_card);
    m.run([] { player_init(); });
    // With no card found, the base is left 10h past 260h, the last address probed.
    EXPECT_EQ(player.card_base_port, 0x270);
    EXPECT_EQ(player.frequency_table[856], 138);
    // The last access is the probe at 260h leaving the card held in reset.
    const PortAccess last = m.trace.accesses.back();
    EXPECT_EQ(last, (PortAccess{0x365, true, false, 0x00}));
}

TEST(PlayerInit, LeavesTwentyVoicesAtTheFloorAndAllThirtyTwoStopped) {
    SoundMachine m(0x230);
    m.run([] { player_init(); });
    EXPECT_TRUE(m.card.running());
    EXPECT_EQ(m.card.active_voices(), 20);
    // A default-constructed voice supplies the expected values for voices 20 to 31, whose volume
    // and ramp rate the start-up leaves alone.
    const Gf1Voice untouched;
    for (uint8_t v = 0; v < 32; ++v) {
        const Gf1Voice& voice = m.card.voice(v);
        EXPECT_EQ(voice.control & 0x03, 0x03) << int(v);
        EXPECT_EQ(voice.ramp_control & 0x03, 0x03) << int(v);
        // The start-up writes 0x4E20 to the volume register and the voice holds its upper 12 bits:
        // 0x4E20 >> 4 = 0x4E2.
        EXPECT_EQ(voice.volume, v < 20 ? 0x4E2 : untouched.volume) << int(v);
        EXPECT_EQ(voice.ramp_rate, v < 20 ? 0x3F : untouched.ramp_rate) << int(v);
    }
}

}  // namespace
