// A compiled module reads back through the launcher's loader with the header,
// order list, patterns and sample data the source describes, in each layout.
#include <gtest/gtest.h>

#include "launcher_load.h"
#include "mod_file.h"
#include "module.h"
#include "song_text.h"
#include "synth.h"

using namespace modc_test;

namespace {

// Each compile error becomes a test failure with its own text. The checks do not stop the test,
// since the ASSERT forms cannot be used in a function that returns a value, so callers may still
// get empty bytes back.
std::vector<uint8_t> compile_ok(const std::string& text) {
    const modc::CompileResult r = modc::compile_song(text, "test.song");
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    EXPECT_FALSE(r.bytes.empty());
    return r.bytes;
}

// The order list names patterns 0 and 1, which this text leaves out, so each user must append both
// before compiling. Sample 1 states no length and gets its 64 bytes from the loop's end. Sample 2
// is left undefined, to show that a gap in the numbers becomes an empty row.
const char* round_trip_song =
    "title \"round trip\"\n"
    "layout M.K.\n"
    "order 0 1 0\n"
    "restart 1\n"
    "sample 1 \"tone\"\n"
    "  rate C-2\n"
    "  pitch C-2\n"
    "  loop 0 64\n"
    "  volume 50\n"
    "  finetune -2\n"
    "  tone square\n"
    "end\n"
    "sample 3 \"hit\"\n"
    "  length 100\n"
    "  noise decay=5ms\n"
    "end\n";

}  // namespace

// The launcher's loader reads the song; the file's own reader checks what the
// loader does not keep (names, the title, values in the header's units).
TEST(Compile, HeaderOrderAndPatternsReadBack) {
    std::string text = round_trip_song;
    // Between them the cells cover a full cell, a note without an effect, an effect alone, a note
    // without a sample and a sample without a note. Row numbers at the front are optional, as the
    // second row shows.
    text += pattern_text(0, 4,
                         {"C-2 01 A0F | D#3 03 ... | --- .. F06 | B-1 .. 3FF",
                          "01 | --- .. ... | C-1 .. 9FF | --- 01 EC3 | B-3 01 D12"});
    text += pattern_text(1, 4, {"00 |   C#2 03 E93  |  --- .. ...  |  --- .. ...  |  --- .. ..."});
    const std::vector<uint8_t> bytes = compile_ok(text);
    const ModFile f = parse_mod(bytes);
    const LoadedModule m = load_with_launcher(bytes);
    ASSERT_EQ(m.load_error, 0);
    EXPECT_EQ(f.signature, "M.K.");
    EXPECT_EQ(f.title, "round trip");
    EXPECT_EQ(m.song_length, 3);
    EXPECT_EQ(m.restart_position, 1);
    EXPECT_EQ(m.order_table[0], 0);
    EXPECT_EQ(m.order_table[1], 1);
    EXPECT_EQ(m.order_table[2], 0);
    // Positions after the song's three must be zero, because the loader sizes the pattern block
    // from the whole table and a stray entry would enlarge it.
    for (int i = 3; i < 128; ++i) EXPECT_EQ(m.order_table[i], 0);
    EXPECT_EQ(m.pattern_count, 2);

    // The arguments are pattern, row and channel. Periods go down as notes go up: C-1 is 856, C-2
    // half of that at 428, and B-3 is 113.
    const CellData a = m.cell(0, 0, 0);
    EXPECT_EQ(a.period, 428);
    EXPECT_EQ(a.sample, 1);
    EXPECT_EQ(a.effect, 0xA);
    EXPECT_EQ(a.param, 0x0F);
    const CellData b = m.cell(0, 0, 1);
    EXPECT_EQ(b.period, 180);  // D#3
    EXPECT_EQ(b.sample, 3);
    EXPECT_EQ(b.effect, 0);
    EXPECT_EQ(m.cell(0, 0, 2).effect, 0xF);
    EXPECT_EQ(m.cell(0, 0, 2).param, 0x06);
    EXPECT_EQ(m.cell(0, 0, 3).period, 453);  // B-1
    EXPECT_EQ(m.cell(0, 0, 3).effect, 3);
    EXPECT_EQ(m.cell(0, 0, 3).param, 0xFF);
    EXPECT_EQ(m.cell(0, 1, 1).period, 856);  // C-1
    EXPECT_EQ(m.cell(0, 1, 2).sample, 1);
    // A cell with a sample but no note has period 0 and still keeps its sample number and effect.
    EXPECT_EQ(m.cell(0, 1, 2).period, 0);
    EXPECT_EQ(m.cell(0, 1, 2).effect, 0xE);
    EXPECT_EQ(m.cell(0, 1, 2).param, 0xC3);
    EXPECT_EQ(m.cell(0, 1, 3).period, 113);  // B-3
    EXPECT_EQ(m.cell(0, 1, 3).effect, 0xD);
    EXPECT_EQ(m.cell(0, 1, 3).param, 0x12);
    EXPECT_EQ(m.cell(1, 0, 0).period, 404);  // C#2
    // An E effect keeps its sub-command in the high half of the parameter, so E93 is effect 0xE
    // with parameter 0x93.
    EXPECT_EQ(m.cell(1, 0, 0).param, 0x93);
    // Just one row of this pattern was written out. The rest, down to row 63, must be filled with
    // empty cells.
    EXPECT_EQ(m.cell(1, 63, 3).period, 0);

    const SampleInfo& s1 = m.samples[0];
    EXPECT_EQ(f.samples[0].name, "tone");
    EXPECT_EQ(s1.length, 64);
    EXPECT_EQ(s1.volume, 50);
    // Finetune is a signed 4-bit value, so -2 is stored as 16 - 2 = 14.
    EXPECT_EQ(s1.finetune, 14);
    EXPECT_EQ(s1.loop_start, 0);
    EXPECT_EQ(s1.loop_length, 64);
    EXPECT_EQ(f.samples[0].loop_length_raw, 32);  // words
    EXPECT_EQ(m.samples[1].length, 0);
    const SampleInfo& s3 = m.samples[2];
    // Sample 1 takes 64 bytes and its repeated last byte, and the undefined sample 2 takes none,
    // so this one starts at 65.
    EXPECT_EQ(s3.start, 65u);
    EXPECT_EQ(s3.length, 100);
    // The source gives this sample no volume, so it gets the full 64.
    EXPECT_EQ(s3.volume, 64);
    // A loop of 2 bytes or less means that the sample does not loop. In the file that is one word,
    // as the next check shows.
    EXPECT_LE(s3.loop_length, 2);
    EXPECT_EQ(f.samples[2].loop_length_raw, 1);  // no loop
    ASSERT_EQ(m.card_bytes[2].size(), 101u);
    EXPECT_EQ(m.card_bytes[2][99], 0);   // a sample that ends rests on a true zero,
    EXPECT_EQ(m.card_bytes[2][100], 0);  // and the card holds it past the end
    for (int s = 3; s < 31; ++s) EXPECT_EQ(m.samples[s].length, 0);
    // The size computed from the header must equal the real one, so there are no missing or
    // surplus bytes at the end.
    EXPECT_EQ(f.bytes.size(), f.expected_size);
}

