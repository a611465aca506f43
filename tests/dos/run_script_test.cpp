// tools/dosbox/run.sh itself: what keeps a CI run from hanging, and the
// sound capture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/dosbox/dosbox_session.h"

namespace {
namespace fs = std::filesystem;

TEST(DosboxRunScript, EndsASessionThatWaitsForeverAfterItsTimeout) {
    DosboxSession session;
    auto start = std::chrono::steady_clock::now();
    // The run is cut off after 3 seconds, and 124 is the status expected for a session ended that
    // way.
    EXPECT_EQ(session.run({"PAUSE"}, 3), 124) << session.describe();  // no key ever comes headless
    // The bound is far above the 3-second limit to leave room for start-up, yet still catches a
    // session that lingers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(DosboxRunScript, CapturesTheSoundOutputToAFile) {
    DosboxSession session;
    const std::string launcher = session.add_launcher(fs::path(DOS_IMAGE_DIR) / "LAUNCHER.COM");
    fs::path capture = session.root() / "sound.raw";
    ASSERT_EQ(session.run({launcher}, 60, {"-a", capture.string()}), 0) << session.describe();
    ASSERT_TRUE(fs::exists(capture)) << session.describe();
    EXPECT_GT(fs::file_size(capture), 0u);
    EXPECT_EQ(fs::file_size(capture) % 4, 0u) << "not whole 16-bit stereo frames";
}
}  // namespace
