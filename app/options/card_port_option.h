// The --card-port option of every face that runs the launcher: a base port
// the card driver searches, in hexadecimal, or none. The range is the
// driver's own (launcher/card/card_detect.h).
#pragma once
#include <cstdint>
#include <string>

// Three hexadecimal digits naming a port the driver searches, or "none"
// (0: no card). False for anything else, leaving port as it was.
bool parse_card_port(const std::string& text, uint16_t& port);

// What the option takes, for a mistake's message:
// "210, 220, 230, 240, 250 or 260 (hexadecimal), or none".
std::string card_port_values();

// What a face says once when the option left the card out.
inline constexpr char no_card_notice[] = "--card-port none: no sound card in the PC, so the run is silent";

// The option's line in a face's --help, default_port its default.
std::string card_port_help(uint16_t default_port);
