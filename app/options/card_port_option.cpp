// --card-port read and described from the card driver's search range.
#include "card_port_option.h"

#include <cstdio>
#include <cstdlib>

#include "launcher/card/card_detect.h"

namespace {
constexpr uint16_t first_port = card_first_base_port;
constexpr uint16_t last_port = card_no_base_port - card_base_port_step;

std::string hex(uint16_t port) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", port);
    return text;
}
}  // namespace

bool parse_card_port(const std::string& text, uint16_t& port) {
    if (text == "none") {
        port = 0;
        return true;
    }
    if (text.size() != 3 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long p = std::strtoul(text.c_str(), nullptr, 16);
    if (p < first_port || p > last_port || (p - first_port) % card_base_port_step != 0) return false;
    port = static_cast<uint16_t>(p);
    return true;
}

std::string card_port_values() {
    std::string ports;
    for (uint16_t p = first_port; p <= last_port; p += card_base_port_step)
        ports += (ports.empty() ? "" : p == last_port ? " or " : ", ") + hex(p);
    return ports + " (hexadecimal), or none";
}

std::string card_port_help(uint16_t default_port) {
    return "  --card-port HEX    the sound card's base port, " + hex(first_port) + ".." + hex(last_port) +
           ", or none (default: " + (default_port ? hex(default_port) : std::string("none")) + ")\n";
}
