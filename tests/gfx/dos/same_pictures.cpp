// GFXSAME.COM: draws the test pictures with the DOS build of the graphics
// primitives and writes them, then palette_buffer, to PICTURES.BIN.
#include "intro/gfx/frame.h"
#include "platform/dos_services.h"
#include "platform/program_entry.h"
#include "../test_picture.h"

namespace {
// DOS's create (3Ch) and write (40h), which the programs themselves never need.
uint16_t file_create(const char* name, uint16_t* handle) {
    bool carry;
    uint16_t ax = 0x3C00;
    // DOS returns with carry clear and the handle in AX, or with carry set and an error code
    // there, so AX is both input and output. CX = 0 asks for plain attributes.
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax) : "c"(0), "d"(dos_detail::near_offset(name)) : "memory");
    if (!carry) *handle = ax;
    return carry ? ax : 0;
}

uint16_t file_write(uint16_t handle, const void* from, uint16_t count) {
    bool carry;
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "+a"(ax)
                 : "b"(handle), "c"(count), "d"(dos_detail::near_offset(from))
                 : "memory");
    // A full disk leaves carry clear but AX below the count, so a short write has to be turned
    // into an error here.
    return carry ? ax : (ax == count ? 0 : 0xFFFF);
}

uint8_t chunk[4000];

uint16_t write_far(uint16_t handle, uint16_t segment, uint32_t count) {
    for (uint32_t at = 0; at < count; at += sizeof chunk) {
        uint16_t n = static_cast<uint16_t>(count - at < sizeof chunk ? count - at : sizeof chunk);
        // The write call takes its data from DS:DX, so far memory goes through this near buffer:
        // 64000 bytes take 16 rounds of 4000.
        far_read_near(chunk, segment, at, n);
        if (uint16_t error = file_write(handle, chunk, n)) return error;
    }
    return 0;
}

void same_pictures() {
    Frame drawn = offscreen_frame();
    // 0x1000 paragraphs of 16 bytes put the second frame 64 KB above the first.
    Frame decoded{static_cast<uint16_t>(drawn.segment + 0x1000)};
    draw_test_pictures(drawn, decoded);
    uint16_t handle = 0;
    uint16_t error = file_create("PICTURES.BIN", &handle);
    // The first error skips the remaining writes and is the one reported.
    if (!error) error = write_far(handle, drawn.segment, frame_bytes);
    if (!error) error = write_far(handle, decoded.segment, frame_bytes);
    if (!error) error = file_write(handle, palette_buffer.bytes, palette_bytes);
    dos_close(handle);
    dos_print(error ? "WRITE FAILED\r\n$" : "WRITTEN\r\n$");
}
}  // namespace

PROGRAM_ENTRY(same_pictures)
