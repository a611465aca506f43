// The plasma's unchained low-resolution mode set up through the VGA's registers.
#include "plasma_mode.h"

#include "frame.h"
#include "platform/bios_video.h"
#include "vga_registers.h"

void enter_plasma_mode() {
    bios_set_video_mode(video_mode::graphics_320x200);
    sequencer_write(vga::memory_mode, vga::memory_mode_unchained);
    crtc_write(vga::max_scan_line, vga::max_scan_line_seven_lines);
    crtc_write(vga::underline_location, vga::underline_off);
    crtc_write(vga::mode_control, vga::mode_control_byte);
    // With all four planes enabled one byte write clears a byte in each.
    sequencer_write(vga::map_mask, vga::map_mask_all_planes);
    screen_frame.fill(0, 0, plasma_mode_cleared_bytes);
}
