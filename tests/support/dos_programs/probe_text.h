// One line of output at a time for the DOS probes: text and hex numbers,
// printed with DOS function 09h and ended with carriage return, line feed.
#pragma once
#include <stdint.h>

void line_text(const char* text);
void line_hex(uint32_t value, int digits);
void line_print();

// Labelled numbers, each its label and then `digits` hex digits.
struct LineField {
    const char* label;
    uint32_t value;
};
void line_fields(const LineField* fields, int count, int digits);

// One check's line: "<check>: OK" or "<check>: FAILED".
void line_check(const char* check, bool ok);
