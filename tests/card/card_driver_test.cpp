// Finding the card, its memory routines and the frequency table.
#include <gtest/gtest.h>

#include "launcher/card/card_detect.h"
#include "launcher/card/card_frequency.h"
#include "launcher/card/card_memory.h"
#include "launcher/player/player_state.h"
#include "sound_machine.h"

namespace {

// The bases at which the search touched the card's register-select port, in order.
std::vector<uint16_t> bases_probed(const std::vector<PortAccess>& trace) {
    std::vector<uint16_t> bases;
    for (const PortAccess& a : trace) {
        // The select port is the base plus 103h: 313h for base 210h, 373h for 270h. The range goes
        // one step past the last candidate, so a probe at 270h would show up too.
        bool register_select = a.port >= 0x313 && a.port <= 0x373 && (a.port & 0xF) == 3;
        if (!a.write || a.wide || !register_select) continue;
        uint16_t base = static_cast<uint16_t>(a.port - 0x103);
        // One probe writes the port several times, so a base is recorded only when it changes.
        if (bases.empty() || bases.back() != base) bases.push_back(base);
    }
    return bases;
}

// base_after is what player.card_base_port holds once the search ends: the card's base if it was
// found, otherwise 270h, one step past the last candidate.
struct DetectCase {
    uint16_t card_at;
    bool found;
    uint16_t base_after;
    std::vector<uint16_t> probed;
};

class CardDetect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(CardDetect, SearchesUpwardsAndStopsAtTheFirstAnswer) {
    const DetectCase& c = GetParam();
    SoundMachine m(c.card_at);
    bool found = false;
    m.run([&] { found = card_detect(); });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(player.card_base_port, c.base_after);
    EXPECT_EQ(bases_probed(m.trace.accesses), c.probed);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, CardDetect,
    ::testing::Values(DetectCase{0x210, true, 0x210, {0x210}}, DetectCase{0x220, true, 0x220, {0x210, 0x220}},
                      DetectCase{0x260, true, 0x260, {0x210, 0x220, 0x230, 0x240, 0x250, 0x260}},
                      // A card above the candidates is never seen; the search ends at 270h.
                      DetectCase{0x270, false, 0x270, {0x210, 0x220, 0x230, 0x240, 0x250, 0x260}},
                      DetectCase{SoundMachine::no_card, false, 0x270, {0x210, 0x220, 0x230, 0x240, 0x250, 0x260}}),
    [](const auto& info) {
        return info.param.card_at ? "card_at_" + std::to_string(info.param.card_at) : std::string("no_card");
    });

TEST(CardProbe, LeavesCardMemoryByteZeroClearAndTheCardHeldInReset) {
    SoundMachine m(0x240);
    // A value other than zero, so that reading 00h afterwards shows that the probe cleared the
    // byte.
    m.card.poke_memory(0, 0x5A);
    player.card_base_port = 0x240;
    bool answered = false;
    m.run([&] { answered = card_probe(); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(m.card.memory_byte(0), 0x00);
    EXPECT_EQ(m.card.memory_byte(0x10000), 0x55);
    EXPECT_FALSE(m.card.running());
}

// A bus that gives back the last byte written to it, at any address, is not a card.
class EchoBus : public PortDevice {
public:
    uint8_t in8(uint16_t) override { return last_; }
    void out8(uint16_t, uint8_t value) override { last_ = value; }

private:
    uint8_t last_ = 0xFF;
};

TEST(CardProbe, ABusThatEchoesTheLastWriteDoesNotAnswer) {
    SoundMachine m(SoundMachine::no_card);
    EchoBus echo;
    m.pc.machine.ports.attach(0x340, 0x10, &echo);
    m.pc.machine.ports.attach(0x440, 0x10, &echo);
    player.card_base_port = 0x340;
    bool answered = true;
    m.run([&] { answered = card_probe(); });
    EXPECT_FALSE(answered);
}

TEST(CardProbe, HoldsResetThroughTwoDelaysBeforeTheMemoryTest) {
    SoundMachine m(0x220);
    player.card_base_port = 0x220;
    m.run([] { card_probe(); });
    const std::vector<PortAccess>& t = m.trace.accesses;
    ASSERT_GE(t.size(), 18u);
    EXPECT_EQ(t[0], (PortAccess{0x323, true, false, 0x4C}));
    // Register 4Ch, selected through 323h, gets 00h here and 01h only at index 17. The delays
    // between them appear in the trace as 14 reads of port 300h.
    EXPECT_EQ(t[1], (PortAccess{0x325, true, false, 0x00}));
    for (size_t i = 2; i < 16; ++i) EXPECT_EQ(t[i], (PortAccess{0x300, false, false, 0xFF})) << i;
    EXPECT_EQ(t[16], (PortAccess{0x323, true, false, 0x4C}));
    EXPECT_EQ(t[17], (PortAccess{0x325, true, false, 0x01}));
}

TEST(CardMemory, SetsTheAddressAnewForEveryByte) {
    SoundMachine m(0x240);
    player.card_base_port = 0x240;
    uint8_t seen = 0;
    m.run([&] {
        dram_poke(0x0ABCDE, 0x77);
        seen = dram_peek(0x0ABCDE);
    });
    EXPECT_EQ(seen, 0x77);
    EXPECT_EQ(m.card.memory_byte(0xABCDE), 0x77);
    // Register 43h takes the low 16 bits of the address, BCDEh, as one wide write to 344h.
    // Register 44h takes the top bits, 0Ah, as a byte through 345h, and the data byte then goes
    // through 347h.
    const std::vector<PortAccess> one_poke = {
        {0x343, true, false, 0x43}, {0x344, true, true, 0xBCDE}, {0x343, true, false, 0x44},
        {0x345, true, false, 0x0A}, {0x347, true, false, 0x77},
    };
    // Five accesses for the poke and five for the peek. If the peek relied on the address already
    // set, there would be fewer.
    ASSERT_EQ(m.trace.accesses.size(), 10u);
    EXPECT_EQ(std::vector<PortAccess>(m.trace.accesses.begin(), m.trace.accesses.begin() + 5), one_poke)
        << describe(m.trace.accesses);
    EXPECT_EQ(m.trace.accesses[9], (PortAccess{0x347, false, false, 0x77}));
}

TEST(FrequencyTable, HoldsTheCardStepOfEveryPeriod) {
    struct Case {
        uint16_t period;
        uint16_t value;
    };
    // Period times value stays near 118100: 108 * 1094 = 118152 and 856 * 138 = 118128. Doubling
    // the period therefore halves the value, as from 214 to 428.
    const Case cases[] = {{108, 1094}, {113, 1045}, {214, 552}, {428, 276}, {453, 261}, {856, 138}, {907, 130}};
    player = PlayerState{};
    frequency_table_build();
    for (const Case& c : cases) EXPECT_EQ(player.frequency_table[c.period], c.value) << c.period;
}

TEST(FrequencyTable, LeavesPeriodsBelow108AtZeroAndStaysInItsRange) {
    // The tests share player, so a fresh state keeps an earlier test's table out of the zero
    // check.
    player = PlayerState{};
    frequency_table_build();
    for (uint16_t p = 0; p < 108; ++p) EXPECT_EQ(player.frequency_table[p], 0) << p;
    // Entry 107 is zero, so the falling order can only be checked from 109 on, where the entry
    // before is a real one.
    for (uint16_t p = 109; p <= highest_period; ++p) {
        EXPECT_LE(player.frequency_table[p], player.frequency_table[p - 1]) << p;
        EXPECT_GE(player.frequency_table[p], 130) << p;
    }
}

}  // namespace
