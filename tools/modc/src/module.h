// MOD files: building one from a song, and reading one back (for the preview
// renderer and `modc info`).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "song.h"

namespace modc {

struct ModuleSample {
    std::string name;
    int finetune = 0;     // 0..15 as stored
    int volume = 0;       // 0..64
    int loop_start = 0;   // bytes
    int loop_length = 0;  // bytes; 2 or less means no loop
    std::vector<int8_t> data;
};

struct Module {
    Layout layout = Layout::mk;
    int channels = 4;
    std::string title;
    std::vector<ModuleSample> samples;  // 15 or 31, sample 1 first
    int song_length = 0;
    int restart = 0;
    std::array<uint8_t, 128> order{};
    std::vector<uint8_t> patterns;  // pattern n at n x 256 x channels
    int pattern_count() const { return static_cast<int>(patterns.size()) / (256 * channels); }
};

// The card holds at least 256 KB; every sample takes its length plus one byte.
inline constexpr int card_memory_bytes = 256 * 1024;

struct CompileResult {
    std::vector<uint8_t> bytes;  // the MOD file; empty when there are errors
    Diagnostics errors;
    Module module;  // what the bytes hold
};

// Parses, synthesises and writes. `file_name` only labels the errors; the
// samples must fit `card_bytes` of card memory.
CompileResult compile_song(std::string_view text, const std::string& file_name, int card_bytes = card_memory_bytes);

// Writes a module in its layout; the inverse of read_module.
std::vector<uint8_t> write_module(const Module& module);

// Reads a file the way the player's loader does; nothing if it is too short
// for its header and patterns.
std::optional<Module> read_module(const std::vector<uint8_t>& bytes);

}  // namespace modc
