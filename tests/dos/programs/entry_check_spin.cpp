// The foreground half of the interrupt entry check: every register holds a
// pattern while the timer interrupts it, and must hold it afterwards.
#include "entry_check.h"

namespace {
// Laid out as LSS reads it.
struct __attribute__((packed)) StackPointer {
    // The offset comes first and the segment at byte 4; the assembly relies on this when it stores
    // SS at own+4 and compares SS with pattern+4.
    uint32_t pointer;
    uint16_t segment;
};

// Kept in static memory because the way back must be found while SS, ESP and the data segments
// hold patterns.
StackPointer own_stack;
// Serves twice: LSS loads the stack from it, and each round compares SS and ESP with it.
StackPointer pattern_stack;
// A static copy of the argument, which would be out of reach on the caller's stack after the
// switch.
uint32_t until;
// Grows by at most one per round, since the first mismatch skips the remaining comparisons.
uint16_t failures;
// The delay counter lives in memory because the general registers are all taken by patterns. Its
// 300 steps give the timer time to strike while they are loaded.
uint16_t inner_count;
}  // namespace

// until_calls is compared with the running total, which is not reset here: the caller's 1000 and
// then 2000 give the second stack about 1000 interrupts of its own. The test sits at the end of a
// round, so at least one round is made. Interrupts must be enabled and counting, or the loop does
// not end.
uint16_t spin_with_patterns(uint16_t stack_segment, uint32_t stack_pointer, uint32_t until_calls) {
    // Pointer first, then segment, the reverse of the parameter order.
    pattern_stack = {stack_pointer, stack_segment};
    until = until_calls;
    failures = 0;
    // Only CS is ours while the patterns are loaded: every variable is reached through it.
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "pushw %%fs\n\t"
        "pushw %%gs\n\t"
        "movl %%esp, %%cs:%c[own]\n\t"
        "movw %%ss, %%cs:%c[own]+4\n\t"
        "lssl %%cs:%c[pattern], %%esp\n\t"
        "std\n"
        "1:\n\t"
        "movw $0x1111, %%ax\n\t"
        "movw %%ax, %%ds\n\t"
        "movw $0x2222, %%ax\n\t"
        "movw %%ax, %%es\n\t"
        "movw $0x3333, %%ax\n\t"
        "movw %%ax, %%fs\n\t"
        "movw $0x4444, %%ax\n\t"
        "movw %%ax, %%gs\n\t"
        "movl $0x5A5A0001, %%eax\n\t"
        "movl $0xA5A50002, %%ebx\n\t"
        "movl $0x5A5A0003, %%ecx\n\t"
        "movl $0xA5A50004, %%edx\n\t"
        "movl $0x5A5A0005, %%esi\n\t"
        "movl $0xA5A50006, %%edi\n\t"
        "movl $0x5A5A0007, %%ebp\n\t"
        "movw $300, %%cs:%c[inner]\n"
        "2:\n\t"
        "decw %%cs:%c[inner]\n\t"
        "jnz 2b\n\t"
        "cmpl $0x5A5A0001, %%eax\n\t"
        "jne 8f\n\t"
        "cmpl $0xA5A50002, %%ebx\n\t"
        "jne 8f\n\t"
        "cmpl $0x5A5A0003, %%ecx\n\t"
        "jne 8f\n\t"
        "cmpl $0xA5A50004, %%edx\n\t"
        "jne 8f\n\t"
        "cmpl $0x5A5A0005, %%esi\n\t"
        "jne 8f\n\t"
        "cmpl $0xA5A50006, %%edi\n\t"
        "jne 8f\n\t"
        "cmpl $0x5A5A0007, %%ebp\n\t"
        "jne 8f\n\t"
        "cmpl %%cs:%c[pattern], %%esp\n\t"
        "jne 8f\n\t"
        "movw %%ss, %%ax\n\t"
        "cmpw %%cs:%c[pattern]+4, %%ax\n\t"
        "jne 8f\n\t"
        "movw %%ds, %%ax\n\t"
        "cmpw $0x1111, %%ax\n\t"
        "jne 8f\n\t"
        "movw %%es, %%ax\n\t"
        "cmpw $0x2222, %%ax\n\t"
        "jne 8f\n\t"
        "movw %%fs, %%ax\n\t"
        "cmpw $0x3333, %%ax\n\t"
        "jne 8f\n\t"
        "movw %%gs, %%ax\n\t"
        "cmpw $0x4444, %%ax\n\t"
        "jne 8f\n\t"
        "pushfw\n\t"
        "popw %%ax\n\t"
        "testw $0x400, %%ax\n\t"
        "jz 8f\n\t"
        "jmp 7f\n"
        "8:\n\t"
        "incw %%cs:%c[failures]\n"
        "7:\n\t"
        "movl %%cs:%c[calls], %%eax\n\t"
        "cmpl %%cs:%c[until], %%eax\n\t"
        "jb 1b\n\t"
        "cld\n\t"
        "lssl %%cs:%c[own], %%esp\n\t"
        "popw %%gs\n\t"
        "popw %%fs\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp"
        :
        : [own] "i"(&own_stack), [pattern] "i"(&pattern_stack), [inner] "i"(&inner_count),
          [failures] "i"(&failures), [calls] "i"(&interrupt_calls), [until] "i"(&until)
        : "eax", "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
    // By now the direction flag is clear and the caller's stack and segment registers are back,
    // which compiled code needs. The memory clobber makes the compiler read the count afresh
    // instead of reusing the zero stored above.
    return failures;
}
