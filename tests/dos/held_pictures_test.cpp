// The frame probe's count of the retraces between two returns of the
// intro's waits, from the display's timing: a refresh of 17025 PIT clocks,
// a retrace 12 lines (453 clocks) after the last picture line's blanking
// begins, the next picture line 37 lines (1399 clocks) after the retrace.
#include <gtest/gtest.h>

#include "tests/dos/programs/held_pictures.h"

namespace {
struct Case {
    const char* what;
    uint32_t since;
    bool after_retrace_wait;
    uint32_t retraces;
};

constexpr uint32_t r = refresh_clocks;
constexpr uint32_t late = 900;  // an interrupt served before the clock was read

const Case cases[] = {
    {"the next retrace", r, true, 1},
    {"the next retrace, this return read late", r + late, true, 1},
    {"the next retrace, the one before read late", r - late, true, 1},
    {"one retrace skipped", 2 * r, true, 2},
    {"one skipped, read late", 2 * r + late, true, 2},
    {"one skipped, the one before read late", 2 * r - late, true, 2},
    {"two skipped", 3 * r, true, 3},
    {"a pause that ended on the last picture line", 453, false, 1},
    {"a pause that ended on the first picture line", r - 1399, false, 1},
    {"after a pause, a retrace skipped", r + 453, false, 2},
    {"after a pause, two skipped", 2 * r + 453, false, 3},
};

TEST(HeldPictures, CountsTheRetracesBetweenTwoReturns) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(retraces_between(c.since, c.after_retrace_wait), c.retraces);
    }
}
}  // namespace
