#pragma once
// The interrupt flag and hardware interrupt entries in real mode.
#include <stdint.h>

#include "always_inline.h"

DOS_ALWAYS_INLINE void interrupts_disable() { asm volatile("cli" : : : "memory"); }
DOS_ALWAYS_INLINE void interrupts_enable() { asm volatile("sti" : : : "memory"); }

// Entries are code in the program's own segment, which CS names.
inline FarAddress entry_address(InterruptEntry entry) {
    uint16_t code_segment;
    asm("movw %%cs, %0" : "=r"(code_segment));
    return far_address(code_segment, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry)));
}

// Each entry has a stack of its own in the program's segment: compiled code
// addresses its locals through DS, so the interrupted stack will not do.
constexpr uint16_t interrupt_stack_size = 1024;

// INTERRUPT_ENTRY(entry, body) defines `entry` around `FarAddress body()`.
// The entry saves the flags, every 32-bit register and DS, ES, FS, GS on the
// interrupted stack, sets DS = ES = CS and clears the direction flag. It
// moves to its own stack unless it is already on it: the body may enable
// interrupts, and an entry that interrupts its own body carries on below the
// part in use. The body returns 0 to end with IRET, or the handler to pass
// the interrupt on to: with everything restored, the flags included, the
// entry jumps there and leaves the interrupt's frame for it to return from.
// The jump target is stored with interrupts disabled and read before they
// are enabled again, so one word per entry serves nested uses too.
#define INTERRUPT_ENTRY(entry, body)                                                                 \
    static uint8_t entry##_stack[interrupt_stack_size] __attribute__((aligned(16)));                 \
    static FarAddress entry##_next;                                                                  \
    static FarAddress entry##_call() { return body(); }                                              \
    __attribute__((naked)) void entry() {                                                            \
        asm volatile(INTERRUPT_ENTRY_CODE                                                            \
                     :                                                                               \
                     : [bottom] "i"(entry##_stack), [top] "i"(entry##_stack + interrupt_stack_size), \
                       [next] "i"(&entry##_next), [call] "i"(entry##_call));                         \
    }

#define INTERRUPT_ENTRY_CODE                                                    \
    "pushfw\n\t" /* the flags as the handler we may pass on to must see them */ \
    "pushal\n\t"                                                                \
    "pushw %%ds\n\t"                                                            \
    "pushw %%es\n\t"                                                            \
    "pushw %%fs\n\t"                                                            \
    "pushw %%gs\n\t"                                                            \
    "movw %%cs, %%ax\n\t"                                                       \
    "movw %%ax, %%ds\n\t"                                                       \
    "movw %%ax, %%es\n\t"                                                       \
    "cld\n\t"                                                                   \
    "movl %%esp, %%ebx\n\t" /* the interrupted SS:ESP, all 32 bits */           \
    "movw %%ss, %%dx\n\t"                                                       \
    "cmpw %%ax, %%dx\n\t" /* already on the own stack? */                       \
    "jne 1f\n\t"                                                                \
    "cmpw $%c[bottom], %%sp\n\t"                                                \
    "jb 1f\n\t"                                                                 \
    "cmpw $%c[top], %%sp\n\t"                                                   \
    "jb 2f\n"                                                                   \
    "1:\n"                                                                      \
    "movw %%ax, %%ss\n\t"                                                       \
    "movl $%c[top], %%esp\n"                                                    \
    "2:\n"                                                                      \
    "pushl %%edx\n\t"                                                           \
    "pushl %%ebx\n\t"                                                           \
    "calll %c[call]\n\t"                                                        \
    "cli\n\t"                                                                   \
    "movl %%eax, %c[next]\n\t"                                                  \
    "lssl (%%esp), %%esp\n\t" /* back on the interrupted stack */               \
    "testl %%eax, %%eax\n\t"                                                    \
    "jnz 3f\n\t"                                                                \
    "popw %%gs\n\t"                                                             \
    "popw %%fs\n\t"                                                             \
    "popw %%es\n\t"                                                             \
    "popw %%ds\n\t"                                                             \
    "popal\n\t"                                                                 \
    "addw $2, %%sp\n\t" /* IRET takes the frame's flags, not the copy */        \
    "iretw\n"                                                                   \
    "3:\n"                                                                      \
    "popw %%gs\n\t"                                                             \
    "popw %%fs\n\t"                                                             \
    "popw %%es\n\t"                                                             \
    "popw %%ds\n\t"                                                             \
    "popal\n\t"                                                                 \
    "popfw\n\t"                                                                 \
    "ljmpw *%%cs:%c[next]"
