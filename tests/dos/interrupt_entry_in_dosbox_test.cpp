// The real-mode interrupt entry under a 1000 Hz timer in DOSBox: ENTRYCHK.COM
// checks it from both sides and prints one line per check.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
const std::filesystem::path probes = DOS_PROBE_DIR;

// The order must match the order in which ENTRYCHK.COM reports, since line i of the output is
// compared with entry i.
constexpr const char* checks[] = {
    "REGISTERS KEPT ON THE PROGRAM'S STACK",
    "REGISTERS KEPT ON A FOREIGN STACK",
    "BODY ON THE ENTRY'S OWN STACK",
    "BODY SEES DS = ES = SS = CS, DIRECTION CLEAR",
    "NESTED ENTRIES",
    "NESTED ENTRIES GO DEEPER ON THE OWN STACK",
    "PASSED ON AS OFTEN AS THE CLOCK TICKED",
};

// DOS ends lines with CR LF; getline removes the LF and the CR is dropped here. Empty text gives
// an empty list, so a missing output file fails at the line count.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(InterruptEntryInDosbox, KeepsRegistersUsesItsOwnStackNestsAndPassesOn) {
    DosboxSession session;
    session.add_copy(probes / "ENTRYCHK.COM", "ENTRYCHK.COM");
    ASSERT_EQ(session.run({"ENTRYCHK.COM > OUT.TXT"}, 60), 0) << session.describe();
    std::vector<std::string> lines = lines_of(session.read("OUT.TXT").value_or(""));
    // One line per check plus the final DONE. A mismatch must stop the test here, because the loop
    // below indexes lines without checking.
    ASSERT_EQ(lines.size(), std::size(checks) + 1) << session.describe();
    for (size_t i = 0; i < std::size(checks); ++i) {
        // The comparison ends at the opening parenthesis: the counts behind it depend on timing
        // and differ between runs.
        std::string passed = std::string(checks[i]) + ": OK (";
        EXPECT_EQ(lines[i].substr(0, passed.size()), passed) << lines[i];
    }
    EXPECT_EQ(lines.back(), "DONE");
}
}  // namespace
