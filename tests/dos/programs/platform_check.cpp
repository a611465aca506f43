// PLATCHK.COM: the far memory, port and DOS calls of platform/ in real
// mode. It prints "<check>: OK" or "<check>: FAILED" per check, then "DONE".
#include "platform/dos_services.h"
#include "platform/program_entry.h"
#include "platform_check.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
void platform_check() {
    dos_resize(program_segment(), 0x1000);  // DOS gave us all memory
    uint16_t block = 0;
    if (dos_allocate(check_block_paragraphs, &block) != 0) {
        line_check("ALLOCATE 192 KB", false);
    } else {
        line_check("ALLOCATE 192 KB", true);
        far_memory_checks(block);
        dos_memory_checks(block);
        dos_file_checks(block);
        line_check("FREE", dos_free(block) == 0);
    }
    port_checks();
    line_text("DONE");
    line_print();
}
}  // namespace

PROGRAM_ENTRY(platform_check)
