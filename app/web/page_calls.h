// The web page's calls between the machine and its script (page.js).
#pragma once
#include <cstddef>
#include <cstdint>

// What the machine asks of the page's script (page.js), and tells it.
// Each is a call into the script's hooks of this instance of the module.
extern "C" {
// Shows a picture of `width` x `height` RGBA pixels on the canvas.
void page_present(const uint8_t* rgba, int width, int height);
// Shows what lies over the picture (OverlayPicture), `width` x `height`
// RGBA pixels with transparency, never a part of the picture itself.
void page_overlay(const uint8_t* rgba, int width, int height);
// The frame now on show, by its number, for a look from outside.
void page_frame_shown(double number);
// The next key the page has for the machine, as scan code << 8 | ASCII;
// -1 when there is none.
int page_next_key();
// Whether the programs wait for a key: then every key goes to them.
void page_set_key_wait(int waiting);
// The viewer's requests: page_paused while paused, page_end_asked once
// the run is to end.
int page_control();
// Interleaved stereo samples, full scale +-1, at the sound output's rate.
void page_sound(const float* left_right, int frames);
int page_sound_rate_hz();  // 0: no sound output
int page_sound_running();  // whether the output plays (and so keeps time)
double page_sound_queued_seconds();
double page_now_ms();
// The next `size` bytes of a recorded run's sound (stream 0: what audio.wav
// holds after its header) or frames (stream 1: what frames.raw holds), for
// the page to take their SHA-256 of.
void page_record(int stream, const uint8_t* bytes, size_t size);
// The line the page shows of the module it gave: the loader refused it
// (its error named), or read it without a signature.
void page_module_line(const char* line);
// Hands control to the browser for `ms` milliseconds (0: only until
// whatever is waiting has run); the machine goes on where it stood.
void page_wait(int ms);
}

constexpr int page_paused = 1;
constexpr int page_end_asked = 2;
