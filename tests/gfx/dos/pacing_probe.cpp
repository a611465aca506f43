// GFXTIME.COM: the intro's pacing against the BIOS clock, in mode 13h.
// Prints three lines:
//   "FRAMES IN 91 TICKS: n"            wait_retrace returns in about 5 s
//   "BLANKING STARTS IN 91 TICKS: n"   wait_blanking_start returns likewise
//   "TICKS FOR 10 DELAY LOOPS: n"      BIOS ticks that 10 delay_loop calls take
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/bios_clock.h"

namespace {
constexpr uint32_t window_ticks = 91;

uint32_t next_tick() {
    uint32_t now = bios_ticks();
    while (bios_ticks() == now) {
    }
    return bios_ticks();
}

template <typename Wait>
uint32_t count_in_window(Wait wait) {
    uint32_t start = next_tick(), n = 0;
    while (bios_ticks() - start < window_ticks) {
        wait();
        ++n;
    }
    return n;
}

char text[64];

void print_line(const char* label, uint32_t value) {
    int at = 0;
    while (*label) text[at++] = *label++;
    char digits[12];
    int d = 0;
    do {
        digits[d++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (d) text[at++] = digits[--d];
    text[at++] = '\r';
    text[at++] = '\n';
    text[at] = '$';
    dos_print(text);
}

void pacing_probe() {
    bios_set_video_mode(video_mode::graphics_320x200);
    uint32_t frames = count_in_window(wait_retrace);
    uint32_t blanking_starts = count_in_window(wait_blanking_start);
    uint32_t start = next_tick();
    for (int i = 0; i < 10; ++i) delay_loop();
    uint32_t delay_ticks = bios_ticks() - start;
    bios_set_video_mode(video_mode::text_80x25);
    print_line("FRAMES IN 91 TICKS: ", frames);
    print_line("BLANKING STARTS IN 91 TICKS: ", blanking_starts);
    print_line("TICKS FOR 10 DELAY LOOPS: ", delay_ticks);
}
}  // namespace

PROGRAM_ENTRY(pacing_probe)
