// The intro's song: the committed module is what its source compiles to, it
// stays within what the player and the card take, and it is a minute of
// music that loops through its restart position.
#include <gtest/gtest.h>

#include <set>

#include "launcher/player/player_tables.h"
#include "launcher_load.h"
#include "mod_file.h"
#include "module.h"
#include "preview.h"

using namespace modc_test;

namespace {

// Checks the song from three sides: the bytes on disk, those bytes as the launcher's loader leaves
// them, and a rendered performance. The first test compares the file with a compile of its source,
// the next two read the file, and the last renders the compiled module held in memory. Its result
// therefore speaks for the file on disk when the first test passes too.
const std::string song_path = std::string(MUSIC_DIR) + "/not_a_.song";
const std::string module_path = std::string(MUSIC_DIR) + "/NOT_A_.MOD";

// The static local compiles on the first call and keeps the result for the rest of the run. Errors
// stay in the result, so each caller has to look at them.
const modc::CompileResult& fresh() {
    static const modc::CompileResult r = modc::compile_song(read_text(song_path), song_path);
    return r;
}

}  // namespace

TEST(IntroSong, CommittedModuleEqualsAFreshCompile) {
    const auto& r = fresh();
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    const std::vector<uint8_t> committed = read_bytes(module_path);
    ASSERT_FALSE(committed.empty()) << module_path;
    // Equal sizes come first because mismatch walks the second range for as long as the first one
    // lasts.
    ASSERT_EQ(committed.size(), r.bytes.size());
    const auto diff = std::mismatch(committed.begin(), committed.end(), r.bytes.begin());
    EXPECT_TRUE(diff.first == committed.end())
        << "first difference at byte " << (diff.first - committed.begin())
        << "; rebuild it with the song_rebuild target after changing the source";
}

TEST(IntroSong, StaysWithinWhatThePlayerAndTheCardTake) {
    const std::vector<uint8_t> bytes = read_bytes(module_path);
    const ModFile f = parse_mod(bytes);
    EXPECT_EQ(f.signature, "M.K.");
    EXPECT_EQ(f.bytes.size(), f.expected_size);
    const LoadedModule m = load_with_launcher(bytes);
    ASSERT_EQ(m.load_error, 0);
    EXPECT_EQ(m.channel_count, 4);
    EXPECT_GE(m.song_length, 1);
    EXPECT_LE(m.song_length, 127);
    EXPECT_LT(m.restart_position, m.song_length);
    for (int o : m.order_table) EXPECT_LE(o, 254);
    std::set<int> table_periods(std::begin(finetune_row_0), std::end(finetune_row_0));
    std::set<int> used_samples;
    for (int p = 0; p < m.pattern_count; ++p)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < m.channel_count; ++c) {
                const CellData cell = m.cell(p, r, c);
                if (cell.period) {
                    EXPECT_TRUE(table_periods.count(cell.period)) << "period " << cell.period;
                }
                if (cell.sample) used_samples.insert(cell.sample);
            }
    size_t total = 0;
    for (int s = 0; s < f.sample_count; ++s) {
        const SampleInfo& info = m.samples[s];
        EXPECT_LE(info.length, 65534);
        EXPECT_EQ(info.finetune, 0) << f.samples[s].name;
        total += info.length;
        // The card holds what the file holds, and the last byte once more.
        EXPECT_EQ(m.card_bytes[s], card_image(f.samples[s].data)) << f.samples[s].name;
    }
    for (int s : used_samples) EXPECT_GT(m.samples[s - 1].length, 4) << "sample " << s;
    EXPECT_LT(total, 160u * 1024);
}

TEST(IntroSong, UsesThePlayersEffects) {
    const ModFile m = parse_mod(read_bytes(module_path));
    std::set<int> used;  // effect, or 0xE0 + sub-command for effect E
    for (int p = 0; p < m.pattern_count; ++p)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < m.channels; ++c) {
                const CellData cell = m.cell(p, r, c);
                // Effect E has its sub-command in the high half of the parameter: 93h counts as
                // E9h. Effect 0 counts with a nonzero parameter, since 0 with 0 is an empty field.
                if (cell.effect == 0xE) used.insert(0xE0 + (cell.param >> 4));
                else if (cell.effect || cell.param) used.insert(cell.effect);
            }
    for (int e : {0x0, 0x1, 0x2, 0x3, 0x4, 0x9, 0xA, 0xB, 0xC, 0xD, 0xF, 0xE1, 0xE2, 0xE9, 0xEA, 0xEB, 0xEC, 0xED})
        EXPECT_TRUE(used.count(e)) << std::hex << "effect " << e << " is not used";
}

TEST(IntroSong, PlaysOverAMinuteThenGoesOnAtTheRestartPosition) {
    const auto& r = fresh();
    ASSERT_TRUE(r.errors.empty());
    modc::PreviewOptions options;
    options.tail_seconds = 0;
    const modc::PreviewResult audio = modc::render_preview(r.module, options);
    EXPECT_TRUE(audio.looped);
    EXPECT_GE(audio.restart_seconds, 60.0);
    EXPECT_GT(r.module.restart, 0);
    EXPECT_GT(audio.peak, 0.1);
    EXPECT_LT(audio.peak, 1.0);
    EXPECT_EQ(audio.clipped, 0);
}
