// A launcher run as the session puts it together: the module given in place
// of the folder's, the idle intro's time, the hooks lent for the run alone,
// the sound to the run's end, the run's end as it happened, a second run
// from the launcher's load-time data, and the built-in intro that the page
// runs whatever its folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/session/built_in_intro.h"
#include "app/session/idle_intro.h"
#include "app/session/launcher_session.h"
#include "launcher/launcher_texts.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr Nanoseconds second = nanoseconds_per_second;

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A module whose one sample is `words` long, a note of it on the first row.
std::vector<uint8_t> module_with_sample_of(uint16_t words) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.blank_patterns().song(1, 0).orders({0});
    b.sample(1, {.words = words, .volume = 64, .loop_start = 0, .loop_length = words});
    b.note(0, 0, 0, 1, 428);
    return b.bytes();
}

LauncherSetup setup_in(const TempFolder& folder, LauncherIntro intro) {
    LauncherSetup setup;
    setup.folder = folder.path();
    setup.intro = intro;
    return setup;
}

std::string closing_message() {
    const std::string all(end_message);
    return all.substr(0, all.size() - 1);  // without the "$" terminator
}

// Counts the frames shown and the sound handed on.
struct Watcher : Face, AudioSink {
    uint64_t frames = 0;
    uint64_t sound_frames = 0;
    void on_frame(VirtualPc&) override { ++frames; }
    void on_audio(const int16_t*, size_t count, uint32_t) override { sound_frames += count; }
};

// Counts port accesses.
struct PortCount : PortObserver {
    uint64_t accesses = 0;
    void on_port(uint16_t, bool, bool, uint16_t) override { ++accesses; }
};

TEST(LauncherSession, PlaysTheModuleGivenInPlaceOfTheFoldersAndLeavesTheFolderAsItIs) {
    TempFolder folder, elsewhere("elsewhere");
    write_bytes(folder.path() / module_file_name, module_with_sample_of(100));
    write_bytes(elsewhere.path() / "song.mod", module_with_sample_of(300));
    for (bool given : {false, true}) {
        LauncherSetup setup = setup_in(folder, idle_intro(second / 10));
        if (given) setup.module = elsewhere.path() / "song.mod";
        LauncherSession session(setup);
        session.pc.bios.press_key(' ');
        EXPECT_EQ(session.run().status, 0);
        EXPECT_EQ(player.load_error, 0) << given;
        EXPECT_EQ(player.samples[0].length, given ? 600 : 200) << "bytes of the sample loaded";
    }
    EXPECT_EQ(fs::file_size(folder.path() / module_file_name), module_with_sample_of(100).size());
}

TEST(LauncherSession, TheIdleIntroLetsItsTimePassAndTheEndSaysWhatTheRunDid) {
    struct Run {
        LauncherEnd end;
        uint64_t frames_seen;
    };
    auto run_for = [](Nanoseconds length) {
        TempFolder folder;
        write_bytes(folder.path() / module_file_name, module_with_sample_of(100));
        LauncherSession session(setup_in(folder, idle_intro(length)));
        session.pc.bios.press_key(' ');
        Watcher watcher;
        Run run;
        run.end = session.run({&watcher});
        run.frames_seen = watcher.frames;
        return run;
    };
    Run short_run = run_for(2 * second), long_run = run_for(5 * second);
    EXPECT_TRUE(idle_intro_ran());
    for (const Run& run : {short_run, long_run}) {
        EXPECT_EQ(run.end.status, 0);
        EXPECT_FALSE(run.end.stopped);
        EXPECT_EQ(run.end.console_text, closing_message());
        EXPECT_EQ(run.end.frames, run.frames_seen);
    }
    // Three seconds more under the launcher's timer of about 1000 interrupts a second.
    EXPECT_NEAR(static_cast<double>(long_run.end.virtual_time - short_run.end.virtual_time) / second, 3.0, 0.01);
    EXPECT_NEAR(static_cast<double>(long_run.end.timer_interrupts - short_run.end.timer_interrupts), 3000.0, 30.0);
    // The VGA's 70 frames a second go on throughout.
    EXPECT_NEAR(static_cast<double>(long_run.end.frames - short_run.end.frames), 210.0, 3.0);
}

