// The launcher's whole run on the virtual PC: with and without the intro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher/launcher_texts.h"
#include "platform/dos_services.h"
#include "platform/host/virtual_pc.h"

extern "C" void program_main();  // the launcher

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("launcher-run-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// Counts writes to the DAC's index port: the intro starts by blacking out the palette.
struct DacWrites : PortObserver {
    int index_writes = 0;
    void on_port(uint16_t port, bool write, bool, uint16_t) override {
        if (write && port == 0x3C8) ++index_writes;
    }
};

std::string expected_message() {
    const std::string all(end_message);
    return all.substr(0, all.size() - 1);  // without the "$" terminator
}

uint32_t largest_free_seen_by_child = 0;
uint16_t child_psp = 0;
uint16_t child_block_size = 0;
uint16_t parent_block_size = 0;
void child_that_fails() {
    VirtualPc& pc = VirtualPc::current();
    largest_free_seen_by_child = pc.arena.largest_free();
    child_psp = pc.current_psp();
    child_block_size = pc.arena.size_of(child_psp);
    parent_block_size = pc.arena.size_of(pc.memory.read16(Memory::linear(child_psp, 0x16)));
    dos_terminate(7);
}

TEST(LauncherRun, WithoutIntroShowsTheClosingMessageTakesOneKeyAndReturnsZero) {
    Folder folder;
    VirtualPc pc(folder.path);
    pc.press_key('x');
    EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 0);
    EXPECT_EQ(pc.console_text(), expected_message());
    EXPECT_EQ(pc.keys_queued(), 0u);
    EXPECT_EQ(pc.memory.read8(0x449), 0x03);  // back in text mode
}

// At the key wait: the video mode, and whether the message's first line
// stands in the BIOS font on the graphics screen's top left.
struct ClosingScreen : Face {
    uint8_t mode = 0;
    int lit_pixels = 0;
    void on_key_wait(VirtualPc& pc) override {
        mode = pc.memory.read8(0x449);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8 * 20; ++x) lit_pixels += pc.memory.read8(0xA0000 + 320 * y + x) != 0;
        pc.press_key(' ');
    }
};

TEST(LauncherRun, ShowsTheClosingMessageOnTheGraphicsScreen) {
    Folder folder;
    VirtualPc pc(folder.path);
    ClosingScreen screen;
    pc.set_face(&screen);
    EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 0);
    EXPECT_EQ(screen.mode, 0x13);
    // "ROM BASIC NOT FOUND." drawn after the mode set cleared the screen.
    EXPECT_GT(screen.lit_pixels, 100);
    EXPECT_EQ(pc.memory.read8(0x449), 0x03);
}

TEST(LauncherRun, EndsOnlyAfterAKey) {
    Folder folder;
    VirtualPc pc(folder.path);  // no face: a wait for a key with none queued stops the machine
    EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 3);
    EXPECT_EQ(pc.console_text(), expected_message());
}

TEST(LauncherRun, RunsTheIntroModuleFromItsFolderWhateverTheCaseOfItsNameAndComesBack) {
    for (const char* name : {"pilmo.dat", "PILMO.DAT", "Pilmo.Dat"}) {
        Folder folder;
        fs::copy_file(PILMO_DAT_PATH, folder.path / name);
        VirtualPc pc(folder.path);
        DacWrites dac;
        pc.ports.set_observer(&dac);
        pc.press_key(' ');
        EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 0) << name;
        EXPECT_GE(dac.index_writes, 1) << name;
        EXPECT_EQ(pc.console_text(), expected_message()) << name;
        EXPECT_EQ(pc.keys_queued(), 0u) << name;  // the key pressed before the intro waits for the launcher
    }
}

TEST(LauncherRun, AnIntroThatIsNoProgramIsPassedOver) {
    Folder folder;
    std::ofstream(folder.path / "pilmo.dat") << "not a program";
    VirtualPc pc(folder.path);
    pc.press_key(' ');
    EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 0);
    EXPECT_EQ(pc.console_text(), expected_message());
}

