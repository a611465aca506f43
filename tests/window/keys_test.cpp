// Keys from a face to the programs: the BIOS's word for each press, DOS's
// character input reading a key without ASCII code in two reads, the keys a
// viewer keeps for itself, and its pause and table of keys.
#include <gtest/gtest.h>

#include <vector>

#include "app/viewer/pc_keyboard.h"
#include "app/viewer/overlay_picture.h"
#include "app/viewer/viewer_hold.h"
#include "app/viewer/viewer_keys.h"
#include "platform/dos_services.h"
#include "platform/host/virtual_pc.h"

namespace {

// Follows key presses made from short modifier strings along three paths. bios_key turns a press
// into a scan code and a character, which the first table compares as one word; dos_reads puts the
// same pairs into a VirtualPc and lets a small program read them back through DOS; viewer_action
// decides what the viewer itself does with a press. That program takes no arguments, so
// reads_wanted carries its count in and read_back its bytes out, and dos_reads must reset both
// before each run.
KeyPress press(uint8_t make, const char* modifiers = "", bool grey = false) {
    KeyPress p;
    p.make = make;
    p.grey = grey;
    // Case matters: c is Ctrl and C is Caps Lock, s is Shift, a is Alt and N is Num Lock. Letters
    // add up, so "ca" holds both Ctrl and Alt; any other letter is ignored.
    for (const char* m = modifiers; *m; ++m) {
        if (*m == 's') p.shift = true;
        if (*m == 'c') p.ctrl = true;
        if (*m == 'a') p.alt = true;
        if (*m == 'C') p.caps_lock = true;
        if (*m == 'N') p.num_lock = true;
    }
    return p;
}

struct BiosCase {
    const char* name;
    KeyPress press;
    uint16_t word;  // scan << 8 | ASCII; 0 for nothing in the buffer
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const BiosCase& c, std::ostream* os) { *os << c.name; }

class BiosKeyCase : public ::testing::TestWithParam<BiosCase> {};

TEST_P(BiosKeyCase, PutsTheBiosWordInTheBuffer) {
    BiosKey k = bios_key(GetParam().press);
    // A press that leaves nothing in the buffer must give 0 for both scan and ascii to equal a
    // word of 0.
    EXPECT_EQ((k.scan << 8) | k.ascii, GetParam().word);
}

// Several rows test modifiers against each other: Caps Lock and Shift together give the small a
// (0x61) again, Shift reverses Num Lock on keypad 7 (0x4700 with both, 0x4737 with either alone),
// and Alt wins over Ctrl. The grey Up key keeps 0x4800 under Shift and Num Lock. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Presses, BiosKeyCase,
    ::testing::Values(
        BiosCase{"a", press(0x1E), 0x1E61}, BiosCase{"shift_a", press(0x1E, "s"), 0x1E41},
        BiosCase{"caps_a", press(0x1E, "C"), 0x1E41}, BiosCase{"caps_shift_a", press(0x1E, "Cs"), 0x1E61},
        BiosCase{"caps_leaves_digits", press(0x02, "C"), 0x0231}, BiosCase{"shift_1", press(0x02, "s"), 0x0221},
        BiosCase{"ctrl_a", press(0x1E, "c"), 0x1E01}, BiosCase{"alt_a", press(0x1E, "a"), 0x1E00},
        BiosCase{"alt_before_ctrl", press(0x1E, "ca"), 0x1E00}, BiosCase{"alt_1", press(0x02, "a"), 0x7800},
        BiosCase{"ctrl_1_nothing", press(0x02, "c"), 0}, BiosCase{"enter", press(0x1C), 0x1C0D},
        BiosCase{"escape", press(0x01), 0x011B}, BiosCase{"space", press(0x39), 0x3920},
        BiosCase{"f1", press(0x3B), 0x3B00}, BiosCase{"shift_f1", press(0x3B, "s"), 0x5400},
        BiosCase{"ctrl_f5", press(0x3F, "c"), 0x6200}, BiosCase{"alt_f10", press(0x44, "a"), 0x7100},
        BiosCase{"f11", press(0x57), 0x8500}, BiosCase{"ctrl_f12", press(0x58, "c"), 0x8A00},
        BiosCase{"grey_up", press(0x48, "", true), 0x4800},
        BiosCase{"grey_up_shift_num", press(0x48, "sN", true), 0x4800},
        BiosCase{"grey_ctrl_left", press(0x4B, "c", true), 0x7300},
        BiosCase{"grey_alt_delete", press(0x53, "a", true), 0xA300},
        BiosCase{"grey_page_down", press(0x51, "", true), 0x5100},
        BiosCase{"keypad_enter", press(0x1C, "", true), 0x1C0D},
        BiosCase{"keypad_slash", press(0x35, "", true), 0x352F}, BiosCase{"keypad_7_home", press(0x47), 0x4700},
        BiosCase{"keypad_7_num_lock", press(0x47, "N"), 0x4737},
        BiosCase{"keypad_7_shift", press(0x47, "s"), 0x4737},
        BiosCase{"keypad_7_num_lock_shift", press(0x47, "Ns"), 0x4700},
        BiosCase{"keypad_del_num_lock", press(0x53, "N"), 0x532E},
        BiosCase{"keypad_ctrl_5", press(0x4C, "cN"), 0x8F00}, BiosCase{"keypad_minus", press(0x4A, "N"), 0x4A2D},
        BiosCase{"left_shift_alone", press(0x2A), 0}, BiosCase{"num_lock_alone", press(0x45), 0},
        BiosCase{"pause", press(pc_make::pause), 0}, BiosCase{"grey_right_ctrl_alone", press(0x1D, "", true), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A program that reads `count` characters through DOS.
std::vector<uint8_t> read_back;
int reads_wanted = 0;
void reader() {
    for (int i = 0; i < reads_wanted; ++i) read_back.push_back(dos_read_key());
}

std::vector<uint8_t> dos_reads(const std::vector<KeyPress>& presses, int reads) {
    VirtualPc pc(std::filesystem::temp_directory_path());
    for (const KeyPress& p : presses) {
        BiosKey k = bios_key(p);
        pc.bios.press_key(k.ascii, k.scan);
    }
    read_back.clear();
    reads_wanted = reads;
    pc.dos.run(reader, "READER.COM");
    return read_back;
}

TEST(DosCharacterInput, GivesAKeyWithoutAsciiCodeAsZeroAndThenItsScanCode) {
    // F1 is the word 0x3B00: its zero ASCII half is read first, then 0x3B, and only then the next
    // key's a.
    EXPECT_EQ(dos_reads({press(0x3B), press(0x1E)}, 3), (std::vector<uint8_t>{0, 0x3B, 'a'}));
    EXPECT_EQ(dos_reads({press(0x48, "", true), press(0x58, "a")}, 4), (std::vector<uint8_t>{0, 0x48, 0, 0x8C}));
}

TEST(DosCharacterInput, EndsAWaitOnTheFirstReadOfAnExtendedKey) {
    // One read, as the closing message makes: F1 ends it, its scan code left for the next read.
    EXPECT_EQ(dos_reads({press(0x3B)}, 1), (std::vector<uint8_t>{0}));
    // Enter has an ASCII code, so its one read already gives the whole answer, 0x0D.
    EXPECT_EQ(dos_reads({press(0x1C)}, 1), (std::vector<uint8_t>{0x0D}));
}

struct ViewerCase {
    const char* name;
    KeyPress press;
    // When true, Escape, Space, F11 and Ctrl+F5 mean nothing to the viewer; Alt+F4 and Ctrl+C
    // still quit.
    bool programs_wait;
    ViewerAction action;
};

void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }

class ViewerKeyCase : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(ViewerKeyCase, MeansWhatTheViewerDoes) {
    EXPECT_EQ(viewer_action(GetParam().press, GetParam().programs_wait), GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerKeyCase,
    ::testing::Values(ViewerCase{"alt_enter", press(0x1C, "a"), false, ViewerAction::toggle_fullscreen},
                      ViewerCase{"alt_keypad_enter", press(0x1C, "a", true), false,
                                 ViewerAction::toggle_fullscreen},
                      ViewerCase{"enter", press(0x1C), false, ViewerAction::none},
                      ViewerCase{"f11", press(pc_make::f11), false, ViewerAction::toggle_fullscreen},
                      ViewerCase{"escape", press(pc_make::escape), false, ViewerAction::quit},
                      ViewerCase{"space", press(pc_make::space), false, ViewerAction::toggle_pause},
                      ViewerCase{"pause", press(pc_make::pause), false, ViewerAction::toggle_pause},
                      ViewerCase{"ctrl_f5", press(pc_make::f5, "c"), false, ViewerAction::screenshot},
                      ViewerCase{"f5", press(pc_make::f5), false, ViewerAction::none},
                      ViewerCase{"ctrl_alt_f5", press(pc_make::f5, "ca"), false, ViewerAction::none},
                      ViewerCase{"alt_f4", press(pc_make::f4, "a"), false, ViewerAction::quit},
                      ViewerCase{"ctrl_c", press(pc_make::c, "c"), false, ViewerAction::quit},
                      ViewerCase{"f1", press(pc_make::f1), false, ViewerAction::none},
                      ViewerCase{"grey_up", press(0x48, "", true), false, ViewerAction::none},
                      ViewerCase{"escape_while_waiting", press(pc_make::escape), true, ViewerAction::none},
                      ViewerCase{"space_while_waiting", press(pc_make::space), true, ViewerAction::none},
                      // The BIOS keeps no key for Pause: it ends the wait as a key would, with the run.
                      ViewerCase{"pause_while_waiting", press(pc_make::pause), true, ViewerAction::quit},
                      ViewerCase{"f11_while_waiting", press(pc_make::f11), true, ViewerAction::none},
                      ViewerCase{"ctrl_f5_while_waiting", press(pc_make::f5, "c"), true, ViewerAction::none},
                      ViewerCase{"alt_f4_while_waiting", press(pc_make::f4, "a"), true, ViewerAction::quit},
                      ViewerCase{"ctrl_c_while_waiting", press(pc_make::c, "c"), true, ViewerAction::quit}),
    [](const auto& info) { return std::string(info.param.name); });

// A face's pause and table of keys: presses one after another, and where
// they leave the viewer. The table holds the machine as the pause does and
// shows the pause mark with it; any key hides it and does nothing else.
struct Step {
    KeyPress press;
    bool programs_wait = false;
    bool repeated = false;
};

Step again(Step s) {
    s.repeated = true;
    return s;
}

Step waiting(Step s) {
    s.programs_wait = true;
    return s;
}

struct HoldCase {
    const char* name;
    std::vector<Step> steps;
    ViewerHold::Step last;  // what the last press asks of the face
    bool paused, keys_shown;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class ViewerHoldCase : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ViewerHoldCase, LeavesThePauseAndTheTableWhereThePressesPutThem) {
    ViewerHold hold;
    ViewerHold::Step last = ViewerHold::Step::done;
    for (const Step& s : GetParam().steps) last = hold.on_key(s.press, s.programs_wait, s.repeated);
    EXPECT_EQ(last, GetParam().last);
    EXPECT_EQ(hold.paused(), GetParam().paused);
    EXPECT_EQ(hold.keys_shown(), GetParam().keys_shown);
    EXPECT_EQ(hold.held(), GetParam().paused || GetParam().keys_shown);
    int parts = (hold.held() ? OverlayPicture::pause_mark : 0) |
                (GetParam().keys_shown ? OverlayPicture::viewer_keys : 0);
    EXPECT_EQ(hold.overlay_parts(), parts);
}

const Step f1{press(pc_make::f1)}, space{press(pc_make::space)}, escape{press(pc_make::escape)},
    letter{press(0x1E)}, shift_alone{press(0, "s")}, ctrl_f5{press(pc_make::f5, "c")}, f11{press(pc_make::f11)};
using S = ViewerHold::Step;

INSTANTIATE_TEST_SUITE_P(
    Presses, ViewerHoldCase,
    ::testing::Values(
        HoldCase{"nothing_yet", {}, S::done, false, false},
        HoldCase{"f1_shows_the_keys", {f1}, S::done, false, true},
        HoldCase{"any_key_hides_them", {f1, letter}, S::done, false, false},
        HoldCase{"escape_only_hides_them", {f1, escape}, S::done, false, false},
        HoldCase{"space_only_hides_them", {f1, space}, S::done, false, false},
        HoldCase{"f1_again_hides_them", {f1, f1}, S::done, false, false},
        HoldCase{"a_held_f1_leaves_them_shown", {f1, again(f1)}, S::done, false, true},
        HoldCase{"a_modifier_alone_leaves_them_shown", {f1, shift_alone}, S::done, false, true},
        HoldCase{"a_pause_from_before_stays", {space, f1, letter}, S::done, true, false},
        HoldCase{"space_pauses", {space}, S::done, true, false},
        HoldCase{"space_goes_on", {space, space}, S::done, false, false},
        HoldCase{"a_held_space_pauses_once", {space, again(space), again(space)}, S::done, true, false},
        HoldCase{"keys_go_to_the_machine_paused", {space, letter}, S::to_machine, true, false},
        HoldCase{"f1_goes_to_the_waiting_launcher", {waiting(f1)}, S::to_machine, false, false},
        HoldCase{"escape_ends_the_run", {escape}, S::quit, false, false},
        HoldCase{"a_held_escape_ends_it_too", {again(escape)}, S::quit, false, false},
        HoldCase{"ctrl_f5_saves_the_picture", {space, ctrl_f5}, S::screenshot, true, false},
        HoldCase{"a_held_ctrl_f5_saves_one", {ctrl_f5, again(ctrl_f5)}, S::done, false, false},
        HoldCase{"f11_fullscreen", {f11}, S::toggle_fullscreen, false, false},
        HoldCase{"a_held_f11_only_once", {f11, again(f11)}, S::done, false, false},
        HoldCase{"a_letter_goes_to_the_machine", {letter}, S::to_machine, false, false},
        HoldCase{"a_held_letter_repeats_there", {letter, again(letter)}, S::to_machine, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
