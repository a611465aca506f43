// A compiled module reads back with the header, order list, patterns and
// sample data the source describes, in each layout.
#include <gtest/gtest.h>

#include "mod_file.h"
#include "module.h"
#include "song_text.h"
#include "synth.h"

using namespace music_test;

namespace {

// Errors become test failures with the compiler's own text, and reading goes on, since the ASSERT
// macros cannot be used in a function that returns a value. One failed compile can therefore also
// fail the caller's checks.
ModFile compile_ok(const std::string& text) {
    const modc::CompileResult r = modc::compile_song(text, "test.song");
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    EXPECT_FALSE(r.bytes.empty());
    return parse_mod(r.bytes);
}

// The text stops before the patterns, so a test must append patterns 0 and 1, which the order list
// names. Slot 2 is left out between samples 1 and 3, and sample 3 sets no volume or loop, which
// gives the header checks a gap and some defaults.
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

TEST(Compile, HeaderOrderAndPatternsReadBack) {
    std::string text = round_trip_song;
    // The second row starts with its row number, and pattern 1 below adds wider spacing as well;
    // both forms must parse like the plain first row.
    text += pattern_text(0, 4, {"C-2 01 A0F | D#3 03 ... | --- .. F06 | B-1 .. 3FF",
                                "01 | --- .. ... | C-1 .. 9FF | --- 01 EC3 | B-3 01 D12"});
    text += pattern_text(1, 4, {"00 |   C#2 03 E93  |  --- .. ...  |  --- .. ...  |  --- .. ..."});
    const ModFile m = compile_ok(text);
    EXPECT_EQ(m.signature, "M.K.");
    EXPECT_EQ(m.title, "round trip");
    EXPECT_EQ(m.song_length, 3);
    EXPECT_EQ(m.restart, 1);
    EXPECT_EQ(m.order[0], 0);
    EXPECT_EQ(m.order[1], 1);
    EXPECT_EQ(m.order[2], 0);
    for (int i = 3; i < 128; ++i) EXPECT_EQ(m.order[i], 0);
    // Pattern 0 is played twice but stored once.
    EXPECT_EQ(m.pattern_count, 2);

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
    EXPECT_EQ(m.cell(0, 1, 2).period, 0);
    EXPECT_EQ(m.cell(0, 1, 2).effect, 0xE);
    // The command after E stays in the high digit of the parameter: EC3 is effect E with parameter
    // C3.
    EXPECT_EQ(m.cell(0, 1, 2).param, 0xC3);
    EXPECT_EQ(m.cell(0, 1, 3).period, 113);  // B-3
    EXPECT_EQ(m.cell(0, 1, 3).effect, 0xD);
    EXPECT_EQ(m.cell(0, 1, 3).param, 0x12);
    EXPECT_EQ(m.cell(1, 0, 0).period, 404);  // C#2
    EXPECT_EQ(m.cell(1, 0, 0).param, 0x93);
    EXPECT_EQ(m.cell(1, 63, 3).period, 0);

    const SampleHeader& s1 = m.samples[0];
    EXPECT_EQ(s1.name, "tone");
    EXPECT_EQ(s1.length_bytes, 64);
    EXPECT_EQ(s1.volume, 50);
    // Finetune is stored as four bits in two's complement: -2 becomes 16 - 2 = 14.
    EXPECT_EQ(s1.finetune, 14);
    EXPECT_EQ(s1.loop_start_raw, 0);
    EXPECT_EQ(s1.loop_length_raw, 32);  // words
    EXPECT_EQ(m.samples[1].length_bytes, 0);
    const SampleHeader& s3 = m.samples[2];
    EXPECT_EQ(s3.length_bytes, 100);
    EXPECT_EQ(s3.volume, 64);
    EXPECT_EQ(s3.loop_length_raw, 1);  // no loop
    ASSERT_EQ(s3.data.size(), 100u);
    EXPECT_EQ(s3.data.back(), 0);  // a sample that ends rests on a true zero
    // Index 3 is sample 4, the first slot after the ones the song defines.
    for (int s = 3; s < 31; ++s) EXPECT_EQ(m.samples[s].length_bytes, 0);
    EXPECT_EQ(m.bytes.size(), m.expected_size);
}

TEST(Compile, SampleDataIsTheSynthesisedRecipe) {
    std::string text = round_trip_song;
    text += pattern_text(0, 4);
    text += pattern_text(1, 4);
    const ModFile m = compile_ok(text);
    // A square of 32-sample cycles, normalised to full scale.
    const std::vector<int8_t>& d = m.samples[0].data;
    ASSERT_EQ(d.size(), 64u);
    int peak = 0;
    for (int8_t v : d) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_EQ(peak, 127);
    // The 64 bytes hold two cycles, so the second half must equal the first exactly. Bytes 8 and
    // 24 lie in the middle of the high and low halves of a cycle, away from the edges.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(d[i], d[i + 32]) << i;
    EXPECT_GT(d[8], 64);
    EXPECT_LT(d[24], -64);
}

// `keyword` goes into the layout line and `signature` is what the file must hold, empty for 15
// samples. `samples` also selects the header size and the unit of the loop fields.
struct LayoutCase {
    const char* keyword;
    const char* signature;
    int channels;
    int samples;
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, SignatureSizeAndLoopUnits) {
    const LayoutCase& c = GetParam();
    std::string text = std::string("layout ") + c.keyword + "\norder 0\n" +
                       "sample 1 \"tone\"\n  pitch C-2\n  length 96\n  loop 32 64\n  tone sine\nend\n";
    std::string row;
    for (int ch = 0; ch < c.channels; ++ch) row += ch ? " | C-2 01 ..." : "C-2 01 ...";
    text += pattern_text(0, c.channels, {row});
    const ModFile m = compile_ok(text);
    // With 31 samples: 20 title + 31 * 30 sample headers + 130 for length, restart and order + 4
    // signature = 1084. With 15 samples and no signature: 20 + 450 + 130 = 600.
    const int header = c.samples == 31 ? 1084 : 600;
    EXPECT_EQ(m.signature, c.signature);
    EXPECT_EQ(m.channels, c.channels);
    EXPECT_EQ(m.sample_count, c.samples);
    // A cell takes 4 bytes, so 64 rows make 256 bytes per channel. Four channels with 31 samples
    // give 1084 + 1024 + 96 = 2204 bytes.
    EXPECT_EQ(m.bytes.size(), static_cast<size_t>(header + 256 * c.channels + 96));
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_EQ(m.cell(0, 0, ch).period, 428);
    const SampleHeader& s = m.samples[0];
    EXPECT_EQ(s.length_bytes, 96);
    if (c.samples == 31) {
        // Loop fields count words here, so 32 and 64 bytes become 16 and 32; the 15-sample layout
        // stores the byte values.
        EXPECT_EQ(s.loop_start_raw, 16);
        EXPECT_EQ(s.loop_length_raw, 32);
    } else {
        EXPECT_EQ(s.loop_start_raw, 32);
        EXPECT_EQ(s.loop_length_raw, 64);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, Layouts,
                         testing::Values(LayoutCase{"M.K.", "M.K.", 4, 31}, LayoutCase{"FLT4", "FLT4", 4, 31},
                                         LayoutCase{"6CHN", "6CHN", 6, 31}, LayoutCase{"8CHN", "8CHN", 8, 31},
                                         LayoutCase{"OCTA", "OCTA", 8, 31}, LayoutCase{"15", "", 4, 15}),
                         [](const testing::TestParamInfo<LayoutCase>& i) {
                             // Test names may not contain dots, so M.K. loses them, and the bare
                             // number 15 gets a word in front.
                             std::string n = i.param.keyword;
                             return n == "M.K." ? std::string("MK") : n == "15" ? std::string("Samples15") : n;
                         });

TEST(Compile, FifteenSampleLayoutHoldsFifteenSamples) {
    std::string text = "layout 15\norder 0\nsample 15 \"last\"\n  length 64\n  tone sine\nend\n";
    text += pattern_text(0, 4, {"C-2 15 ... | --- .. ... | --- .. ... | --- .. ..."});
    const ModFile m = compile_ok(text);
    // Slot 15 sits at index 14, while the cell keeps the number counted from 1.
    EXPECT_EQ(m.samples[14].length_bytes, 64);
    EXPECT_EQ(m.cell(0, 0, 0).sample, 15);
    EXPECT_EQ(modc::compile_song("layout 15\nsample 16 \"x\"\n  length 64\n  tone sine\nend\n", "x").bytes.size(), 0u);
}

TEST(Compile, ReaderAgreesWithWriter) {
    std::string text = round_trip_song;
    text += pattern_text(0, 4, {"C-2 01 A0F | D#3 03 ... | --- .. F06 | B-1 .. 3FF"});
    text += pattern_text(1, 4);
    const modc::CompileResult r = modc::compile_song(text, "t.song");
    ASSERT_TRUE(r.errors.empty());
    const auto back = modc::read_module(r.bytes);
    ASSERT_TRUE(back.has_value());
    // Comparing the whole file shows up a stored field that the reader drops or changes, as it
    // would be written back differently.
    EXPECT_EQ(modc::write_module(*back), r.bytes);
}

TEST(TestModules, BuiltIntoTheModulesFolder) {
    const struct {
        const char* file;
        const char* signature;
        int channels;
    } expected[] = {{"EFFECTS.MOD", "M.K.", 4}, {"6CHN.MOD", "6CHN", 6}, {"8CHN.MOD", "8CHN", 8},
                    {"OCTA.MOD", "OCTA", 8},    {"FLT4.MOD", "FLT4", 4}, {"15SMP.MOD", "", 4}};
    for (const auto& e : expected) {
        const auto bytes = read_bytes(std::string(TEST_MODULE_DIR) + "/" + e.file);
        // An empty result ends the test before parse_mod gets it.
        ASSERT_FALSE(bytes.empty()) << e.file;
        const ModFile m = parse_mod(bytes);
        EXPECT_EQ(m.signature, e.signature) << e.file;
        EXPECT_EQ(m.channels, e.channels) << e.file;
        EXPECT_EQ(m.bytes.size(), m.expected_size) << e.file;
    }
}
