// The player's constant tables, shared by the compiler (note names, sample
// rates) and the preview renderer (the playback model).
#pragma once

#include <array>
#include <cstdint>

namespace modc {

inline constexpr int note_count = 36;  // C-1 .. B-3
inline constexpr int lowest_period = 113;
inline constexpr int highest_period = 856;

// Periods by finetune row (0..15; 8..15 are -8..-1) and note index 0..35.
extern const std::array<std::array<uint16_t, note_count>, 16> finetune_periods;

// Half a sine wave, 0..255, for vibrato.
extern const std::array<uint8_t, 32> vibrato_table;

// Card volume levels for the channel volumes 0..63.
extern const std::array<uint16_t, 64> volume_table;

// The note index a period belongs to: the largest n whose finetune-0 period
// is at least p. Periods above 856 give 0.
int period_note_index(int period);

// The card's frequency-control value for a period (0 below 108).
uint16_t frequency_control(int period);

// The card's mixing rate with 20 active voices, and the rate at which a
// frequency-control value plays a sample, in samples a second.
inline constexpr double card_mix_rate = 617400.0 / 20.0;
inline double playback_rate(uint16_t fc) { return fc * card_mix_rate / 1024.0; }

// The sample rate at which a note (index 0..35) plays at finetune 0.
inline double note_rate(int note_index) {
    return playback_rate(frequency_control(finetune_periods[0][note_index]));
}

}  // namespace modc