// Ends the run from the face as soon as it is asked, as Escape in the window does.
struct StopAtOnce : Face {
    bool on_pace(VirtualPc&) override { return true; }
};

TEST(LauncherSession, ARunStoppedFromOutsideSaysSo) {
    TempFolder folder;
    LauncherSession session(setup_in(folder, idle_intro(10 * second)));
    StopAtOnce face;
    LauncherEnd end = session.run({&face});
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(end.stopped);
    EXPECT_LT(end.virtual_time, second);
}

TEST(LauncherSession, LendsItsHooksForTheRunAloneAndKeepsWhatWasSetBefore) {
    TempFolder folder;
    LauncherSession session(setup_in(folder, idle_intro(second / 2)));
    session.pc.bios.press_key(' ');
    PortCount before_run, lent;
    session.pc.machine.ports.set_observer(&before_run);
    Watcher watcher;
    session.run({&watcher, &watcher, &lent});
    EXPECT_EQ(before_run.accesses, 0u) << "the run's own observer is the one lent";
    EXPECT_GT(lent.accesses, 0u);
    EXPECT_GT(watcher.sound_frames, 0u);

    // After the run, the machine goes on without them.
    const uint64_t accesses = lent.accesses, frames = watcher.frames, sound = watcher.sound_frames;
    session.pc.machine.ports.in8(0x3DA);
    session.pc.machine.spend(second);
    session.pc.machine.card.flush();
    EXPECT_EQ(lent.accesses, accesses);
    EXPECT_EQ(watcher.frames, frames);
    EXPECT_EQ(watcher.sound_frames, sound);

    // A run given no observer leaves the one set on the PC.
    LauncherSession again(setup_in(folder, idle_intro(second / 2)));
    again.pc.bios.press_key(' ');
    again.pc.machine.ports.set_observer(&before_run);
    again.run();
    EXPECT_GT(before_run.accesses, 0u);
    again.pc.machine.ports.set_observer(nullptr);
}

TEST(LauncherSession, TheWholeSoundReachesTheSinkUpToTheRunsEnd) {
    TempFolder folder;
    write_bytes(folder.path() / module_file_name, module_with_sample_of(2000));
    LauncherSession session(setup_in(folder, idle_intro(second)));
    session.pc.bios.press_key(' ');
    Watcher watcher;
    session.run({nullptr, &watcher, nullptr, true});
    session.pc.machine.card.sync();
    EXPECT_GT(watcher.sound_frames, 0u);
    EXPECT_EQ(watcher.sound_frames, session.pc.machine.card.frames_rendered());
}

TEST(LauncherSession, ASecondRunStartsFromTheLaunchersLoadTimeData) {
    TempFolder with_module, without;
    write_bytes(with_module.path() / module_file_name, module_with_sample_of(100));
    {
        LauncherSession session(setup_in(with_module, idle_intro(second / 10)));
        session.pc.bios.press_key(' ');
        session.run();
        ASSERT_EQ(player.samples[0].length, 200);
    }
    LauncherSession session(setup_in(without, idle_intro(second / 10)));
    session.pc.bios.press_key(' ');
    session.run();
    EXPECT_EQ(player.samples[0].length, 0) << "the first run's sample in the second run's record";
}

// Counts the intro's first step: it blacks out the palette through the DAC's index port.
struct DacWrites : PortObserver {
    int index_writes = 0;
    void on_port(uint16_t port, bool write, bool, uint16_t) override {
        if (write && port == 0x3C8) ++index_writes;
    }
};

// Stops the run once the intro is under way.
struct StopAfterFrames : Face {
    uint64_t frames = 0;
    void on_frame(VirtualPc& pc) override {
        if (++frames == 10) pc.machine.halt(0);
    }
};

TEST(LauncherSession, TheBuiltInIntroUncheckedRunsWhateverTheFolderHolds) {
    // As on the page: no pilmo.dat in the folder at all.
    TempFolder folder;
    LauncherSession session(setup_in(folder, built_in_intro_unchecked()));
    DacWrites dac;
    StopAfterFrames face;
    LauncherEnd end = session.run({&face, nullptr, &dac});
    EXPECT_TRUE(end.stopped);
    EXPECT_GE(dac.index_writes, 1);
}

}  // namespace
