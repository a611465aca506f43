// The module loaded: song fields, pattern block and samples, with the outcome.
#include "module_loader.h"

#include "launcher/card/card_detect.h"
#include "launcher/card/pan_positions.h"
#include "launcher/player/player_state.h"
#include "module_file.h"
#include "module_header.h"
#include "module_memory.h"
#include "pattern_block.h"
#include "sample_upload.h"

void module_load(const char* file_name) {
    if (!file_open(file_name)) return;
    module_parse();
    file_close();
}

void module_parse() {
    player.master_volume = 64;
    uint16_t samples = module_header_read();
    if (!pattern_block_load() || !samples_upload(samples)) {
        player.load_error = load_error::no_memory;
    } else {
        player.load_error = load_error::loaded;
    }
    // Also after a failed load: the voices get their places whatever plays on them.
    if (card_found()) pan_positions_set();
}

void module_free() {
    if (player.pattern_segment == 0) return;
    mem_free(player.pattern_segment);
    player.pattern_segment = 0;  // the block is gone; nothing may read it again
}
