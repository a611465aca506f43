// The whole launcher with the playback engine: a module loaded from the
// folder plays while the intro runs, and no module, however broken, keeps
// the launcher from ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "app/session/launcher_session.h"
#include "launcher/launcher_texts.h"
#include "launcher/player/player_state.h"
#include "module_builder.h"
#include "tests/support/ports/port_trace.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t no_card = 0;

// The intro, as the launcher waits for it: a second of the machine's time.
void intro_for_a_second() { VirtualPc::current().machine.spend(1'000'000'000); }

LauncherSetup setup_in(const TempFolder& folder, uint16_t card_base) {
    LauncherSetup setup;
    setup.folder = folder.path();
    setup.machine.card_base_port = card_base;
    setup.intro = {intro_for_a_second};
    return setup;
}

// A launcher run with the card at `card_base`, the module in its folder and
// every port access traced.
struct LauncherMachine {
    explicit LauncherMachine(uint16_t card_base) : session(setup_in(folder, card_base)), trace(pc, card_base) {}

    TempFolder folder{"sound"};
    LauncherSession session;
    VirtualPc& pc = session.pc;
    Gf1Card& card = pc.machine.card;
    PortTrace trace;
};

struct LauncherRun {
    int status = -1;
    std::vector<PortAccess> voice_0_starts;  // voice-control writes that let voice 0 run
    uint32_t vector_8_after = 0;
};

LauncherRun run_launcher(LauncherMachine& m, const std::vector<uint8_t>& module) {
    std::ofstream(m.folder.path() / module_file_name, std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    m.pc.bios.press_key(' ');
    uint32_t vector_8_before = m.pc.machine.memory.read32(4 * 8);
    LauncherRun run;
    run.status = m.session.run().status;
    run.vector_8_after = m.pc.machine.memory.read32(4 * 8);
    EXPECT_EQ(run.vector_8_after, vector_8_before);
    EXPECT_EQ(m.pc.machine.pit.divisor(), 65536u);
    EXPECT_EQ(m.pc.machine.pic.unmatched_ends(), 0u);  // every interrupt acknowledged once
    // Voice 0 selected, then register 00h written with a value that runs it.
    uint8_t voice = 0xFF, reg = 0xFF;
    for (const PortAccess& a : m.trace.accesses) {
        if (!a.write) continue;
        if (a.port == 0x342) voice = static_cast<uint8_t>(a.value);
        if (a.port == 0x343) reg = static_cast<uint8_t>(a.value);
        if (a.port == 0x345 && voice == 0 && reg == 0x00 && (a.value & 0x03) == 0) run.voice_0_starts.push_back(a);
    }
    return run;
}

TEST(LauncherPlayback, PlaysTheModuleInTheFolderWhileTheIntroRuns) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.blank_patterns().song(1, 0).orders({0});
    b.sample(1, {.words = 2000, .volume = 64, .loop_start = 0, .loop_length = 2000});
    b.note(0, 0, 0, 1, 428);
    LauncherMachine m(0x240);
    LauncherRun run = run_launcher(m, b.bytes());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(player.load_error, 0);
    EXPECT_FALSE(run.voice_0_starts.empty());
    EXPECT_EQ(m.card.voice(0).frequency, 276);  // period 428
    EXPECT_TRUE(m.card.muted());                // the line output is off again after the run
}

// Voice 0's 16-bit writes of the registers `regs`, in order (the card at 240h).
std::vector<uint16_t> voice_0_writes(const LauncherMachine& m, std::initializer_list<uint8_t> regs) {
    std::vector<uint16_t> written;
    uint8_t voice = 0xFF, reg = 0xFF;
    for (const PortAccess& a : m.trace.accesses) {
        if (!a.write) continue;
        if (a.port == 0x342) voice = static_cast<uint8_t>(a.value);
        if (a.port == 0x343) reg = static_cast<uint8_t>(a.value);
        if (a.port == 0x344 && a.wide && voice == 0 && std::find(regs.begin(), regs.end(), reg) != regs.end())
            written.push_back(a.value);
    }
    return written;
}

// The values written to voice 0's frequency register, each change once.
std::vector<uint16_t> voice_0_frequencies(const LauncherMachine& m) {
    std::vector<uint16_t> written = voice_0_writes(m, {0x01});
    written.erase(std::unique(written.begin(), written.end()), written.end());
    return written;
}

TEST(LauncherPlayback, ASongOfLength0PlaysThePatternAtItsRestartPositionOverAndOver) {
    // Each pattern plays its own note and breaks after its first row.
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.blank_patterns().song(0, 3).orders({10, 11, 12, 13});
    b.sample(1, {.words = 2000, .volume = 64, .loop_start = 0, .loop_length = 2000});
    const uint16_t periods[4] = {428, 404, 381, 360};
    for (uint8_t k = 0; k < 4; ++k) b.note(10 + k, 0, 0, 1, periods[k], 0xD, 0x00);
    LauncherMachine m(0x240);
    LauncherRun run = run_launcher(m, b.bytes());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(player.song_length, 0);
    EXPECT_GE(run.voice_0_starts.size(), 5u);  // a second holds eight one-row patterns
    // Pattern 13 from the first row on, and no other.
    EXPECT_EQ(voice_0_frequencies(m), (std::vector<uint16_t>{player.frequency_table[360]}));
}

// The levels voice 0 was ramped or set to: registers 08h (ramp end) and 09h.
std::vector<uint16_t> voice_0_levels(const LauncherMachine& m) { return voice_0_writes(m, {0x08, 0x09}); }

TEST(LauncherPlayback, SixAndEightChannelModulesPlayAtFullLevel) {
    // The loader gives them master volume 48 and 32; the launcher sets 64
    // once the player runs, so volume 63 is played at volume_table[63].
    for (const char* signature : {"6CHN", "8CHN"}) {
        ModuleBuilder b = ModuleBuilder::with_signature(signature);
        b.blank_patterns().song(1, 0).orders({0});
        b.sample(1, {.words = 2000, .volume = 64, .loop_start = 0, .loop_length = 2000});
        b.note(0, 0, 0, 1, 428);
        LauncherMachine m(0x240);
        EXPECT_EQ(run_launcher(m, b.bytes()).status, 0) << signature;
        std::vector<uint16_t> levels = voice_0_levels(m);
        ASSERT_FALSE(levels.empty()) << signature;
        EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), player.volume_table[63]) << signature;
    }
}

