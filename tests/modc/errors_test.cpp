// Errors in a song source name the file and the line, and leave no module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "mod_file.h"
#include "module.h"
#include "song_text.h"
#include "tests/support/temp_folder/temp_folder.h"

using namespace modc_test;

namespace {

// A valid song whose first pattern row is `row` and whose extra text
// (samples, statements) is `extra`.
std::string song_with(const std::string& row, const std::string& extra = "", int rows = 64) {
    // The extra text goes between sample 1 and pattern 0, where both samples and statements are
    // accepted. Pattern 0 is the one position of the song. A row count other than 64 makes the
    // pattern itself the error.
    return std::string("layout M.K.\norder 0\n") + tone_sample + extra + pattern_text(0, 4, {row}, rows);
}

// The line is found by its text and not stored as a number, so a change to the shared song text
// does not break the cases. The marker's first occurrence must be on the faulty line; where the
// same text comes earlier, last_match has to be set.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string marker;  // the text on the line the error names
    std::string message;
    bool last_match = false;  // the marker's last occurrence, not its first
};

// Without this, a failing test would print the struct as raw bytes. The test library finds the
// function through the type's namespace, so it must stay beside ErrorCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The limits follow from the base song. With one position, B03 and restart 4 point past the end;
// D64 is beyond row 63, and D1A is not decimal. The loop case runs to 50 + 100 = 150 in a sample
// of 100. Pattern length errors are reported at the pattern's closing line, and since samples
// close with the same word, those two cases look for the last match.
std::vector<ErrorCase> cases() {
    // The cases that are not about a cell use this correct row, so that the fault lies in the text
    // around it.
    const std::string ok_row = "C-2 01 ... | --- .. ... | --- .. ... | --- .. ...";
    return {
        {"BadNote", song_with("H-2 01 ... | --- .. ... | --- .. ... | --- .. ..."), "H-2", "bad note 'H-2'"},
        {"SharpOfE", song_with("E#2 01 ... | --- .. ... | --- .. ... | --- .. ..."), "E#2", "bad note 'E#2'"},
        {"NoteOutOfRange", song_with("C-4 01 ... | --- .. ... | --- .. ... | --- .. ..."), "C-4",
         "outside the three octaves"},
        {"UnknownEffect", song_with("C-2 01 G01 | --- .. ... | --- .. ... | --- .. ..."), "G01",
         "unknown effect 'G01'"},
        {"UnplayedEffect", song_with("C-2 01 701 | --- .. ... | --- .. ... | --- .. ..."), "701", "tremolo"},
        {"UnplayedExtended", song_with("C-2 01 E62 | --- .. ... | --- .. ... | --- .. ..."), "E62", "pattern loop"},
        {"BreakRowNotDecimal", song_with("C-2 01 D1A | --- .. ... | --- .. ... | --- .. ..."), "D1A",
         "names no row"},
        {"BreakRowTooLarge", song_with("C-2 01 D64 | --- .. ... | --- .. ... | --- .. ..."), "D64", "names no row"},
        {"JumpPastTheEnd", song_with("C-2 01 B03 | --- .. ... | --- .. ... | --- .. ..."), "B03",
         "position jump to 3"},
        {"UndefinedSample", song_with("C-2 05 ... | --- .. ... | --- .. ... | --- .. ..."), "C-2 05",
         "sample 5 is not defined"},
        {"BadSampleNumber", song_with("C-2 1F ... | --- .. ... | --- .. ... | --- .. ..."), "1F",
         "bad sample number '1F'"},
        {"TooFewCells", song_with("C-2 01 ... | --- .. ... | --- .. ..."), "C-2 01", "a row has 4 cells"},
        {"ShortPattern", song_with(ok_row, "", 63), "end\n", "pattern 0 has 63 rows", true},
        {"LongPattern", song_with(ok_row, "", 65), "end\n", "pattern 0 has 65 rows", true},
        {"RowNumberOutOfStep", song_with("05 | " + ok_row), "05 |", "row number 05 where row 0 comes"},
        {"UnknownStatement", song_with(ok_row, "tempo 125\n"), "tempo", "unknown statement 'tempo'"},
        {"UnknownLayout", "layout 4CHN\n" + song_with(ok_row), "4CHN", "unknown layout '4CHN'"},
        {"SampleTooLong", song_with(ok_row, "sample 2 \"big\"\n  length 70000\n  tone sine\nend\n"), "70000",
         "at most 65534"},
        {"LoopPastTheEnd", song_with(ok_row, "sample 2 \"x\"\n  length 100\n  loop 50 100\n  tone sine\nend\n"),
         "loop 50", "the loop must end where the sample ends"},
        {"UnknownLayerOption", song_with(ok_row, "sample 2 \"x\"\n  length 100\n  tone sine wobble=3\nend\n"),
         "wobble", "unknown option 'wobble'"},
        {"UnknownWaveform", song_with(ok_row, "sample 2 \"x\"\n  length 100\n  tone organ\nend\n"), "organ",
         "unknown waveform 'organ'"},
        {"SampleWithoutEnd",
         "layout M.K.\norder 0\nsample 2 \"open\"\n  length 100\n  tone sine\n" + pattern_text(0, 4), "sample 2",
         "sample 2 has no `end`"},
        {"RestartPastTheEnd", song_with(ok_row, "restart 4\n"), "restart 4", "restart position 4"},
        {"OrderNamesMissingPattern", "layout M.K.\norder 0 1\n" + std::string(tone_sample) + pattern_text(0, 4),
         "order 0 1", "pattern 1 is in the order list but not defined"},
        {"SampleSlotBeyondLayout",
         "layout 15\norder 0\nsample 20 \"x\"\n  length 100\n  tone sine\nend\n" + pattern_text(0, 4), "sample 20",
         "does not exist in a layout of 15 samples"},
    };
}

