// A module file as the launcher's loader leaves it on a virtual PC with a
// card: the song fields of the player record, the sample table, the pattern
// block and what each sample put into card memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "launcher/player/player_state.h"
#include "mod_file.h"

namespace modc_test {

struct LoadedModule {
    uint16_t load_error = 0xFFFF;
    uint8_t signature_found = 0;
    uint16_t channel_count = 0;
    uint16_t master_volume = 0;
    uint8_t song_length = 0;
    uint8_t restart_position = 0;
    std::array<uint8_t, 128> order_table{};
    std::array<SampleInfo, sample_count_max> samples{};
    uint16_t pattern_count = 0;
    std::vector<uint8_t> pattern_block;
    // Card memory from each sample's start: its length and the byte after it
    // (the repeated last byte); empty for an empty sample.
    std::array<std::vector<uint8_t>, sample_count_max> card_bytes;
    uint32_t upload_address = 0;

    CellData cell(int pattern, int row, int channel) const {
        const size_t at = ((static_cast<size_t>(pattern) * 64 + row) * channel_count + channel) * 4;
        return decode_cell(&pattern_block[at]);
    }
};

LoadedModule load_with_launcher(const std::vector<uint8_t>& module);

// What a sample's data leaves in card memory: nothing when it is 2 words or
// less, otherwise the bytes and the last one once more.
inline std::vector<uint8_t> card_image(const std::vector<int8_t>& data) {
    if (data.size() <= 4) return {};
    std::vector<uint8_t> bytes(data.begin(), data.end());
    bytes.push_back(bytes.back());
    return bytes;
}

}  // namespace modc_test
