// Each option of a tone or noise line lands in its own value of the layer, as
// tools/modc/README.md names them, with its unit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "song_parser.h"
#include "song_text.h"

namespace {

modc::Layer layer_of(const std::string& line) {
    const std::string text = "order 0\nsample 1 \"s\"\n  length 100\n  " + line + "\nend\n" +
                             modc_test::pattern_text(0, 4);
    const modc::ParseResult r = modc::parse_song(text, "s.song");
    for (const auto& e : r.errors) ADD_FAILURE() << line << ": " << e.text();
    if (r.song.samples.empty() || r.song.samples[0].layers.empty()) return {};
    return r.song.samples[0].layers[0];
}

struct OptionCase {
    const char* line;
    std::function<double(const modc::Layer&)> value;
    double expected;
};

TEST(LayerOptions, EachLandsInItsOwnValue) {
    using L = const modc::Layer&;
    const std::vector<OptionCase> cases = {
        {"tone sine freq=440", [](L l) { return l.freq_hz ? l.freq_hz->end : -1; }, 440},
        {"tone sine freq=210:48:26ms", [](L l) { return l.freq_hz ? l.freq_hz->start : -1; }, 210},
        {"tone sine freq=210:48:26ms", [](L l) { return l.freq_hz ? l.freq_hz->end : -1; }, 48},
        {"tone sine freq=210:48:26ms", [](L l) { return l.freq_hz ? l.freq_hz->time_ms : -1; }, 26},
        {"tone sine note=C-1", [](L l) { return l.cycle_samples; }, 64},
        {"tone sine ratio=2", [](L l) { return l.ratio; }, 2},
        {"tone sine cents=-7", [](L l) { return l.cents; }, -7},
        {"tone sine amp=0.5", [](L l) { return l.amp; }, 0.5},
        {"tone sine phase=0.25", [](L l) { return l.phase; }, 0.25},
        {"tone sine delay=12ms", [](L l) { return l.delay_ms; }, 12},
        {"tone sine attack=5ms", [](L l) { return l.attack_ms; }, 5},
        {"tone sine hold=0.1s", [](L l) { return l.hold_ms; }, 100},
        {"tone sine decay=200ms", [](L l) { return l.decay_ms; }, 200},
        {"tone sine decay=200ms", [](L l) { return l.sustain; }, 0},
        {"tone sine sustain=0.3 decay=200ms", [](L l) { return l.sustain; }, 0.3},
        {"tone pulse duty=0.25", [](L l) { return l.duty; }, 0.25},
        {"tone pulse pwm=0.2", [](L l) { return l.pwm_depth; }, 0.2},
        {"tone pulse pwmrate=3", [](L l) { return l.pwm_rate_hz; }, 3},
        {"tone sine fm=2", [](L l) { return l.fm_ratio; }, 2},
        {"tone sine fmindex=1:3:50ms", [](L l) { return l.fm_index.start; }, 1},
        {"tone sine fmindex=1:3:50ms", [](L l) { return l.fm_index.end; }, 3},
        {"tone sine lowpass=5000", [](L l) { return l.filters.size() == 1 ? l.filters[0].cutoff_hz.end : -1; },
         5000},
        {"tone sine highpass=1khz q=2",
         [](L l) {
             return l.filters.size() == 1 && l.filters[0].kind == modc::FilterKind::highpass ? l.filters[0].q : -1;
         },
         2},
        {"tone sine bandpass=300",
         [](L l) { return l.filters.size() == 1 && l.filters[0].kind == modc::FilterKind::bandpass ? 1 : 0; }, 1},
        {"noise rate=4khz", [](L l) { return l.noise_rate_hz; }, 4000},
        {"noise seed=7", [](L l) { return l.seed; }, 7},
    };
    for (const OptionCase& c : cases) EXPECT_DOUBLE_EQ(c.value(layer_of(c.line)), c.expected) << c.line;
}

}  // namespace
