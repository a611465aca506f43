#pragma once
// The DOS services both programs use (interrupt 21h). Every call that can
// fail returns the DOS error code, 0 for success.
#include <stdint.h>
#include "interrupts.h"

namespace dos_error {
constexpr uint16_t file_not_found = 2;
constexpr uint16_t invalid_handle = 6;
constexpr uint16_t not_enough_memory = 8;
constexpr uint16_t invalid_block = 9;
constexpr uint16_t invalid_format = 11;
}  // namespace dos_error

// The load-and-execute parameter block, laid out as DOS reads it.
struct __attribute__((packed)) ExecParameterBlock {
    uint16_t environment_segment;  // 0: the child gets a copy of ours
    FarAddress command_tail;
    FarAddress first_fcb;
    FarAddress second_fcb;
};

// Declared once for both builds; the DOS build defines them inline (and
// load and execute in dos_exec.cpp).

// Memory blocks, in paragraphs of 16 bytes (48h, 49h, 4Ah).
uint16_t dos_allocate(uint16_t paragraphs, uint16_t* segment);
uint16_t dos_free(uint16_t segment);
uint16_t dos_resize(uint16_t segment, uint16_t paragraphs);

// Files, read only (3Dh, 3Fh, 42h, 3Eh). Names are zero-terminated.
uint16_t dos_open_read(const char* name, uint16_t* handle);
uint16_t dos_read_far(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count, uint16_t* bytes_read);
uint16_t dos_read_near(uint16_t handle, void* to, uint16_t count, uint16_t* bytes_read);
uint16_t dos_seek_start(uint16_t handle);
uint16_t dos_close(uint16_t handle);

// Load and execute a child program (4B00h); returns when it has ended.
uint16_t dos_exec(const char* name, const ExecParameterBlock* block);

// Console: a "$"-terminated string to standard output (09h); one key from
// standard input, without echo (08h).
void dos_print(const char* text);
uint8_t dos_read_key();

// Terminate the running program with a return code (4Ch).
[[noreturn]] void dos_terminate(uint8_t return_code);

// The running program's own segment (its program segment prefix) and the
// segment its near data lives in, for building far pointers to statics.
uint16_t program_segment();
uint16_t near_data_segment();

#if defined(PLATFORM_DOS)
#include "dos/dos_services_inline.h"
#endif
