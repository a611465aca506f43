// ENTRYCHK.COM's parts: the timer interrupt body under test and the
// foreground that checks its registers while the interrupt comes and goes.
#pragma once
#include <stdint.h>

// Counted by the interrupt body; read by the foreground.
extern volatile uint32_t interrupt_calls;

// Loads every general and segment register with a pattern, sets the
// direction flag, moves to the stack stack_segment:stack_pointer (the upper
// half of ESP included) and checks all of them again and again until
// interrupt_calls reaches until_calls. Returns how many checks found a
// register changed.
uint16_t spin_with_patterns(uint16_t stack_segment, uint32_t stack_pointer, uint32_t until_calls);
