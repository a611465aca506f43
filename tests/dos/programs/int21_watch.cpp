// WATCH21.COM <program>: runs <program> (with an empty command tail) while
// watching interrupt 21h, then prints what the watch saw, one line each:
//   "EXEC ss"      a load-and-execute call, subfunction ss, as it starts
//   "RESULT eeee"  the end of that call: 0 or the DOS error code
//   "END cc"       a terminate call with return code cc
// Its own call to run <program> is the first EXEC and the last RESULT.
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
constexpr int log_capacity = 32;
constexpr uint16_t kind_exec = 0x4B;
constexpr uint16_t kind_end = 0x4C;
constexpr uint16_t kind_result = 0x4D;

// Pairs of words: kind, value. Written by the watch with CS overrides only,
// since it runs with the caller's segments.
uint16_t watch_log[2 * log_capacity];
uint16_t watch_log_bytes;
FarAddress dos_handler;

__attribute__((naked)) void watch_entry() {
    asm volatile(
        "cmpb $0x4C, %%ah\n\t"
        "je 2f\n\t"
        "cmpb $0x4B, %%ah\n\t"
        "je 3f\n"
        "1:\n\t"
        "ljmpw *%%cs:%c[handler]\n"
        // Terminate: log the return code, then let DOS end the program.
        "2:\n\t"
        "pushw %%bx\n\t"
        "movw %%cs:%c[bytes], %%bx\n\t"
        "cmpw $%c[capacity], %%bx\n\t"
        "jae 9f\n\t"
        "movw $%c[end], %%cs:%c[log](%%bx)\n\t"
        "movb %%al, %%cs:%c[log]+2(%%bx)\n\t"
        "movb $0, %%cs:%c[log]+3(%%bx)\n\t"
        "addw $4, %%cs:%c[bytes]\n"
        "9:\n\t"
        "popw %%bx\n\t"
        "jmp 1b\n"
        // Load and execute: log its start, call DOS, log its outcome and
        // hand DOS's carry flag back in the caller's saved flags.
        "3:\n\t"
        "pushw %%bx\n\t"
        "movw %%cs:%c[bytes], %%bx\n\t"
        "cmpw $%c[capacity], %%bx\n\t"
        "jae 4f\n\t"
        "movw $%c[exec], %%cs:%c[log](%%bx)\n\t"
        "movb %%al, %%cs:%c[log]+2(%%bx)\n\t"
        "movb $0, %%cs:%c[log]+3(%%bx)\n\t"
        "addw $4, %%cs:%c[bytes]\n"
        "4:\n\t"
        "popw %%bx\n\t"
        "pushfw\n\t"
        "lcallw *%%cs:%c[handler]\n\t"
        "pushfw\n\t"
        "pushw %%bx\n\t"
        "pushw %%ax\n\t"
        "jc 5f\n\t"
        "xorw %%ax, %%ax\n"
        "5:\n\t"
        "movw %%cs:%c[bytes], %%bx\n\t"
        "cmpw $%c[capacity], %%bx\n\t"
        "jae 6f\n\t"
        "movw $%c[result], %%cs:%c[log](%%bx)\n\t"
        "movw %%ax, %%cs:%c[log]+2(%%bx)\n\t"
        "addw $4, %%cs:%c[bytes]\n"
        "6:\n\t"
        "popw %%ax\n\t"
        "popw %%bx\n\t"
        "popfw\n\t"
        "pushw %%bp\n\t"
        "movw %%sp, %%bp\n\t"
        "jc 7f\n\t"
        "andw $0xFFFE, 6(%%bp)\n\t"
        "jmp 8f\n"
        "7:\n\t"
        "orw $1, 6(%%bp)\n"
        "8:\n\t"
        "popw %%bp\n\t"
        "iretw"
        :
        : [handler] "i"(&dos_handler), [bytes] "i"(&watch_log_bytes), [log] "i"(watch_log),
          [capacity] "i"(4 * log_capacity), [exec] "i"(kind_exec), [end] "i"(kind_end), [result] "i"(kind_result));
}

char program_name[80];
const uint8_t empty_command_tail[2] = {0x00, 0x0D};
ExecParameterBlock exec_block;

// The first word of our command tail (PSP offset 80h: length, then text).
void read_program_name() {
    uint16_t psp = program_segment();
    uint8_t length = far_peek8(psp, 0x80);
    int at = 0;
    for (uint8_t i = 0; i < length && at < 79; ++i) {
        char c = static_cast<char>(far_peek8(psp, 0x81 + i));
        if (c == ' ' || c == '\t') {
            if (at > 0) break;
            continue;
        }
        program_name[at++] = c;
    }
    program_name[at] = 0;
}

void print_log() {
    for (uint16_t i = 0; i < watch_log_bytes / 2; i += 2) {
        uint16_t kind = watch_log[i];
        uint16_t value = watch_log[i + 1];
        if (kind == kind_exec) {
            line_text("EXEC ");
            line_hex(value, 2);
        } else if (kind == kind_end) {
            line_text("END ");
            line_hex(value, 2);
        } else {
            line_text("RESULT ");
            line_hex(value, 4);
        }
        line_print();
    }
}

void watch_int21() {
    dos_resize(program_segment(), 0x1000);  // the rest is for the program we run
    read_program_name();
    FarAddress tail = far_address(near_data_segment(),
                                  static_cast<uint16_t>(reinterpret_cast<uintptr_t>(empty_command_tail)));
    exec_block = {0, tail, tail, tail};

    interrupts_disable();
    dos_handler = vector_get(0x21);
    vector_set(0x21, entry_address(watch_entry));
    interrupts_enable();

    dos_exec(program_name, &exec_block);

    interrupts_disable();
    vector_set(0x21, dos_handler);
    interrupts_enable();
    print_log();
}
}  // namespace

PROGRAM_ENTRY(watch_int21)