TEST(LauncherRun, TheIntrosReturnCodeDoesNotMatterAndItGetsTheMemoryTheLauncherGaveBack) {
    Folder folder;
    VirtualPc pc(folder.path);
    pc.add_builtin_program("pilmo.dat", child_that_fails);
    pc.press_key(' ');
    EXPECT_EQ(pc.run(program_main, "LAUNCHER.COM"), 0);
    EXPECT_EQ(pc.console_text(), expected_message());
    EXPECT_NE(child_psp, 0);
    // The launcher keeps exactly 64 KB, and the intro's block is all the
    // rest but the two environments, each block behind its header.
    EXPECT_EQ(parent_block_size, 0x1000);
    uint32_t arena_paragraphs = VirtualPc::arena_end_segment - VirtualPc::arena_first_segment;
    EXPECT_EQ(child_block_size, arena_paragraphs - 2 * (1 + 0x10) - (1 + 0x1000) - 1);
    EXPECT_EQ(largest_free_seen_by_child, 0u);  // a .COM program is given the largest block
}

// A parent that leaves exactly `child_block` paragraphs for a child's block
// (after the child's environment) and runs pilmo.dat in it.
uint16_t child_block = 0;
uint16_t block_seen_by_child = 0;
bool child_ran = false;
void child_that_notes_its_block() {
    VirtualPc& pc = VirtualPc::current();
    child_ran = true;
    block_seen_by_child = pc.arena.size_of(pc.current_psp());
    dos_terminate(0);
}
void parent_that_leaves_a_block() {
    VirtualPc& pc = VirtualPc::current();
    pc.dos_resize(pc.current_psp(), 0x1000);
    // Free paragraphs after the filler: the environment (10h) and the
    // child's block, each behind its one-paragraph header.
    uint16_t filler = static_cast<uint16_t>(pc.arena.largest_free() - 0x12 - child_block);
    uint16_t segment = 0;
    ASSERT_EQ(pc.dos_allocate(filler, &segment), 0);
    EXPECT_EQ(pc.dos_exec("pilmo.dat", 0), 0);
    dos_terminate(0);
}

TEST(LauncherRun, AProgramGivenLessMemoryThanItNeedsEndsAtOnce) {
    struct Case {
        uint16_t block, needed;
        bool runs;
    };
    for (Case c : {Case{0x1FFF, 0x2000, false}, Case{0x2000, 0x2000, true}, Case{0x1000, 0x1000, true}}) {
        Folder folder;
        VirtualPc pc(folder.path);
        pc.add_builtin_program("pilmo.dat", child_that_notes_its_block, c.needed);
        child_block = c.block;
        child_ran = false;
        block_seen_by_child = 0;
        EXPECT_EQ(pc.run(parent_that_leaves_a_block, "PARENT.COM"), 0);
        EXPECT_EQ(child_ran, c.runs) << std::hex << c.block << " of " << c.needed;
        if (c.runs) EXPECT_EQ(block_seen_by_child, c.block);
    }
}

TEST(LauncherRun, TheIntroModuleNeeds2000hParagraphs) {
    // Its off-screen frame lies in the 64 KB above its own segment.
    Folder folder;
    fs::copy_file(PILMO_DAT_PATH, folder.path / "pilmo.dat");
    VirtualPc pc(folder.path);
    DacWrites dac;
    pc.ports.set_observer(&dac);
    child_block = 0x1FFF;
    EXPECT_EQ(pc.run(parent_that_leaves_a_block, "PARENT.COM"), 0);
    EXPECT_EQ(dac.index_writes, 0);
}

TEST(LauncherRun, TheBiosClockRunsOnTheDefaultTimerHandler) {
    Folder folder;
    VirtualPc pc(folder.path);
    uint32_t before = pc.bios_tick_count();
    pc.spend(nanoseconds_per_second);
    // 65536 / 1193182 s a tick: 18.2 in a second.
    EXPECT_EQ(pc.bios_tick_count() - before, 18u);
}

}  // namespace
