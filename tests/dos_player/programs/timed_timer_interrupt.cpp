// The launcher's timer interrupt unchanged, under other names: the timed
// launcher puts its measuring entry (handler_timing.cpp) in front of it.
#define timer_isr timer_isr_untimed
#define timer_interrupt_body timer_interrupt_body_untimed
#include "launcher/player/timer_interrupt.cpp"
