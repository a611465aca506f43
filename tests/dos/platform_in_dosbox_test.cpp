// The far memory, port and DOS calls of platform/ in real mode, through
// PLATCHK.COM, which prints one line per check.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
const std::filesystem::path probes = DOS_PROBE_DIR;

// Compared as a whole, so the order, the wording and the CR LF line ends all count. The probe
// prints an extra OPEN DATA.BIN line when that file cannot be opened, which is therefore absent
// here.
constexpr char all_checks_passed[] =
    "ALLOCATE 192 KB: OK\r\n"
    "FILL OF 192 KB: OK\r\n"
    "FILL ACROSS 64 KB: OK\r\n"
    "WORD ACROSS 64 KB: OK\r\n"
    "SEGMENT AND OFFSET FOLDED: OK\r\n"
    "COPY OF MORE THAN 64 KB: OK\r\n"
    "FILL AND COPY OF ODD LENGTHS: OK\r\n"
    "OVERLAPPING COPY RUNS FORWARD: OK\r\n"
    "ROWS COPIED AT THEIR STRIDES: OK\r\n"
    "NEAR DATA OUT AND BACK ACROSS 64 KB: OK\r\n"
    "ALLOCATE TOO MUCH: NOT ENOUGH MEMORY, NO SEGMENT: OK\r\n"
    "RESIZE BEYOND FREE MEMORY: NOT ENOUGH MEMORY: OK\r\n"
    "RESIZE SMALLER: OK\r\n"
    "FREE A NON-BLOCK: INVALID BLOCK: OK\r\n"
    "OPEN A MISSING FILE: FILE NOT FOUND: OK\r\n"
    "READ NEAR: OK\r\n"
    "READ FAR: OK\r\n"
    "READ UP TO THE END: OK\r\n"
    "READ AT THE END: NOTHING: OK\r\n"
    "SEEK TO THE START: OK\r\n"
    "CLOSE: OK\r\n"
    "READ AFTER CLOSE: INVALID HANDLE, NOTHING READ: OK\r\n"
    "CLOSE AGAIN: INVALID HANDLE: OK\r\n"
    "FREE: OK\r\n"
    "BYTES FROM MEMORY TO A PORT IN ORDER: OK\r\n"
    "NO PORT WRITE BEYOND THE BYTES: OK\r\n"
    "DONE\r\n";

TEST(PlatformInDosbox, FarMemoryAndDosCallsGiveTheirResultsAndErrors) {
    DosboxSession session;
    session.add_copy(probes / "PLATCHK.COM", "PLATCHK.COM");
    std::string data;
    // Bytes wrap at 256: i = 36 gives 255 and i = 37 gives 262, stored as 6. As 7 is odd, the
    // pattern repeats after 256 bytes, so a read that starts a few bytes off does not match. The
    // probe reads 100 bytes near, then 350 far, which leaves 50 of the 500 for the read up to the
    // end.
    for (int i = 0; i < 500; ++i) data += static_cast<char>(i * 7 + 3);  // as platform_check.h says
    session.add_text("DATA.BIN", data);
    ASSERT_EQ(session.run({"PLATCHK.COM > OUT.TXT"}, 60), 0) << session.describe();
    // A missing OUT.TXT yields an empty optional, which is unequal to the text and fails too.
    EXPECT_EQ(session.read("OUT.TXT"), all_checks_passed);
}
}  // namespace
