// --card-port: the ports the card driver searches, 210h to 260h in steps of
// 10h, and none; anything else is refused and leaves the port as it was.
#include "app/options/card_port_option.h"

#include <gtest/gtest.h>

namespace {

TEST(CardPortOption, TakesTheSearchedPortsAndNone) {
    const struct {
        const char* text;
        bool ok;
        uint16_t port;
    } cases[] = {
        {"210", true, 0x210}, {"260", true, 0x260}, {"240", true, 0x240}, {"none", true, 0},
        {"200", false, 0},    {"270", false, 0},    {"245", false, 0},    {"2600", false, 0},
        {"24", false, 0},     {"", false, 0},       {"0x240", false, 0},  {"+240", false, 0},
        {" 240", false, 0},   {"NONE", false, 0},   {"2g0", false, 0},    {"-210", false, 0},
    };
    for (const auto& c : cases) {
        uint16_t port = 0x1234;
        EXPECT_EQ(parse_card_port(c.text, port), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(port, c.ok ? c.port : 0x1234) << '"' << c.text << '"';
    }
}

TEST(CardPortOption, SaysTheRangeInHelpAndInMistakes) {
    EXPECT_EQ(card_port_values(), "210, 220, 230, 240, 250 or 260 (hexadecimal), or none");
    EXPECT_EQ(card_port_help(0x240),
              "  --card-port HEX    the sound card's base port, 210..260, or none (default: 240)\n");
    EXPECT_NE(card_port_help(0).find("(default: none)"), std::string::npos);
}

}  // namespace
