// The values a song source writes: numbers, times, frequencies, note names,
// values that move, byte counts or times, and filter names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "song.h"

namespace modc {

std::string lower(std::string s);

// A whole decimal number (a leading + allowed), or a decimal fraction.
std::optional<long> parse_int(std::string_view s);
std::optional<double> parse_double(std::string_view s);

// A time in milliseconds, written "240ms" or "0.3s"; a bare number is milliseconds.
std::optional<double> parse_ms(std::string_view s);
// A frequency in Hz, written "440", "440hz" or "2.5khz".
std::optional<double> parse_hz(std::string_view s);

// A note name such as C-2 or D#3, with any octave digit: semitones from C-1,
// which is 0 (C-0 is -12).
std::optional<int> parse_note(std::string_view s);

// The cycle length in samples of a tone at a note from C-0 to B-5 (-12..59):
// C-2 is 32 samples, each octave down twice as long. Nothing outside them.
std::optional<double> pitch_cycle(int note);

// A constant, or START:END:TIME, moving from START towards END with time
// constant TIME; frequencies in Hz (`hz`) or plain numbers.
std::optional<Motion> parse_motion(std::string_view s, bool hz);

// A length in bytes or as a time, not negative, with the line it was written on.
struct Quantity {
    double value = 0.0;
    bool is_time = false;
    int line = 0;
};
std::optional<Quantity> parse_quantity(std::string_view s, int line);

// lowpass, highpass or bandpass.
std::optional<FilterKind> filter_kind(std::string_view name);

}  // namespace modc
