// The launcher's whole run on the virtual PC: with and without the intro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/session/built_in_intro.h"
#include "app/session/launcher_session.h"
#include "launcher/launcher_texts.h"
#include "platform/dos_services.h"
#include "platform/host/bios/bios_data_area.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A launcher run in `folder`, with `intro` as what exec of pilmo.dat runs.
LauncherSetup setup_in(const TempFolder& folder, LauncherIntro intro = {}) {
    LauncherSetup setup;
    setup.folder = folder.path();
    setup.intro = intro;
    return setup;
}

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
    largest_free_seen_by_child = pc.dos.arena.largest_free();
    child_psp = pc.dos.current_psp();
    child_block_size = pc.dos.arena.size_of(child_psp);
    parent_block_size = pc.dos.arena.size_of(pc.machine.memory.read16(Memory::linear(child_psp, 0x16)));
    dos_terminate(7);
}

TEST(LauncherRun, WithoutIntroShowsTheClosingMessageTakesOneKeyAndReturnsZero) {
    TempFolder folder;
    LauncherSession session(setup_in(folder));
    session.pc.bios.press_key('x');
    LauncherEnd end = session.run();
    EXPECT_EQ(end.status, 0);
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.console_text, expected_message());
    EXPECT_EQ(session.pc.bios.keys_queued(), 0u);
    EXPECT_EQ(session.pc.machine.memory.read8(bios_data::video_mode), 0x03);  // back in text mode
}

// At the key wait: the video mode, and whether the message's first line
// stands in the BIOS font on the graphics screen's top left.
struct ClosingScreen : Face {
    uint8_t mode = 0;
    int lit_pixels = 0;
    void on_key_wait(VirtualPc& pc) override {
        mode = pc.machine.memory.read8(bios_data::video_mode);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8 * 20; ++x) lit_pixels += pc.machine.memory.read8(0xA0000 + 320 * y + x) != 0;
        pc.bios.press_key(' ');
    }
};

TEST(LauncherRun, ShowsTheClosingMessageOnTheGraphicsScreen) {
    TempFolder folder;
    LauncherSession session(setup_in(folder));
    ClosingScreen screen;
    EXPECT_EQ(session.run({&screen}).status, 0);
    EXPECT_EQ(screen.mode, 0x13);
    // "ROM BASIC NOT FOUND." drawn after the mode set cleared the screen.
    EXPECT_GT(screen.lit_pixels, 100);
    EXPECT_EQ(session.pc.machine.memory.read8(bios_data::video_mode), 0x03);
}

