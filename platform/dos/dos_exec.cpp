// Load and execute a child program (4B00h). DOS 2 loses every register but
// CS:IP in this call, so SS:ESP is kept in the code segment, which is also
// the program's own data, and taken back in one LSS before anything else.
#include "platform/dos_services.h"

namespace {
// Laid out as LSS reads it: the 32-bit offset, then the segment.
struct __attribute__((packed)) SavedStack {
    uint32_t pointer;
    uint16_t segment;
};
SavedStack saved_stack;
}  // namespace

uint16_t dos_exec(const char* name, const ExecParameterBlock* block) {
    bool carry;
    uint32_t ax = 0x4B00;
    uint32_t bx = dos_detail::near_offset(block);  // ES:BX, and ES is DS
    uint32_t dx = dos_detail::near_offset(name);
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "pushw %%fs\n\t"
        "pushw %%gs\n\t"
        "movl %%esp, %%cs:%c[sp]\n\t"
        "movw %%ss, %%cs:%c[ss]\n\t"
        "int $0x21\n\t"
        "lssl %%cs:%c[sp], %%esp\n\t"
        "cld\n\t"
        "popw %%gs\n\t"
        "popw %%fs\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp"
        : "=@ccc"(carry), "+a"(ax), "+b"(bx), "+d"(dx)
        : [sp] "i"(&saved_stack.pointer), [ss] "i"(&saved_stack.segment)
        : "ecx", "esi", "edi", "memory");
    return dos_detail::error_from(carry, static_cast<uint16_t>(ax));
}
