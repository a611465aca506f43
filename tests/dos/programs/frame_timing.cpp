// The timed intro's frame measurements: each retrace wait's time, and the held pictures.
#include "frame_timing.h"

#include "held_pictures.h"
#include "platform/dos_services.h"
#include "platform/interrupts.h"
#include "tests/support/dos_programs/pit_position.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
constexpr uint8_t timer_vector = 8;
constexpr int scene_count = 6;

struct SceneFigures {
    uint32_t waits;
    uint32_t pauses;
    uint32_t starts;
    uint32_t missed;
    uint32_t held;
    uint32_t early;
    uint32_t longest;
    uint32_t work;
    uint32_t paused;
    uint32_t time;
};
SceneFigures figures[scene_count];
Scene scene = scene_title;
uint32_t scene_start = 0;
uint32_t work_start = 0;
uint32_t wait_start = 0;
// A scene's first retrace wait follows its set-up and the end of the scene
// before; no frame of the scene is late there, so it does not count.
bool started = false;
// When the last wait of either kind returned, and whether it was a retrace wait.
uint32_t last_return = 0;
bool last_return_was_retrace = false;

// The launcher's handler runs the timer at about 1000 interrupts a second;
// this entry only counts them on its way there, two instructions.
volatile uint32_t timer_interrupts = 0;
FarAddress launcher_timer_entry = 0;

__attribute__((naked)) void counting_timer_entry() {
    asm volatile(
        "incl %%cs:%c[count]\n\t"
        "ljmpw *%%cs:%c[next]"
        :
        : [count] "i"(&timer_interrupts), [next] "i"(&launcher_timer_entry));
}

// Read again when an interrupt came between the count and the position.
uint32_t clock_now() {
    for (;;) {
        uint32_t before = timer_interrupts;
        uint16_t into = pit_clocks_into_period();
        if (timer_interrupts == before) return before * pit_period_clocks + into;
    }
}

// "SCENE n" and the fields, in one line.
void print_scene_line(int n, const LineField* fields, int count) {
    line_text("SCENE ");
    line_hex(static_cast<uint32_t>(n), 1);
    line_fields(fields, count, 8);
    line_print();
}

void print_figures(int n, const SceneFigures& f) {
    const LineField counts[] = {{" WAITS ", f.waits},   {" PAUSES ", f.pauses}, {" STARTS ", f.starts},
                                {" MISSED ", f.missed}, {" HELD ", f.held},     {" EARLY ", f.early}};
    const LineField times[] = {
        {" LONGEST ", f.longest}, {" WORK ", f.work}, {" PAUSED ", f.paused}, {" TIME ", f.time}};
    print_scene_line(n, counts, 6);
    print_scene_line(n, times, 4);
}
}  // namespace

void frame_timing_start() {
    interrupts_disable();
    launcher_timer_entry = vector_get(timer_vector);
    vector_set(timer_vector, entry_address(counting_timer_entry));
    interrupts_enable();
    scene_start = work_start = clock_now();
}

void scene_begin(Scene next) {
    uint32_t now = clock_now();
    figures[scene].time = now - scene_start;
    scene = next;
    scene_start = now;
    started = false;
}

void pause_entered() { wait_start = clock_now(); }

void retrace_wait_entered() {
    wait_start = clock_now();
    uint32_t work = wait_start - work_start;
    SceneFigures& f = figures[scene];
    f.work += work;
    if (work > f.longest) f.longest = work;
    if (work >= refresh_clocks && started) ++f.missed;
}

void retrace_wait_returned() {
    work_start = clock_now();
    started = true;
    SceneFigures& f = figures[scene];
    ++f.waits;
    uint32_t retraces = retraces_between(work_start - last_return, last_return_was_retrace);
    if (retraces > 1) ++f.held;
    if (retraces == 0) ++f.early;
    last_return = work_start;
    last_return_was_retrace = true;
}

void pause_returned(uint32_t blanking_starts) {
    work_start = last_return = clock_now();
    last_return_was_retrace = false;
    started = true;
    ++figures[scene].pauses;
    figures[scene].starts += blanking_starts;
    figures[scene].paused += work_start - wait_start;
}

void frame_timing_end(uint8_t return_code) {
    figures[scene].time = clock_now() - scene_start;
    interrupts_disable();
    vector_set(timer_vector, launcher_timer_entry);
    interrupts_enable();
    for (int n = 0; n < scene_count; ++n) print_figures(n, figures[n]);
    dos_terminate(return_code);
}
