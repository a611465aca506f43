// The start-up code of the DOS images in DOSBox, through STARTCHK.COM.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
const std::filesystem::path probes = DOS_PROBE_DIR;

constexpr char all_checks_passed[] =
    "STATIC CONSTRUCTORS RAN: OK\r\n"
    "BSS ZEROED: OK\r\n"
    "DS = ES = SS = CS: OK\r\n"
    "STACK ABOVE BSS IN THE SEGMENT: OK\r\n"
    "DONE\r\n";

TEST(StartUpInDosbox, GivesEveryRunZeroedDataConstructorsAndItsOwnStack) {
    DosboxSession session;
    session.add_copy(probes / "STARTCHK.COM", "STARTCHK.COM");
    // The second run loads where the first one left its .bss dirty.
    ASSERT_EQ(session.run({"STARTCHK.COM > FIRST.TXT", "STARTCHK.COM > SECOND.TXT"}, 60), 0) << session.describe();
    EXPECT_EQ(session.read("FIRST.TXT"), all_checks_passed);
    EXPECT_EQ(session.read("SECOND.TXT"), all_checks_passed);
}

TEST(StartUpInDosbox, RefusesToStartWithLessMemoryThanTheProgramNeeds) {
    DosboxSession session;
    session.add_copy(probes / "BIGCHK.COM", "BIGCHK.COM");
    session.add_copy(probes / "WATCH21.COM", "WATCH21.COM");
    ASSERT_EQ(session.run({"WATCH21.COM BIGCHK.COM > OUT.TXT"}, 60), 0) << session.describe();
    // It ends at once with return code FFh and prints nothing.
    EXPECT_EQ(session.read("OUT.TXT"), "EXEC 00\r\nEND FF\r\nRESULT 0000\r\n");
}
}  // namespace
