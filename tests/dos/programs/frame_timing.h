// The timed intro's measurements: the intro's own code, with its retrace
// waits, its pauses and its scenes reporting here. It prints, as the intro
// ends, two lines per scene (all hexadecimal, times in PIT clocks of
// 1 193 182 a second):
//   SCENE n WAITS w PAUSES q STARTS s MISSED m HELD h EARLY e
//   SCENE n LONGEST l WORK b PAUSED p TIME t
// w retrace waits; q pauses, s the blanking starts they counted; m retrace
// waits entered more than one refresh after the previous wait of either
// kind returned, so that a retrace went by unused (a scene's first wait,
// after its set-up, does not count); h retrace waits that returned after
// more than one retrace had gone by since the previous wait of either kind
// returned, so that the picture before was shown a refresh longer than the
// scene asks, whatever held it up: the work, or an interrupt served while
// the wait polled (held_pictures.h); e retrace waits that returned less
// than half a refresh after a retrace wait, so that the picture between
// was never shown; l the longest piece of work before a
// retrace wait, b their sum; p the time spent in pauses; t the scene's time.
#pragma once
#include <stdint.h>

enum Scene : uint8_t { scene_title, scene_wireframe, scene_shapes, scene_interference, scene_plasma, scene_end };

// Hooks the clock in front of the launcher's timer handler; the first call.
void frame_timing_start();
void scene_begin(Scene scene);

// Around the intro's waits: the entry ends a piece of work, the return
// starts the next one.
void retrace_wait_entered();
void retrace_wait_returned();
void pause_entered();
void pause_returned(uint32_t blanking_starts);

// Unhooks the clock, prints the figures and ends the intro.
[[noreturn]] void frame_timing_end(uint8_t return_code);
