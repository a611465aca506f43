// The window's keys from SDL's to the PC's: each press as DOS reads it and as
// the viewer takes it, whatever SDL calls the key and its modifiers.
#include <gtest/gtest.h>

#include "app/viewer/viewer_keys.h"
#include "app/window/sdl_keys.h"

namespace {

// Each row of the table is an SDL key with its modifiers, the word it must leave for DOS and the
// action it must cause in the viewer. The test builds an SDL_Keysym, turns it into one KeyPress
// with key_press, and hands that same press to bios_key and to viewer_action. The two answers are
// checked separately, since a key can have both: Escape gives the word 0x011B and also quits,
// while Pause gives no word and still toggles the pause.
struct SdlCase {
    const char* name;
    SDL_Scancode key;
    // A mask of SDL's KMOD_ bits; left and right Shift, Ctrl and Alt have bits of their own.
    uint16_t mod;
    uint16_t word;  // scan << 8 | ASCII in the BIOS's buffer; 0 for nothing
    ViewerAction action;
};

// Makes GoogleTest print the name when a case fails, not the bytes of the struct.
void PrintTo(const SdlCase& c, std::ostream* os) { *os << c.name; }

class SdlKeyCase : public ::testing::TestWithParam<SdlCase> {};

TEST_P(SdlKeyCase, ReachesDosAndTheViewerAsOnAPc) {
    // Zeroed so that the keycode in sym.sym stays unknown: the result can rest only on the
    // scancode and the modifiers set below.
    SDL_Keysym sym{};
    sym.scancode = GetParam().key;
    sym.mod = GetParam().mod;
    KeyPress press = key_press(sym);
    BiosKey k = bios_key(press);
    EXPECT_EQ((k.scan << 8) | k.ascii, GetParam().word);
    // false says that no program is waiting for a key; with true the viewer leaves Escape, Space,
    // F11 and Ctrl+F5 alone, and those rows would fail.
    EXPECT_EQ(viewer_action(press, false), GetParam().action);
}

constexpr ViewerAction none = ViewerAction::none;

// A grey key and its keypad twin must stay apart: Num Lock leaves Home at 0x4700 but turns keypad
// 7 into 0x4737, and Alt gives 0x1C00 for Enter but 0xA600 for keypad Enter. The right-hand Shift,
// Ctrl and Alt must work too, so several rows use their bits. A key that a PC keyboard lacks gives
// 0 and no action.
INSTANTIATE_TEST_SUITE_P(
    Presses, SdlKeyCase,
    ::testing::Values(SdlCase{"a", SDL_SCANCODE_A, KMOD_NONE, 0x1E61, none},
                      SdlCase{"right_shift_a", SDL_SCANCODE_A, KMOD_RSHIFT, 0x1E41, none},
                      SdlCase{"caps_a", SDL_SCANCODE_A, KMOD_CAPS, 0x1E41, none},
                      SdlCase{"right_ctrl_a", SDL_SCANCODE_A, KMOD_RCTRL, 0x1E01, none},
                      SdlCase{"right_alt_a", SDL_SCANCODE_A, KMOD_RALT, 0x1E00, none},
                      SdlCase{"enter", SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D, none},
                      SdlCase{"f1", SDL_SCANCODE_F1, KMOD_NONE, 0x3B00, none},
                      SdlCase{"f10", SDL_SCANCODE_F10, KMOD_NONE, 0x4400, none},
                      SdlCase{"f12", SDL_SCANCODE_F12, KMOD_NONE, 0x8600, none},
                      SdlCase{"up", SDL_SCANCODE_UP, KMOD_NONE, 0x4800, none},
                      SdlCase{"up_num_lock", SDL_SCANCODE_UP, KMOD_NUM, 0x4800, none},
                      SdlCase{"left", SDL_SCANCODE_LEFT, KMOD_NONE, 0x4B00, none},
                      SdlCase{"right", SDL_SCANCODE_RIGHT, KMOD_NONE, 0x4D00, none},
                      SdlCase{"down", SDL_SCANCODE_DOWN, KMOD_NONE, 0x5000, none},
                      SdlCase{"home", SDL_SCANCODE_HOME, KMOD_NONE, 0x4700, none},
                      SdlCase{"home_num_lock", SDL_SCANCODE_HOME, KMOD_NUM, 0x4700, none},
                      SdlCase{"end", SDL_SCANCODE_END, KMOD_NONE, 0x4F00, none},
                      SdlCase{"insert", SDL_SCANCODE_INSERT, KMOD_NONE, 0x5200, none},
                      SdlCase{"delete", SDL_SCANCODE_DELETE, KMOD_NONE, 0x5300, none},
                      SdlCase{"page_up", SDL_SCANCODE_PAGEUP, KMOD_NONE, 0x4900, none},
                      SdlCase{"page_down", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 0x5100, none},
                      SdlCase{"keypad_7", SDL_SCANCODE_KP_7, KMOD_NONE, 0x4700, none},
                      SdlCase{"keypad_7_num_lock", SDL_SCANCODE_KP_7, KMOD_NUM, 0x4737, none},
                      SdlCase{"keypad_period_num_lock", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x532E, none},
                      SdlCase{"keypad_enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D, none},
                      SdlCase{"keypad_divide", SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 0x352F, none},
                      SdlCase{"not_on_a_pc", SDL_SCANCODE_APPLICATION, KMOD_NONE, 0, none},
                      SdlCase{"alt_enter", SDL_SCANCODE_RETURN, KMOD_LALT, 0x1C00, ViewerAction::toggle_fullscreen},
                      SdlCase{"alt_keypad_enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0xA600,
                              ViewerAction::toggle_fullscreen},
                      SdlCase{"f11", SDL_SCANCODE_F11, KMOD_NONE, 0x8500, ViewerAction::toggle_fullscreen},
                      SdlCase{"escape", SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B, ViewerAction::quit},
                      SdlCase{"space", SDL_SCANCODE_SPACE, KMOD_NONE, 0x3920, ViewerAction::toggle_pause},
                      SdlCase{"pause", SDL_SCANCODE_PAUSE, KMOD_NONE, 0, ViewerAction::toggle_pause},
                      SdlCase{"right_ctrl_f5", SDL_SCANCODE_F5, KMOD_RCTRL, 0x6200, ViewerAction::screenshot},
                      SdlCase{"alt_f4", SDL_SCANCODE_F4, KMOD_LALT, 0x6B00, ViewerAction::quit}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
