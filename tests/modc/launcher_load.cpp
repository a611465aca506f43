// A module loaded by the launcher's own loader on a virtual PC, and what it
// leaves in the player's record and the card's memory read back.
#include "launcher_load.h"

#include "launcher/loader/module_header.h"
#include "launcher/loader/module_loader.h"
#include "sound_machine.h"

namespace modc_test {

LoadedModule load_with_launcher(const std::vector<uint8_t>& module) {
    SoundMachine m;
    m.trace.recording = false;  // a song's samples are many thousand port writes
    LoadedModule out;
    m.load(module, [&] {
        // Read while the program still owns the block.
        out.pattern_count = pattern_count();
        // Segment 0 means there is no block, and pattern_block stays empty. Otherwise 256 is 64
        // rows of 4 bytes: 10 patterns of 4 channels give 10240 bytes.
        if (player.pattern_segment)
            out.pattern_block = m.pattern_block(out.pattern_count * 256u * player.channel_count);
    });
    out.load_error = player.load_error;
    out.signature_found = player.signature_found;
    out.channel_count = player.channel_count;
    out.master_volume = player.master_volume;
    out.song_length = player.song_length;
    out.restart_position = player.restart_position;
    std::copy(std::begin(player.order_table), std::end(player.order_table), out.order_table.begin());
    std::copy(std::begin(player.samples), std::end(player.samples), out.samples.begin());
    out.upload_address = player.upload_address;
    for (size_t s = 0; s < out.samples.size(); ++s) {
        const SampleInfo& info = out.samples[s];
        if (info.length == 0) continue;
        // The bound includes info.length itself, to fetch the repeated last byte.
        for (uint32_t i = 0; i <= info.length; ++i) out.card_bytes[s].push_back(m.card.memory_byte(info.start + i));
    }
    return out;
}

}  // namespace modc_test
