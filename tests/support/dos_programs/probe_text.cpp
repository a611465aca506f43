// The DOS probes' lines of text and hex numbers, through DOS function 09h.
#include "probe_text.h"

#include "platform/dos_services.h"

namespace {
constexpr int line_capacity = 100;
char line[line_capacity + 3];  // room for "\r\n$"
int line_length = 0;

void put(char c) {
    // Characters past the capacity are dropped, which keeps room for the line's ending.
    if (line_length < line_capacity) line[line_length++] = c;
}
}  // namespace

void line_text(const char* text) {
    while (*text) put(*text++);
}

void line_hex(uint32_t value, int digits) {
    // Highest digit first: 1A2Bh with two digits prints "2B".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) put("0123456789ABCDEF"[(value >> shift) & 15]);
}

void line_fields(const LineField* fields, int count, int digits) {
    for (int i = 0; i < count; ++i) {
        line_text(fields[i].label);
        line_hex(fields[i].value, digits);
    }
}

void line_print() {
    line[line_length++] = '\r';
    line[line_length++] = '\n';
    line[line_length] = '$';
    dos_print(line);
    line_length = 0;
}

void line_check(const char* check, bool ok) {
    line_text(check);
    line_text(ok ? ": OK" : ": FAILED");
    line_print();
}