TEST(Compile, SampleDataIsTheSynthesisedRecipe) {
    std::string text = round_trip_song;
    text += pattern_text(0, 4);
    text += pattern_text(1, 4);
    const LoadedModule m = load_with_launcher(compile_ok(text));
    // A square of 32-sample cycles, normalised to full scale, in card memory.
    ASSERT_EQ(m.card_bytes[0].size(), 65u);
    // The card's bytes are unsigned and are turned into signed samples here. The last one is left
    // out, since it is the loader's repeat and not part of the waveform.
    const std::vector<int8_t> d(m.card_bytes[0].begin(), m.card_bytes[0].end() - 1);
    int peak = 0;
    // The cast to int comes before abs, so a sample of -128 would count as 128 and fail the check
    // for 127.
    for (int8_t v : d) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_EQ(peak, 127);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(d[i], d[i + 32]) << i;
    // Samples 8 and 24 lie in the middle of the high and the low half of a 32-sample cycle, away
    // from the edges, so the test does not depend on how steep the edges are.
    EXPECT_GT(d[8], 64);
    EXPECT_LT(d[24], -64);
}

// The keyword is what the source says and the signature what the file holds. They are equal except
// for the 15-sample layout, which has no signature in the file.
struct LayoutCase {
    const char* keyword;
    const char* signature;
    int channels;
    int samples;
    int master_volume;
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

// The separator goes between cells but not before the first, so two channels give "cell | cell".
// The result has exactly the number of cells the layout asks for, as the compiler refuses a row
// with fewer.
std::string every_channel(int channels, const std::string& cell) {
    std::string row;
    for (int ch = 0; ch < channels; ++ch) row += ch ? " | " + cell : cell;
    return row;
}

TEST_P(Layouts, SignatureSizeAndLoopUnits) {
    const LayoutCase& c = GetParam();
    // The loop of 64 from 32 ends at 96, the sample's length. A loop must end where its sample
    // does, so these numbers can only be changed together.
    std::string text = std::string("layout ") + c.keyword + "\norder 0\n" +
                       "sample 1 \"tone\"\n  pitch C-2\n  length 96\n  loop 32 64\n  tone sine\nend\n";
    text += pattern_text(0, c.channels, {every_channel(c.channels, "C-2 01 ...")});
    const std::vector<uint8_t> bytes = compile_ok(text);
    const ModFile f = parse_mod(bytes);
    const LoadedModule m = load_with_launcher(bytes);
    ASSERT_EQ(m.load_error, 0);
    // The larger header has 16 more sample rows of 30 bytes and the 4-byte signature: 600 + 480 +
    // 4 = 1084.
    const int header = c.samples == 31 ? 1084 : 600;
    EXPECT_EQ(f.signature, c.signature);
    EXPECT_EQ(m.signature_found, c.samples == 31 ? 1 : 0);
    EXPECT_EQ(m.channel_count, c.channels);
    EXPECT_EQ(f.sample_count, c.samples);
    // A channel takes 64 rows of 4 bytes, or 256 bytes, in the one pattern. For M.K. the file is
    // 1084 + 1024 + 96 = 2204 bytes, for the 15-sample layout 600 + 1024 + 96 = 1720.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(header + 256 * c.channels + 96));
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_EQ(m.cell(0, 0, ch).period, 428);
    const SampleInfo& s = m.samples[0];
    EXPECT_EQ(s.length, 96);
    EXPECT_EQ(s.loop_start, 32);
    EXPECT_EQ(s.loop_length, 64);
    // Stored as words with 31 samples, as bytes with 15.
    const int unit = c.samples == 31 ? 2 : 1;
    // With 31 samples the file holds 16 and 32 words, with 15 it holds 32 and 64 bytes. The loader
    // gives 32 and 64 bytes for both.
    EXPECT_EQ(f.samples[0].loop_start_raw, 32 / unit);
    EXPECT_EQ(f.samples[0].loop_length_raw, 64 / unit);
}

// Everything the player takes from the file, as the loader leaves it.
TEST_P(Layouts, LoadsSongSamplesAndPatternsIntoThePlayerAndTheCard) {
    const LayoutCase& c = GetParam();
    const std::string last = std::to_string(c.samples);
    std::string text = std::string("layout ") + c.keyword + "\norder 1 0 1 2\nrestart 2\n" +
                       "sample 1 \"tone\"\n  pitch C-2\n  length 96\n  loop 32 64\n  volume 50\n"
                       "  finetune -2\n  tone sine\nend\n"
                       "sample 3 \"hit\"\n  length 100\n  volume 20\n  finetune 3\n  noise decay=5ms\nend\n"
                       "sample " +
                       last + " \"last\"\n  length 64\n  tone square\nend\n";
    text += pattern_text(0, c.channels, {every_channel(c.channels, "C-2 01 ...")});
    text += pattern_text(1, c.channels,
                         {every_channel(c.channels, "D#3 03 C20"),
                          every_channel(c.channels, "B-1 " + last + " 3FF")});
    const std::string none = empty_row(c.channels);
    text += pattern_text(2, c.channels, {none, none, every_channel(c.channels, "--- .. D00")});
    const modc::CompileResult r = modc::compile_song(text, "layout.song");
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    ASSERT_FALSE(r.bytes.empty());
    const LoadedModule m = load_with_launcher(r.bytes);

    ASSERT_EQ(m.load_error, 0);
    EXPECT_EQ(m.channel_count, c.channels);
    EXPECT_EQ(m.master_volume, c.master_volume);
    EXPECT_EQ(m.song_length, 4);
    EXPECT_EQ(m.restart_position, 2);
    std::array<uint8_t, 128> order{1, 0, 1, 2};
    EXPECT_EQ(m.order_table, order);

    // The pattern block is the file's patterns, byte for byte.
    const size_t header = c.samples == 31 ? 1084 : 600;
    ASSERT_EQ(m.pattern_count, 3);
    ASSERT_GE(r.bytes.size(), header + m.pattern_block.size());
    EXPECT_TRUE(std::equal(m.pattern_block.begin(), m.pattern_block.end(), r.bytes.begin() + header));
    for (int ch = 0; ch < c.channels; ++ch) {
        EXPECT_EQ(m.cell(1, 0, ch).period, 180) << ch;
        EXPECT_EQ(m.cell(1, 0, ch).sample, 3) << ch;
        EXPECT_EQ(m.cell(1, 1, ch).sample, c.samples) << ch;
        EXPECT_EQ(m.cell(2, 2, ch).effect, 0xD) << ch;
    }

    // Back to back in card memory, each with one byte more.
    const struct {
        int number;
        uint32_t start;
        uint16_t length, volume, finetune, loop_start, loop_length;  // loop_length 0: none, 2 or less
    } rows[] = {{1, 0, 96, 50, 14, 32, 64}, {3, 97, 100, 20, 3, 0, 0}, {c.samples, 198, 64, 64, 0, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE("sample " + std::to_string(row.number));
        const SampleInfo& s = m.samples[row.number - 1];
        EXPECT_EQ(s.start, row.start);
        EXPECT_EQ(s.length, row.length);
        EXPECT_EQ(s.volume, row.volume);
        EXPECT_EQ(s.finetune, row.finetune);
        EXPECT_EQ(s.loop_start, row.loop_start);
        if (row.loop_length) EXPECT_EQ(s.loop_length, row.loop_length);
        else EXPECT_LE(s.loop_length, 2);
        EXPECT_EQ(m.card_bytes[row.number - 1], card_image(r.module.samples[row.number - 1].data));
    }
    EXPECT_EQ(m.upload_address, 263u);
    for (int n = 1; n <= sample_count_max; ++n)
        if (n != 1 && n != 3 && n != c.samples) {
            EXPECT_EQ(m.samples[n - 1].length, 0) << "sample " << n;
        }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, Layouts,
                         testing::Values(LayoutCase{"M.K.", "M.K.", 4, 31, 64},
                                         LayoutCase{"FLT4", "FLT4", 4, 31, 64},
                                         LayoutCase{"6CHN", "6CHN", 6, 31, 48},
                                         LayoutCase{"8CHN", "8CHN", 8, 31, 32},
                                         LayoutCase{"OCTA", "OCTA", 8, 31, 32}, LayoutCase{"15", "", 4, 15, 64}),
                         [](const testing::TestParamInfo<LayoutCase>& i) {
                             // Test names may hold no dots, and each must differ from the rest.
                             // "M.K." loses its dots and "15" gets a word in front; the other
                             // keywords serve as they are.
                             std::string n = i.param.keyword;
                             return n == "M.K." ? std::string("MK") : n == "15" ? std::string("Samples15") : n;
                         });

TEST(Compile, FifteenSampleLayoutHoldsFifteenSamples) {
    std::string text = "layout 15\norder 0\nsample 15 \"last\"\n  length 64\n  tone sine\nend\n";
    // The 15 in the cell is decimal, and it is the highest number this layout accepts. One more is
    // refused, and the result then has no bytes.
    text += pattern_text(0, 4, {"C-2 15 ... | --- .. ... | --- .. ... | --- .. ..."});
    const LoadedModule m = load_with_launcher(compile_ok(text));
    EXPECT_EQ(m.samples[14].length, 64);
    EXPECT_EQ(m.cell(0, 0, 0).sample, 15);
    EXPECT_EQ(modc::compile_song("layout 15\nsample 16 \"x\"\n  length 64\n  tone sine\nend\n", "x").bytes.size(),
              0u);
}

TEST(Compile, ReaderAgreesWithWriter) {
    std::string text = round_trip_song;
    text += pattern_text(0, 4, {"C-2 01 A0F | D#3 03 ... | --- .. F06 | B-1 .. 3FF"});
    text += pattern_text(1, 4);
    const modc::CompileResult r = modc::compile_song(text, "t.song");
    ASSERT_TRUE(r.errors.empty());
    // Reading the bytes and writing them again must give the same file. Anything the reader
    // dropped or the writer arranged differently would show as a difference.
    const auto back = modc::read_module(r.bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(modc::write_module(*back), r.bytes);
}

TEST(TestModules, BuiltIntoTheModulesFolder) {
    // The table lists the files the build puts into TEST_MODULE_DIR, so they must exist before the
    // test runs. The last one has no signature and is recognised by that.
    const struct {
        const char* file;
        const char* signature;
        int channels;
    } expected[] = {{"EFFECTS.MOD", "M.K.", 4}, {"6CHN.MOD", "6CHN", 6}, {"8CHN.MOD", "8CHN", 8},
                    {"OCTA.MOD", "OCTA", 8},    {"FLT4.MOD", "FLT4", 4}, {"15SMP.MOD", "", 4}};
    for (const auto& e : expected) {
        const auto bytes = read_bytes(std::string(TEST_MODULE_DIR) + "/" + e.file);
        ASSERT_FALSE(bytes.empty()) << e.file;
        const ModFile f = parse_mod(bytes);
        EXPECT_EQ(f.signature, e.signature) << e.file;
        EXPECT_EQ(f.bytes.size(), f.expected_size) << e.file;
        const LoadedModule m = load_with_launcher(bytes);
        EXPECT_EQ(m.load_error, 0) << e.file;
        EXPECT_EQ(m.channel_count, e.channels) << e.file;
        // The count comes from the file's layout, 31 or 15. Empty samples are compared as well.
        for (int s = 0; s < f.sample_count; ++s) {
            EXPECT_EQ(m.card_bytes[s], card_image(f.samples[s].data)) << e.file << " sample " << s + 1;
        }
    }
}
