// ENTRYCHK.COM: puts an INTERRUPT_ENTRY on the timer at about 1000 Hz and
// prints one line per check, "<check>: OK (...)" or "<check>: FAILED (...)"
// with the counts behind it in hex, then "DONE". The checks: the interrupted program's registers survive, on the
// program's own stack and on a foreign one; the body runs on the entry's
// stack with DS = ES = SS = CS and the direction flag clear; an entry that
// interrupts its own body goes on deeper on that stack; and passing the
// interrupt on reaches the BIOS handler exactly as often as asked.
#include "entry_check.h"
#include "platform/chips/pic.h"
#include "platform/chips/pit.h"
#include "platform/dos_services.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/bios_clock.h"
#include "tests/support/dos_programs/probe_text.h"

volatile uint32_t interrupt_calls;

namespace {
constexpr uint16_t fast_divisor = 1193;  // about 1000 Hz
constexpr uint16_t chain_interval = 55;
constexpr uint32_t nesting_wait_limit = 1u << 24;

FarAddress bios_timer;
uint16_t chain_countdown = chain_interval;
uint16_t passed_on;
uint16_t depth;
volatile uint16_t nested_calls;
uint16_t nesting_attempts;
uint16_t not_deeper;
uint16_t off_own_stack;
uint16_t wrong_state;
uintptr_t outer_local;

bool state_as_expected() {
    uint16_t cs, ds, es, ss, flags;
    asm volatile(
        "movw %%cs, %0\n\t"
        "movw %%ds, %1\n\t"
        "movw %%es, %2\n\t"
        "movw %%ss, %3\n\t"
        "pushfw\n\t"
        "popw %4"
        : "=r"(cs), "=r"(ds), "=r"(es), "=r"(ss), "=r"(flags));
    return cs == ds && cs == es && cs == ss && (flags & 0x400) == 0;
}

FarAddress check_body();
INTERRUPT_ENTRY(check_entry, check_body)

FarAddress check_body() {
    port_out8(pic::command_port, pic::non_specific_eoi);
    interrupt_calls = interrupt_calls + 1;
    volatile uint8_t here = 0;
    uintptr_t at = reinterpret_cast<uintptr_t>(&here);
    if (at < reinterpret_cast<uintptr_t>(check_entry_stack) ||
        at >= reinterpret_cast<uintptr_t>(check_entry_stack + interrupt_stack_size))
        ++off_own_stack;
    if (!state_as_expected()) ++wrong_state;
    // Leave nothing of the interrupted program's in the registers a body may use.
    asm volatile(
        "movl $0xDEAD0000, %%eax\n\t"
        "movw %%ax, %%fs\n\t"
        "movw %%ax, %%gs\n\t"
        "movl %%eax, %%ebx\n\t"
        "movl %%eax, %%ecx\n\t"
        "movl %%eax, %%edx\n\t"
        "movl %%eax, %%esi\n\t"
        "movl %%eax, %%edi"
        :
        :
        : "eax", "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");

    FarAddress next = 0;
    if (--chain_countdown == 0) {
        chain_countdown = chain_interval;
        next = bios_timer;
        ++passed_on;
    }

    ++depth;
    if (depth > 1) {
        nested_calls = nested_calls + 1;
        if (at >= outer_local) ++not_deeper;
    } else if ((interrupt_calls & 63) == 0) {
        // Wait, interrupts enabled, for the next interrupt to come in on top.
        ++nesting_attempts;
        outer_local = at;
        uint16_t seen = nested_calls;
        interrupts_enable();
        for (uint32_t i = 0; i < nesting_wait_limit && nested_calls == seen; ++i) {
        }
        interrupts_disable();
    }
    --depth;
    return next;
}

void pit_divisor_set(uint16_t divisor) {
    port_out8(pit::control_port, pit::channel_0_square_wave);
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor));
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor >> 8));
}

// "<check>: OK (aaaa bbbb)" or "<check>: FAILED (aaaa bbbb)", with the counts behind it.
void report(const char* check, bool ok, uint16_t a, uint16_t b = 0) {
    line_text(check);
    line_text(ok ? ": OK (" : ": FAILED (");
    line_hex(a, 4);
    line_text(" ");
    line_hex(b, 4);
    line_text(")");
    line_print();
}

uint32_t stack_pointer() {
    uint32_t esp;
    asm volatile("movl %%esp, %0" : "=r"(esp));
    return esp;
}

void entry_check() {
    interrupts_disable();
    uint32_t ticks_before = bios_ticks();
    bios_timer = vector_get(pic::timer_vector);
    vector_set(pic::timer_vector, entry_address(check_entry));
    pit_divisor_set(fast_divisor);
    interrupts_enable();

    // First on our own stack, as the launcher's foreground is; then on a
    // stack in another segment with the upper half of ESP in use.
    uint16_t own = program_segment();
    uint16_t near_failures = spin_with_patterns(own, (stack_pointer() - 512) & 0xFFFC, 1000);
    uint16_t far_failures = spin_with_patterns(own + 0x1000, 0xA5A58000, 2000);

    interrupts_disable();
    pit_divisor_set(0);
    vector_set(pic::timer_vector, bios_timer);
    uint32_t ticks = bios_ticks_between(ticks_before, bios_ticks());
    interrupts_enable();

    report("REGISTERS KEPT ON THE PROGRAM'S STACK", near_failures == 0, near_failures);
    report("REGISTERS KEPT ON A FOREIGN STACK", far_failures == 0, far_failures);
    report("BODY ON THE ENTRY'S OWN STACK", off_own_stack == 0, off_own_stack,
           static_cast<uint16_t>(interrupt_calls));
    report("BODY SEES DS = ES = SS = CS, DIRECTION CLEAR", wrong_state == 0, wrong_state);
    report("NESTED ENTRIES", nesting_attempts > 0 && nested_calls >= nesting_attempts, nested_calls,
           nesting_attempts);
    report("NESTED ENTRIES GO DEEPER ON THE OWN STACK", not_deeper == 0, not_deeper, nested_calls);
    report("PASSED ON AS OFTEN AS THE CLOCK TICKED", passed_on > 0 && ticks == passed_on, passed_on,
           static_cast<uint16_t>(ticks));
    line_text("DONE");
    line_print();
}
}  // namespace

PROGRAM_ENTRY(entry_check)