TEST(LauncherRun, EndsOnlyAfterAKey) {
    TempFolder folder;
    LauncherSession session(setup_in(folder));
    LauncherEnd end = session.run();  // no face: a wait for a key with none queued stops the machine
    EXPECT_EQ(end.status, 3);
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(end.console_text, expected_message());
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A linked-in program, and the file that stands for it.
const std::vector<uint8_t> image_bytes = {'a', ' ', 't', 'e', 's', 't', ' ', 'i', 'm', 'a', 'g', 'e'};
bool image_program_ran = false;
void image_program() {
    image_program_ran = true;
    dos_terminate(0);
}
LauncherIntro test_image() {
    static const ImageFile file = [] {
        Sha256 hash;
        hash.add(image_bytes.data(), image_bytes.size());
        return ImageFile{image_bytes.size(), hash.finish()};
    }();
    return {image_program, 0x1000, &file};
}

TEST(LauncherRun, RunsALinkedInProgramWhenTheFolderHoldsItsImageWhateverTheCaseOfItsName) {
    for (const char* name : {"pilmo.dat", "PILMO.DAT", "Pilmo.Dat"}) {
        TempFolder folder;
        write_bytes(folder.path() / name, image_bytes);
        LauncherSession session(setup_in(folder, test_image()));
        image_program_ran = false;
        session.pc.bios.press_key(' ');
        LauncherEnd end = session.run();
        EXPECT_EQ(end.status, 0) << name;
        EXPECT_TRUE(image_program_ran) << name;
        EXPECT_EQ(end.console_text, expected_message()) << name;
        EXPECT_EQ(session.pc.bios.keys_queued(), 0u)
            << name;  // the key pressed before the intro waits for the launcher
        EXPECT_EQ(session.pc.machine.pic.unmatched_ends(), 0u) << name;  // every interrupt acknowledged once
    }
}

// What lies in the folder as pilmo.dat, other than the program's image.
struct NotTheImage {
    const char* name;
    uint16_t exec_error;
    void (*make)(const fs::path& file);
};

const NotTheImage not_the_image[] = {
    {"Missing", dos_error::file_not_found, [](const fs::path&) {}},
    {"Directory", dos_error::file_not_found, [](const fs::path& f) { fs::create_directory(f); }},
    {"Empty", dos_error::invalid_format, [](const fs::path& f) { write_bytes(f, {}); }},
    {"CutShort", dos_error::invalid_format,
     [](const fs::path& f) {
         write_bytes(f, {image_bytes.begin(), image_bytes.end() - 1});
     }},
    {"OneByteChanged", dos_error::invalid_format,
     [](const fs::path& f) {
         std::vector<uint8_t> bytes = image_bytes;
         bytes[3] ^= 1;
         write_bytes(f, bytes);
     }},
    {"Longer", dos_error::invalid_format,
     [](const fs::path& f) {
         std::vector<uint8_t> bytes = image_bytes;
         bytes.push_back(0);
         write_bytes(f, bytes);
     }},
    {"AnotherProgram", dos_error::invalid_format, [](const fs::path& f) { fs::copy_file(NATIVE_INTRO, f); }},
};

uint16_t exec_result = 0;
void parent_that_runs_pilmo() {
    exec_result = VirtualPc::current().dos.exec("pilmo.dat", 0);
    dos_terminate(0);
}

TEST(LauncherRun, AnyOtherFileAsTheProgramFailsAsAFileThatIsNoProgramAndNothingRuns) {
    for (const NotTheImage& c : not_the_image) {
        TempFolder folder;
        c.make(folder.path() / "pilmo.dat");
        LauncherSession session(setup_in(folder, test_image()));
        VirtualPc& pc = session.pc;
        image_program_ran = false;
        exec_result = 0;
        EXPECT_EQ(pc.dos.run(parent_that_runs_pilmo, "PARENT.COM"), 0) << c.name;
        EXPECT_EQ(exec_result, c.exec_error) << c.name;
        EXPECT_FALSE(image_program_ran) << c.name;
        EXPECT_EQ(pc.dos.arena.free_paragraphs(), pc.dos.arena.largest_free())
            << c.name << ": a failed exec keeps no memory";
    }
}

TEST(LauncherRun, AFileInTheFolderIsNeverRunWithoutALinkedInProgram) {
    // This build's own intro as a file, with nothing linked in to stand for it.
    TempFolder folder;
    fs::copy_file(FOLDER_INTRO, folder.path() / "pilmo.dat");
    VirtualPc pc(folder.path());
    DacWrites dac;
    pc.machine.ports.set_observer(&dac);
    exec_result = 0;
    EXPECT_EQ(pc.dos.run(parent_that_runs_pilmo, "PARENT.COM"), 0);
    EXPECT_EQ(exec_result, dos_error::invalid_format);
    EXPECT_EQ(dac.index_writes, 0);
}

TEST(LauncherRun, RunsTheBuiltInIntroWhenTheFolderHoldsThisBuildsPilmoDatAndComesBack) {
    // The file the build put beside the host programs: the DOS build's PILMO.DAT.
    TempFolder folder;
    fs::copy_file(FOLDER_INTRO, folder.path() / "pilmo.dat");
    LauncherSession session(setup_in(folder, built_in_intro()));
    DacWrites dac;
    session.pc.bios.press_key(' ');
    LauncherEnd end = session.run({nullptr, nullptr, &dac});
    EXPECT_EQ(end.status, 0);
    EXPECT_GE(dac.index_writes, 1);
    EXPECT_EQ(end.console_text, expected_message());
    EXPECT_EQ(session.pc.bios.keys_queued(), 0u);
}

TEST(LauncherRun, AnIntroThatIsNoProgramIsPassedOver) {
    TempFolder folder;
    std::ofstream(folder.path() / "pilmo.dat") << "not a program";
    LauncherSession session(setup_in(folder, built_in_intro()));
    session.pc.bios.press_key(' ');
    LauncherEnd end = session.run();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.console_text, expected_message());
}

TEST(LauncherRun, TheIntrosReturnCodeDoesNotMatterAndItGetsTheMemoryTheLauncherGaveBack) {
    TempFolder folder;
    LauncherSession session(setup_in(folder, {child_that_fails}));
    session.pc.bios.press_key(' ');
    LauncherEnd end = session.run();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.console_text, expected_message());
    EXPECT_NE(child_psp, 0);
    // The launcher keeps exactly 64 KB, and the intro's block is all the
    // rest but the two environments, each block behind its header.
    EXPECT_EQ(parent_block_size, 0x1000);
    uint32_t arena_paragraphs = Dos::arena_end_segment - Dos::arena_first_segment;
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
    block_seen_by_child = pc.dos.arena.size_of(pc.dos.current_psp());
    dos_terminate(0);
}
void parent_that_leaves_a_block() {
    VirtualPc& pc = VirtualPc::current();
    pc.dos.resize(pc.dos.current_psp(), 0x1000);
    // Free paragraphs after the filler: the environment (10h) and the
    // child's block, each behind its one-paragraph header.
    uint16_t filler = static_cast<uint16_t>(pc.dos.arena.largest_free() - 0x12 - child_block);
    uint16_t segment = 0;
    ASSERT_EQ(pc.dos.allocate(filler, &segment), 0);
    EXPECT_EQ(pc.dos.exec("pilmo.dat", 0), 0);
    dos_terminate(0);
}