class SourceErrors : public testing::TestWithParam<ErrorCase> {};

}  // namespace

TEST_P(SourceErrors, NameTheLineAndGiveNoModule) {
    const ErrorCase& c = GetParam();
    const modc::CompileResult r = modc::compile_song(c.text, "bad.song");
    EXPECT_TRUE(r.bytes.empty());
    ASSERT_FALSE(r.errors.empty());
    // The file name is the one passed to compile_song, so the prefix reads "bad.song:" followed by
    // the line.
    const std::string expected_prefix = "bad.song:" + std::to_string(line_of(c.text, c.marker, c.last_match)) +
                                        ": error: ";
    // One matching error is enough, since a fault may lead to others. Line and message must belong
    // to the same error: rfind from position 0 matches at the very start of the text, and the
    // message may hold the expected words anywhere.
    bool found = false;
    for (const auto& e : r.errors)
        found |= e.text().rfind(expected_prefix, 0) == 0 && e.message.find(c.message) != std::string::npos;
    std::string all;
    for (const auto& e : r.errors) all += e.text() + "\n";
    EXPECT_TRUE(found) << "expected " << expected_prefix << "..." << c.message << "\ngot:\n" << all;
}

// The case name becomes the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SourceErrors, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// The base song has to compile by itself, otherwise the cases above could fail for a reason they
// all share. The parameterised tests run under "Cases/SourceErrors", so the plain name is free for
// this one.
TEST(SourceErrors, ValidBaseSongCompiles) {
    const auto r = modc::compile_song(song_with("C-2 01 ... | --- .. ... | --- .. ... | --- .. ..."), "ok.song");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(r.bytes.empty());
}

