// STARTCHK.COM: checks what the start-up code promises compiled code, one
// line per check, "<check>: OK" or "<check>: FAILED", then "DONE": static
// constructors have run, .bss is zero (run it twice: each run leaves .bss
// dirty for the next), DS = ES = SS = CS, and the stack lies in the
// program's segment above .bss with the upper half of ESP zero.
#include "platform/dos_services.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/probe_text.h"

extern "C" char __bss_end[];

namespace {
uint16_t leftovers[64];  // in .bss

// Not constant: its value is only known at run time, so it needs a constructor.
struct RunTimeValue {
    uint16_t segment;
    RunTimeValue() : segment(program_segment()) {}
};
RunTimeValue run_time_value;

void start_check() {
    bool clear = true;
    for (uint16_t& word : leftovers) {
        if (word != 0) clear = false;
        word = 0xBEEF;
    }
    uint16_t cs, ds, es, ss;
    uint32_t esp;
    asm volatile(
        "movw %%cs, %0\n\t"
        "movw %%ds, %1\n\t"
        "movw %%es, %2\n\t"
        "movw %%ss, %3\n\t"
        "movl %%esp, %4"
        : "=r"(cs), "=r"(ds), "=r"(es), "=r"(ss), "=r"(esp));
    line_check("STATIC CONSTRUCTORS RAN", run_time_value.segment == cs);
    line_check("BSS ZEROED", clear);
    line_check("DS = ES = SS = CS", ds == cs && es == cs && ss == cs);
    line_check("STACK ABOVE BSS IN THE SEGMENT", esp < 0x10000 && esp > reinterpret_cast<uintptr_t>(__bss_end));
    line_text("DONE");
    line_print();
}
}  // namespace

PROGRAM_ENTRY(start_check)