TEST(LauncherPlayback, EndsWhateverTheModule) {
    size_t runs = 0;
    for (const char* folder : {FUZZ_CORPUS_DIR, FUZZ_REGRESSIONS_DIR}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            LauncherMachine m(0x240);
            m.trace.recording = false;
            EXPECT_EQ(run_launcher(m, module).status, 0) << entry.path().filename();
            ++runs;
        }
    }
    EXPECT_GT(runs, 0u);
}

TEST(LauncherPlayback, WithoutACardStillRunsTheIntroAndEnds) {
    ModuleBuilder b = ModuleBuilder::with_signature("M.K.");
    b.blank_patterns().note(0, 0, 0, 1, 428);
    b.sample(1, {.words = 100});
    LauncherMachine m(no_card);
    uint32_t bios_ticks = m.pc.bios.tick_count();
    EXPECT_EQ(run_launcher(m, b.bytes()).status, 0);
    EXPECT_EQ(player.card_base_port, 0x270);
    // The module loaded into DOS memory all the same, and the player's clock
    // passed the timer on: the intro's second holds 18 BIOS ticks.
    EXPECT_EQ(player.load_error, 0);
    EXPECT_EQ(player.samples[0].length, 200);
    EXPECT_GE(m.pc.bios.tick_count() - bios_ticks, 18u);
    // The search ends with the reset hold of the probe at 260h; after it the
    // launcher touches no port a card could have, nor 372h..377h (the second
    // floppy controller's, where a search that found nothing would point).
    const PortAccess last_probe_write = {0x365, true, false, 0x00};
    size_t after_search = 0;
    for (size_t i = 0; i < m.trace.accesses.size(); ++i)
        if (m.trace.accesses[i] == last_probe_write) after_search = i + 1;
    ASSERT_GT(after_search, 0u);
    for (size_t i = after_search; i < m.trace.accesses.size(); ++i) {
        const PortAccess& a = m.trace.accesses[i];
        EXPECT_FALSE(a.port >= 0x210 && a.port <= 0x37F) << describe(a);
    }
}

}  // namespace
