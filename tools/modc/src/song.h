// The song as read from its text source: layout, order list, sample recipes
// and patterns. The parser fills it, the synthesiser and the writer read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modc {

enum class Layout { mk, flt4, chn6, chn8, octa, samples15 };

struct LayoutInfo {
    Layout layout;
    const char* keyword;    // as written after `layout` in a song
    const char* signature;  // the four bytes at offset 1080; empty for 15 samples
    int channels;
    int sample_slots;
};

const LayoutInfo& layout_info(Layout layout);
const LayoutInfo* find_layout(const std::string& keyword);

inline constexpr int rows_per_pattern = 64;
inline constexpr int max_sample_bytes = 65534;

// A value that may move: from `start` towards `end`, exponentially, with
// time constant `time_ms`. A constant has time_ms = 0 and end = start.
struct Motion {
    double start = 0.0;
    double end = 0.0;
    double time_ms = 0.0;
    bool moves() const { return time_ms > 0.0 && end != start; }
};

enum class Wave { sine, triangle, saw, square, pulse, noise };

enum class FilterKind { lowpass, highpass, bandpass };

struct Filter {
    FilterKind kind = FilterKind::lowpass;
    Motion cutoff_hz;
    double q = 0.707;
};

// One sound source of a sample, summed with the others.
struct Layer {
    Wave wave = Wave::sine;
    // Pitch: either a frequency in Hz at the sample's rate, or a cycle length
    // in samples (from a note name). One of the two is set by the parser.
    std::optional<Motion> freq_hz;
    double cycle_samples = 0.0;
    double ratio = 1.0;
    double cents = 0.0;
    double amp = 1.0;
    double phase = 0.0;  // start phase, 0..1 of a cycle
    double delay_ms = 0.0;
    // Amplitude envelope: linear attack, hold, exponential decay to sustain.
    double attack_ms = 0.0;
    double hold_ms = 0.0;
    double decay_ms = 0.0;  // 0: no decay
    double sustain = 1.0;
    // Pulse width, 0..1, with an optional sine modulation.
    double duty = 0.5;
    double pwm_depth = 0.0;
    double pwm_rate_hz = 0.0;
    // Phase modulation by a sine at `fm_ratio` times the layer's frequency.
    double fm_ratio = 0.0;
    Motion fm_index;
    // Noise: hold each random value for fs / noise_rate samples (0: every sample).
    double noise_rate_hz = 0.0;
    uint32_t seed = 0;
    std::vector<Filter> filters;
};

// A step applied to the sum of the layers, in the order written.
struct PostStep {
    enum class Kind { filter, drive, gain } kind = Kind::gain;
    Filter filter;
    double amount = 1.0;
};

struct SampleRecipe {
    int number = 0;  // 1..31
    std::string name;
    int line = 0;
    int rate_note = 12;         // note index whose playback rate the recipe is written for
    double pitch_cycle = 32.0;  // cycle length of layers that name no pitch
    int length = 0;             // bytes, even
    int loop_start = 0;         // bytes
    int loop_length = 0;        // bytes; 0 for no loop
    int xfade = -1;             // loop crossfade in bytes; -1 for the default
    int volume = 64;
    int finetune = 0;         // -8..7
    double normalize = 1.0;   // peak as a fraction of full scale; 0 leaves the level
    double fadeout_ms = 1.0;  // end fade of a sample that does not loop
    std::vector<Layer> layers;
    std::vector<PostStep> post;
};

struct Cell {
    uint16_t period = 0;
    uint8_t sample = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct Pattern {
    int number = 0;
    int line = 0;
    std::vector<Cell> cells;     // rows_per_pattern x channels, row by row
    std::vector<int> row_lines;  // source line of every row
};

struct Song {
    std::string title;
    Layout layout = Layout::mk;
    int restart = 0;
    std::vector<int> order;
    std::vector<SampleRecipe> samples;  // sorted by number
    std::vector<Pattern> patterns;      // sorted by number, 0..n-1 without gaps
};

}  // namespace modc
