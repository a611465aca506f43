// The synthesiser's arithmetic and the properties of the samples it makes.
#include <gtest/gtest.h>

#include <cmath>

#include "det_math.h"
#include "module.h"
#include "song_parser.h"
#include "synth.h"

namespace {

// Puts `body`, whose last line must end in a newline, inside a one-sample song with a blank
// four-channel pattern, and returns a copy of the parsed sample. Parse errors are reported as
// failures but do not stop the test; at(0) throws if no sample came back.
modc::SampleRecipe recipe(const std::string& body) {
    const std::string text = "order 0\nsample 1 \"s\"\n" + body + "end\npattern 0\n" + [] {
        std::string rows;
        for (int i = 0; i < 64; ++i) rows += "--- .. ... | --- .. ... | --- .. ... | --- .. ...\n";
        return rows;
    }() + "end\n";
    const modc::ParseResult r = modc::parse_song(text, "s.song");
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    return r.song.samples.at(0);
}

// Widening to int keeps -128 as 128, so a peak of 127 also shows that -128 does not occur. Empty
// data gives 0.
int peak(const std::vector<int8_t>& d) {
    int p = 0;
    for (int8_t v : d) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

}  // namespace

TEST(DetMath, AgreesWithTheLibraryFunctions) {
    for (double x = -30.0; x <= 30.0; x += 0.37) {
        // The bound is relative because the values run from about 1e-13 to 1e13; one absolute
        // bound could not suit both ends.
        EXPECT_NEAR(modc::det::exp(x), std::exp(x), std::exp(x) * 1e-13);
        EXPECT_NEAR(modc::det::sin(x), std::sin(x), 1e-12);
        EXPECT_NEAR(modc::det::cos(x), std::cos(x), 1e-12);
        EXPECT_NEAR(modc::det::tanh(x / 10), std::tanh(x / 10), 1e-13);
    }
    EXPECT_NEAR(modc::det::exp2(0.5), std::sqrt(2.0), 1e-15);
}

TEST(Synth, OneShotEndsOnZeroAndIsNormalised) {
    const auto d = modc::synthesize(recipe("  length 1000\n  tone saw freq=400\n"));
    ASSERT_EQ(d.size(), 1000u);
    EXPECT_EQ(d.back(), 0);
    EXPECT_EQ(peak(d), 127);
    const auto half = modc::synthesize(recipe("  length 1000\n  normalize 0.5\n  tone saw freq=400\n"));
    // Half of 127 is 63.5, so either rounding passes.
    EXPECT_NEAR(peak(half), 64, 1);
}

TEST(Synth, LoopedToneJoinsWithoutASeam) {
    // 300 Hz does not divide the loop: the tool rounds it to whole cycles.
    const auto d = modc::synthesize(recipe("  loop 1000 3000\n  tone sine freq=300\n"));
    ASSERT_EQ(d.size(), 4000u);
    // Playing on from the loop end into the loop start must look like any other step.
    int largest_step = 0;
    // The loop is bytes 1000 to 3999; stopping at i = 3998 keeps i + 1 inside it.
    for (int i = 1000; i < 3999; ++i) largest_step = std::max(largest_step, std::abs(d[i + 1] - d[i]));
    EXPECT_LE(std::abs(d[1000] - d[3999]), largest_step);
}

TEST(Synth, NoiseIsSeeded) {
    const auto a = modc::synthesize(recipe("  length 500\n  noise seed=7\n"));
    const auto b = modc::synthesize(recipe("  length 500\n  noise seed=7\n"));
    const auto c = modc::synthesize(recipe("  length 500\n  noise seed=8\n"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Synth, PitchFromANoteIsACycleLength) {
    // C-1 is a 64-sample cycle: the waveform repeats every 64 bytes.
    const auto d = modc::synthesize(recipe("  pitch C-1\n  loop 0 256\n  tone triangle\n"));
    for (int i = 0; i < 192; ++i) EXPECT_NEAR(d[i], d[i + 64], 1) << i;
}

TEST(Synth, DecayFallsToTheSustainWhereverItIsWritten) {
    const auto a =
        modc::synthesize(recipe("  loop 2000 2000\n  normalize off\n  tone square sustain=1 decay=5ms amp=0.5\n"));
    const auto b =
        modc::synthesize(recipe("  loop 2000 2000\n  normalize off\n  tone square decay=5ms sustain=1 amp=0.5\n"));
    EXPECT_EQ(a, b);
    // By byte 3000 the 5 ms decay is over. With normalising off, amp=0.5 gives about half of full
    // scale, so a level held by sustain=1 stays above 50, while the sample without a sustain has
    // died away to 0 or 1.
    EXPECT_GT(peak(std::vector<int8_t>(a.begin() + 3000, a.end())), 50);
    const auto dies = modc::synthesize(recipe("  length 4000\n  normalize off\n  tone square decay=5ms amp=0.5\n"));
    EXPECT_LT(peak(std::vector<int8_t>(dies.begin() + 3000, dies.end())), 2);
}
