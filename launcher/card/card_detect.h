// Finding the card: a memory test at each candidate base port.
#pragma once
#include <stdint.h>

#include "launcher/player/player_state.h"

// Candidate base ports, searched upwards from the first.
constexpr uint16_t card_first_base_port = 0x210;
constexpr uint16_t card_base_port_step = 0x10;
constexpr uint16_t card_no_base_port = 0x270;  // where the search ends when nothing answered

// Searches 210h..260h and leaves the first port that answers in
// card_base_port, or 270h when none does.
bool card_detect();
// Whether the search found a card. Without one the launcher touches no card
// port after the search: the ports from 270h on are no card's (372h..377h
// are the second floppy controller's), so nothing may be written there.
inline bool card_found() { return player.card_base_port != card_no_base_port; }
// Whether a card answers at card_base_port. The card is left held in reset
// and card memory byte 0 at 00h.
bool card_probe();
// Seven reads of port 300h, the card's settling time after a reset.
void card_delay();
