// Reads a sample's `tone WAVE key=value ...` and `noise key=value ...` lines
// into layers.
#pragma once

#include <optional>

#include "diagnostics.h"
#include "song.h"
#include "song_tokens.h"

namespace modc {

// The layer a tone or noise line describes; nothing, with its errors in the
// log, when the line has an error.
std::optional<Layer> parse_layer(const Tokens& t, ErrorLog& log);

}  // namespace modc
