// The module file opened, read and closed through DOS.
#include "module_file.h"

#include "launcher/player/player_state.h"
#include "module_loader.h"
#include "platform/dos_services.h"

bool file_open(const char* name) {
    if (dos_open_read(name, &player.file_handle) == 0) return true;
    player.load_error = load_error::no_file;
    return false;
}

uint16_t file_read_near(void* to, uint16_t count) {
    uint16_t got = 0;
    // An error drops any partial count, so callers handle it like the end of the file.
    if (dos_read_near(player.file_handle, to, count, &got) != 0) return 0;
    return got;
}

uint16_t file_read_far(uint16_t segment, uint16_t offset, uint16_t count) {
    uint16_t got = 0;
    if (dos_read_far(player.file_handle, segment, offset, count, &got) != 0) return 0;
    return got;
}

// Lets module_header_read read the header again from byte 0 when no signature matched.
void file_seek_start() { dos_seek_start(player.file_handle); }

void file_close() { dos_close(player.file_handle); }