// Every effect the player plays is accepted, and none other: 7xy, 8xy, E0y,
// E3y to E8y, EEy and EFy are errors (tools/modc/README.md).
TEST(SourceErrors, OnlyTheEffectsThePlayerPlaysAreAccepted) {
    const std::set<std::string> refused = {"700", "800", "E00", "E30", "E40", "E50",
                                           "E60", "E70", "E80", "EE0", "EF0"};
    const std::string digits = "0123456789ABCDEF";
    std::vector<std::string> effects;
    for (char command : digits)
        if (command != 'E') effects.push_back(std::string(1, command) + "00");
    for (char x : digits) effects.push_back(std::string("E") + x + "0");
    for (const std::string& effect : effects) {
        const auto r = modc::compile_song(song_with("C-2 01 " + effect + " | --- .. ... | --- .. ... | --- .. ..."),
                                          "effect.song");
        if (!refused.count(effect)) {
            EXPECT_TRUE(r.errors.empty()) << effect << ": " << (r.errors.empty() ? "" : r.errors[0].text());
            continue;
        }
        ASSERT_EQ(r.errors.size(), 1u) << effect;
        EXPECT_NE(r.errors[0].message.find("effect " + effect + ": "), std::string::npos) << r.errors[0].message;
        EXPECT_NE(r.errors[0].message.find("is not played by the player"), std::string::npos)
            << r.errors[0].message;
    }
}

TEST(SourceErrors, SamplesPastTheCardsMemoryAreRefusedUnlessTheCardIsLarger) {
    // Five samples of 65534 bytes, each a byte more on the card: past 256 KB, within 1 MB.
    std::string samples;
    // Number 1 is taken by the base song's tone. The five others need 5 * 65535 = 327675 bytes,
    // more than 262144 and less than 1048576, and each has the greatest length a sample may have.
    // Thus the total is at fault and not a single sample.
    for (int n = 2; n <= 6; ++n)
        samples += "sample " + std::to_string(n) + " \"big\"\n  length 65534\n  tone sine\nend\n";
    const std::string text = song_with("C-2 01 ... | --- .. ... | --- .. ... | --- .. ...", samples);
    const modc::CompileResult small_card = modc::compile_song(text, "big.song");
    EXPECT_TRUE(small_card.bytes.empty());
    // The total is reported once, not once for each sample, and the message names the capacity
    // used when the caller gives none.
    ASSERT_EQ(small_card.errors.size(), 1u);
    EXPECT_NE(small_card.errors[0].message.find("the card holds 262144"), std::string::npos)
        << small_card.errors[0].message;
    // The third argument is the card's memory in bytes. The same text then compiles, so the
    // refusal depended on the capacity alone.
    const modc::CompileResult large_card = modc::compile_song(text, "big.song", 1024 * 1024);
    EXPECT_TRUE(large_card.errors.empty());
    EXPECT_FALSE(large_card.bytes.empty());
}

// modc compile of the song `text` in a folder of its own, into a module
// that holds "stale" before: its status, the paths and what it said.
struct CompileRun {
    TempFolder folder{"modc"};
    std::filesystem::path song, module;
    int status = -1;
    std::string errors;

    CompileRun(const std::string& name, const std::string& module_name, const std::string& text)
        : song(folder.path() / name), module(folder.path() / module_name) {
        const std::filesystem::path log = folder.path() / "stderr.txt";
        std::ofstream(song) << text;
        std::ofstream(module) << "stale";
        const std::string cmd = std::string("\"") + MODC_EXE + "\" compile \"" + song.string() + "\" -o \"" +
                                module.string() + "\" 2> \"" + log.string() + "\"";
        status = std::system(cmd.c_str());
        errors = read_text(log.string());
    }
};

TEST(CommandLine, ErrorLeavesNoModuleAndRemovesAStaleOne) {
    const std::string text = song_with("C-2 01 ... | --- .. ... | X-9 .. ... | --- .. ...");
    const CompileRun run("bad.song", "BAD.MOD", text);
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(std::filesystem::exists(run.module));
    EXPECT_NE(run.errors.find(run.song.string() + ":" + std::to_string(line_of(text, "X-9")) +
                              ": error: bad note 'X-9'"),
              std::string::npos)
        << run.errors;
}

TEST(CommandLine, CompilesAValidSong) {
    const CompileRun run("ok.song", "OK.MOD", song_with("C-2 01 ... | --- .. ... | --- .. ... | --- .. ..."));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(parse_mod(read_bytes(run.module.string())).signature, "M.K.");
}
