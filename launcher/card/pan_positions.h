// Puts the voice of each of the song's channel_count channels at its place,
// from the row of pan_table for that many channels.
#pragma once
void pan_positions_set();
