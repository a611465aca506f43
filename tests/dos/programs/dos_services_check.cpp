// The DOS services' results and error codes in real mode: memory blocks
// and a file read near, far, again from the start and after closing.
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform_check.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
uint8_t buffer[120];

bool matches_file(const uint8_t* bytes, uint16_t count, uint16_t file_offset) {
    for (uint16_t i = 0; i < count; ++i) {
        if (bytes[i] != data_file_byte(file_offset + i)) return false;
    }
    return true;
}
}  // namespace

void dos_memory_checks(uint16_t block) {
    uint16_t segment = 0x1234;
    line_check("ALLOCATE TOO MUCH: NOT ENOUGH MEMORY, NO SEGMENT",
               dos_allocate(0xFFFF, &segment) == dos_error::not_enough_memory && segment == 0x1234);
    line_check("RESIZE BEYOND FREE MEMORY: NOT ENOUGH MEMORY",
               dos_resize(block, 0xFFFF) == dos_error::not_enough_memory);
    line_check("RESIZE SMALLER", dos_resize(block, check_block_paragraphs - 0x100) == 0);
    // Our program segment prefix is not the start of a memory block.
    line_check("FREE A NON-BLOCK: INVALID BLOCK", dos_free(program_segment() + 1) == dos_error::invalid_block);
}

void dos_file_checks(uint16_t block) {
    uint16_t handle = 0xFFFF;
    line_check("OPEN A MISSING FILE: FILE NOT FOUND",
               dos_open_read("NOFILE.BIN", &handle) == dos_error::file_not_found && handle == 0xFFFF);
    if (dos_open_read("DATA.BIN", &handle) != 0) {
        line_check("OPEN DATA.BIN", false);
        return;
    }

    uint16_t got = 0;
    bool ok = dos_read_near(handle, buffer, 100, &got) == 0 && got == 100 && matches_file(buffer, 100, 0);
    line_check("READ NEAR", ok);

    // Into the far block just below a 64 KB boundary, addressed as segment:offset.
    far_fill(block, 0, 0, 0x20200);
    ok = dos_read_far(handle, block + 0x1FFF, 8, 350, &got) == 0 && got == 350;
    for (uint16_t i = 0; i < 350 && ok; ++i) ok = far_peek8(block, 0x1FFF8 + i) == data_file_byte(100 + i);
    line_check("READ FAR", ok);

    ok = dos_read_near(handle, buffer, 120, &got) == 0 && got == data_file_size - 450 &&
         matches_file(buffer, got, 450);
    line_check("READ UP TO THE END", ok);
    line_check("READ AT THE END: NOTHING", dos_read_near(handle, buffer, 10, &got) == 0 && got == 0);

    ok = dos_seek_start(handle) == 0 && dos_read_near(handle, buffer, 10, &got) == 0 && got == 10 &&
         matches_file(buffer, 10, 0);
    line_check("SEEK TO THE START", ok);

    line_check("CLOSE", dos_close(handle) == 0);
    got = 77;
    line_check("READ AFTER CLOSE: INVALID HANDLE, NOTHING READ",
               dos_read_near(handle, buffer, 10, &got) == dos_error::invalid_handle && got == 0);
    line_check("CLOSE AGAIN: INVALID HANDLE", dos_close(handle) == dos_error::invalid_handle);
}
