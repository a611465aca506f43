// Reads the song text format (see tools/modc/README.md) into a Song.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "song.h"

namespace modc {

struct ParseResult {
    Song song;
    Diagnostics errors;  // empty when the song is usable
};

ParseResult parse_song(std::string_view text, const std::string& file_name);

// A note name as written in patterns ("C-2", "D#3") to its note index
// 0..35 (C-1..B-3); nothing for a malformed name or one out of range.
std::optional<int> parse_pattern_note(std::string_view token);

// The same name as text, from a note index 0..35.
std::string note_name(int note_index);

}  // namespace modc
