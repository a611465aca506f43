// The launcher's whole run: memory, module, music, intro, closing message.
#include "launcher_main.h"

#include "card/player_init.h"
#include "launcher_texts.h"
#include "loader/module_loader.h"
#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "player/player_state.h"
#include "player/timer_service.h"

namespace {
// The launcher keeps 64 KB for itself and gives the rest back to DOS, for
// the pattern block, the loader's buffer and the intro.
constexpr uint16_t own_memory_paragraphs = 0x1000;

// Length 0, then the carriage return that ends every command tail.
const uint8_t empty_command_tail[2] = {0x00, 0x0D};

ExecParameterBlock exec_parameter_block;

void run_intro() {
    uint16_t data = near_data_segment();
    exec_parameter_block.environment_segment = 0;
    exec_parameter_block.command_tail =
        far_address(data, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(empty_command_tail)));
    // The intro reads no file control blocks; both point at the empty tail.
    exec_parameter_block.first_fcb = exec_parameter_block.command_tail;
    exec_parameter_block.second_fcb = exec_parameter_block.command_tail;
    dos_exec(intro_file_name, &exec_parameter_block);  // returns when the intro has ended
}
}  // namespace

void launcher_main() {
    dos_resize(program_segment(), own_memory_paragraphs);
    player_init();
    player_defaults();
    module_load(module_file_name);  // the run goes on whatever the outcome
    player_start();
    // Every module plays at full volume: this replaces the loader's value for
    // its layout (48 for six channels, 32 for eight). One 16-bit store, which
    // the interrupt reads whole.
    player.master_volume = 64;
    run_intro();
    player_stop();
    module_free();
    bios_set_video_mode(video_mode::graphics_320x200);
    dos_print(end_message);
    dos_read_key();
    bios_set_video_mode(video_mode::text_80x25);
    dos_terminate(0);
}
