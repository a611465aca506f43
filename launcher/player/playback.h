// What the timer service runs: the tick (a row or an effect tick) and the
// two voice-output phases 4 and 5 interrupts after it.
#pragma once
void row_tick();
void effect_tick();
void fade_phase();
void voice_phase();
