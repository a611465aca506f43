// The player's pitches as the compiler needs them (note names, sample
// rates), taken from the launcher's own tables: the finetune-0 periods of its
// 36 notes and the card's frequency control for a period.
#pragma once

#include <cstdint>

namespace modc {

inline constexpr int note_count = 36;  // C-1 .. B-3

// The period of a note (index 0..35) at finetune 0.
int note_period(int note_index);

// The card's frequency-control value for a period (0 below 108), from the
// launcher's frequency table.
uint16_t frequency_control(int period);

// The card's mixing rate with the launcher's active voices, and the rate at
// which a frequency-control value plays a sample, in samples a second.
double card_mix_rate();
inline double playback_rate(uint16_t fc) { return fc * card_mix_rate() / 1024.0; }

// The sample rate at which a note (index 0..35) plays at finetune 0.
inline double note_rate(int note_index) { return playback_rate(frequency_control(note_period(note_index))); }

}  // namespace modc
