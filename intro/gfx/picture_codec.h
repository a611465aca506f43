// Pictures are stored run-length coded, the body of a 320x200 8-bit PCX
// file: a byte with bits 7 and 6 both set is a run of (byte AND 3Fh) pixels
// of the next byte's value; any other byte is one pixel. The codes yield
// the 64000 pixels and a marker byte 0Ch at offset 64000; a PicturePalette
// follows right after the marker.
#pragma once
#include <stdint.h>

#include "frame.h"

// Expands `source` into `target` and leaves its palette, in DAC form, in
// palette_buffer. Only offsets below 64000 are stored; the marker and any
// run past the end are read, not written. Nothing goes to the DAC.
void decode_picture(const uint8_t* source, Frame target);

// Writes DAC entries 0..255 from a palette in picture form (768 bytes of
// 8-bit components), each shifted right by 2.
void load_palette(const uint8_t* picture_palette);
