// The player's constant tables against their defining figures and properties.
#include <gtest/gtest.h>

#include <cmath>

#include "launcher/player/player_state.h"

namespace {

TEST(PeriodIndexTable, MapsPeriodsToTheLowerNote) {
    struct Case {
        uint16_t period;
        uint8_t note;
    };
    // 808 and 762 are the periods of notes 1 and 2 themselves; one step above either still belongs
    // to the note before. Below 114 everything shown stays on note 35, down to period 0.
    const Case cases[] = {{856, 0},  {809, 0},  {808, 1},  {763, 1}, {762, 2}, {721, 2},
                          {120, 34}, {114, 34}, {113, 35}, {1, 35},  {0, 35}};
    for (const Case& c : cases) EXPECT_EQ(player.period_index_table[c.period], c.note) << c.period;
}

TEST(PeriodIndexTable, EveryFinetuneZeroPeriodFindsItsOwnNote) {
    for (uint8_t n = 0; n < note_count; ++n)
        EXPECT_EQ(player.period_index_table[player.finetune_period_table[0][n]], n);
}

TEST(FinetunePeriodTable, RowsFallStrictlyAndBracketTheirFinetune) {
    for (int f = 0; f < 16; ++f)
        for (int n = 1; n < note_count; ++n)
            EXPECT_LT(player.finetune_period_table[f][n], player.finetune_period_table[f][n - 1])
                << "row " << f << " note " << n;
    // Positive finetunes sit above row 0 in pitch, negative ones below.
    for (int f = 1; f < 8; ++f) EXPECT_LE(player.finetune_period_table[f][0], 856);
    for (int f = 8; f < 16; ++f) EXPECT_GT(player.finetune_period_table[f][0], 856);
    // The longest period of the table sets highest_period, the last index the fixture fills in the
    // frequency table. The shortest, 108, is the first period with a nonzero test frequency.
    EXPECT_EQ(player.finetune_period_table[8][0], highest_period);
    EXPECT_EQ(player.finetune_period_table[7][35], 108);
}

TEST(FinetunePeriodTable, KeepsItsTwoOddEntries) {
    // Shifting the neighbouring row by one note would give 508 and 328 here, so a table rebuilt
    // that way fails this test.
    EXPECT_EQ(player.finetune_period_table[8][10], 504);
    EXPECT_EQ(player.finetune_period_table[13][17], 338);
    // Row 8 is row 0 one note lower, row 13 is row 5 one note lower: except there.
    EXPECT_EQ(player.finetune_period_table[0][9], 508);
    EXPECT_EQ(player.finetune_period_table[5][16], 328);
}

// Index 0 is 0, index 8 rounds 180.3 to 180 and index 16 is the peak of 255; the zero that would
// close the half wave at 32 is not stored.
TEST(VibratoTable, IsHalfASineWaveOfAmplitude255) {
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(player.vibrato_table[i], std::lround(255 * std::sin(M_PI * i / 32))) << i;
}

TEST(VolumeTable, RisesStrictlyFromTheSilenceFloor) {
    EXPECT_EQ(player.volume_table[0], 0x4E20);
    EXPECT_EQ(player.volume_table[63], 0xDF80);
    for (int i = 1; i < 64; ++i) EXPECT_GT(player.volume_table[i], player.volume_table[i - 1]) << i;
    // The low four bits of each entry stay clear, in addition to the strict rise.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(player.volume_table[i] & 0xF, 0) << i;
}

TEST(PanTable, PlacesChannelsLeftAndRightByChannelCount) {
    const uint8_t four[] = {6, 9, 9, 6};
    const uint8_t six[] = {6, 6, 9, 9, 9, 6};
    const uint8_t eight[] = {6, 6, 9, 9, 9, 9, 6, 6};
    // Rows 0, 1 and 2 serve four, six and eight channels; columns past the channel count must be
    // 0.
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(player.pan_table[0][c], c < 4 ? four[c] : 0);
        EXPECT_EQ(player.pan_table[1][c], c < 6 ? six[c] : 0);
        EXPECT_EQ(player.pan_table[2][c], c < 8 ? eight[c] : 0);
    }
}

TEST(SignatureTable, GivesChannelsAndScaleInTestOrder) {
    struct Case {
        const char* text;
        uint16_t channels;
        uint16_t master_volume;
    };
    const Case cases[] = {{"M.K.", 4, 64}, {"FLT4", 4, 64}, {"6CHN", 6, 48}, {"8CHN", 8, 32}, {"OCTA", 8, 32}};
    // Position matters as well as content, so reordering the entries fails. Exactly four
    // characters are taken from each text, with no need for a terminator.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(player.signature_table[i].text, 4), cases[i].text);
        EXPECT_EQ(player.signature_table[i].channel_count, cases[i].channels);
        EXPECT_EQ(player.signature_table[i].master_volume, cases[i].master_volume);
    }
}

TEST(PlayerState, StartsWithFourChannelsAtFullScaleAndDefaultsStartPositionZero) {
    PlayerState fresh;
    EXPECT_EQ(fresh.channel_count, 4);
    EXPECT_EQ(fresh.master_volume, 64);
    EXPECT_EQ(fresh.pattern_segment, 0);
    EXPECT_EQ(fresh.frequency_table[500], 0);

    // This acts on the global player, not on the fresh copy checked above. Row 64 makes the next
    // row tick begin a pattern.
    player_defaults();
    EXPECT_EQ(player.row, 64);
    EXPECT_EQ(player.order_position, 0);
    EXPECT_EQ(player.speed, 6);
    EXPECT_EQ(player.tick_counter, 1);
}

}  // namespace
