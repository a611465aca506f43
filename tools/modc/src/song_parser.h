// Reads the song text format (see tools/modc/README.md) into a Song.
#pragma once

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

}  // namespace modc
