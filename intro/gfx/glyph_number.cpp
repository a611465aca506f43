// Which font record draws each character.
#include "glyph_number.h"

uint8_t glyph_number(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A');
    switch (c) {
    case '.': return 26;
    case '!': return 27;
    case ':': return 28;
    case '2': return 29;
    case '4': return 30;
    case '5': return 31;
    case '8': return 32;
    case '9': return 33;
    default: return glyph_space;
    }
}