TEST(LauncherRun, AProgramGivenLessMemoryThanItNeedsEndsAtOnce) {
    struct Case {
        uint16_t block, needed;
        bool runs;
    };
    for (Case c : {Case{0x1FFF, 0x2000, false}, Case{0x2000, 0x2000, true}, Case{0x1000, 0x1000, true}}) {
        TempFolder folder;
        VirtualPc pc(folder.path());
        pc.dos.add_builtin_program("pilmo.dat", child_that_notes_its_block, c.needed);
        child_block = c.block;
        child_ran = false;
        block_seen_by_child = 0;
        EXPECT_EQ(pc.dos.run(parent_that_leaves_a_block, "PARENT.COM"), 0);
        EXPECT_EQ(child_ran, c.runs) << std::hex << c.block << " of " << c.needed;
        if (c.runs) {
            EXPECT_EQ(block_seen_by_child, c.block);
        }
    }
}

TEST(LauncherRun, TheBuiltInIntroNeeds2000hParagraphs) {
    // Its off-screen frame lies in the 64 KB above its own segment.
    TempFolder folder;
    fs::copy_file(FOLDER_INTRO, folder.path() / "pilmo.dat");
    LauncherSession session(setup_in(folder, built_in_intro()));
    VirtualPc& pc = session.pc;
    DacWrites dac;
    pc.machine.ports.set_observer(&dac);
    child_block = 0x1FFF;
    EXPECT_EQ(pc.dos.run(parent_that_leaves_a_block, "PARENT.COM"), 0);
    EXPECT_EQ(dac.index_writes, 0);
}

TEST(LauncherRun, TheBiosClockRunsOnTheDefaultTimerHandler) {
    TempFolder folder;
    VirtualPc pc(folder.path());
    uint32_t before = pc.bios.tick_count();
    pc.machine.spend(nanoseconds_per_second);
    // 65536 / 1193182 s a tick: 18.2 in a second.
    EXPECT_EQ(pc.bios.tick_count() - before, 18u);
}

// What each name opens: the first bytes read, or the DOS error.
std::vector<std::pair<std::string, std::string>> opened;
void open_each() {
    for (auto& [name, got] : opened) {
        uint16_t handle = 0;
        if (uint16_t error = dos_open_read(name.c_str(), &handle)) {
            got = "error " + std::to_string(error);
            continue;
        }
        char bytes[16] = {};
        uint16_t count = 0;
        dos_read_near(handle, bytes, sizeof bytes, &count);
        dos_close(handle);
        got.assign(bytes, count);
    }
    dos_terminate(0);
}

void write_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(LauncherRun, AMappedNameOpensItsOwnFileInPlaceOfTheFoldersAndNoOtherNameChanges) {
    TempFolder folder, elsewhere("elsewhere");
    write_text(folder.path() / "NOT_A_.MOD", "folder's module");
    write_text(folder.path() / "OTHER.DAT", "folder's other");
    write_text(elsewhere.path() / "song.mod", "given module");
    VirtualPc pc(folder.path());
    pc.dos.map_file("NOT_A_.MOD", elsewhere.path() / "song.mod");
    const std::string not_found = "error " + std::to_string(dos_error::file_not_found);
    opened = {{"NOT_A_.MOD", ""}, {"not_a_.mod", ""},     {"OTHER.DAT", ""},
              {"song.mod", ""},   {"..\\NOT_A_.MOD", ""}, {"./NOT_A_.MOD", ""}};
    EXPECT_EQ(pc.dos.run(open_each, "PARENT.COM"), 0);
    EXPECT_EQ(opened[0].second, "given module");
    EXPECT_EQ(opened[1].second, "given module") << "names match without regard to case";
    EXPECT_EQ(opened[2].second, "folder's other");
    EXPECT_EQ(opened[3].second, not_found) << "the file's own name is not in the folder";
    EXPECT_EQ(opened[4].second, not_found);
    EXPECT_EQ(opened[5].second, not_found);

    // Gone, or made a folder meanwhile: not found, and the folder's file is not opened instead.
    fs::remove(elsewhere.path() / "song.mod");
    fs::create_directory(elsewhere.path() / "song.mod");
    opened = {{"NOT_A_.MOD", ""}};
    VirtualPc again(folder.path());
    again.dos.map_file("NOT_A_.MOD", elsewhere.path() / "song.mod");
    EXPECT_EQ(again.dos.run(open_each, "PARENT.COM"), 0);
    EXPECT_EQ(opened[0].second, not_found);
}

}  // namespace
