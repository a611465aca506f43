// The BIOS's part of the virtual PC: video modes, the teletype and the
// default timer handler.
#include "platform/host/virtual_pc.h"
#include "teletype_font.h"

namespace {
constexpr uint32_t bda_video_mode = 0x449;
constexpr uint32_t bda_columns = 0x44A;
constexpr uint32_t bda_cursor = 0x450;  // column, then row, of page 0
constexpr uint32_t bda_tick_count = 0x46C;
constexpr uint32_t bda_midnight = 0x470;
constexpr uint32_t ticks_per_day = 0x1800B0;
constexpr uint32_t text_memory = 0xB8000;
constexpr uint32_t graphics_memory = 0xA0000;
constexpr int rows = 25;
constexpr uint8_t teletype_colour = 7;  // what DOS's console asks the BIOS for
}  // namespace

void VirtualPc::bios_set_video_mode(uint8_t mode) {
    machine.spend(Machine::software_interrupt_cost);
    machine.memory.write8(bda_video_mode, mode);
    machine.memory.write16(bda_columns, mode == 0x13 ? 40 : 80);
    machine.memory.write16(bda_cursor, 0);
    if (video_hook_) video_hook_->on_mode_set(mode);
    if (mode == 0x13) {
        machine.memory.fill(graphics_memory, 0, 0x10000);
    } else {
        for (uint32_t a = 0; a < 0x4000; a += 2) machine.memory.write16(text_memory + a, 0x0720);
    }
}

void VirtualPc::bios_teletype(uint8_t character) {
    uint8_t mode = machine.memory.read8(bda_video_mode);
    int columns = mode == 0x13 ? 40 : 80;
    int col = machine.memory.read8(bda_cursor);
    int row = machine.memory.read8(bda_cursor + 1);

    auto scroll = [&] {
        if (mode == 0x13) {
            for (uint32_t a = 0; a < 320 * 192; ++a)
                machine.memory.write8(graphics_memory + a, machine.memory.read8(graphics_memory + a + 320 * 8));
            for (uint32_t a = 320 * 192; a < 320 * 200; ++a) machine.memory.write8(graphics_memory + a, 0);
        } else {
            for (uint32_t a = 0; a < 80 * 24 * 2; ++a)
                machine.memory.write8(text_memory + a, machine.memory.read8(text_memory + a + 160));
            for (uint32_t a = 80 * 24 * 2; a < 80 * 25 * 2; a += 2) machine.memory.write16(text_memory + a, 0x0720);
        }
    };

    switch (character) {
    case '\r': col = 0; break;
    case '\n':
        if (++row == rows) {
            scroll();
            row = rows - 1;
        }
        break;
    case '\b':
        if (col > 0) --col;
        break;
    case 7: break;
    default:
        if (mode == 0x13) {
            const uint8_t* glyph = teletype_glyph(character);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    uint32_t at = graphics_memory + static_cast<uint32_t>((row * 8 + y) * 320 + col * 8 + x);
                    machine.memory.write8(at, (glyph[y] & (0x80 >> x)) ? teletype_colour : 0);
                }
        } else {
            machine.memory.write16(text_memory + static_cast<uint32_t>((row * 80 + col) * 2),
                                   static_cast<uint16_t>(0x0700 | character));
        }
        if (++col == columns) {
            col = 0;
            if (++row == rows) {
                scroll();
                row = rows - 1;
            }
        }
    }
    machine.memory.write8(bda_cursor, static_cast<uint8_t>(col));
    machine.memory.write8(bda_cursor + 1, static_cast<uint8_t>(row));
}

void VirtualPc::bios_timer(Machine& machine) {
    uint32_t ticks = machine.memory.read32(bda_tick_count) + 1;
    if (ticks >= ticks_per_day) {
        ticks = 0;
        machine.memory.write8(bda_midnight, 1);
    }
    machine.memory.write32(bda_tick_count, ticks);
    machine.call_far(machine.memory.read32(4 * 0x1C));  // the user timer hook
    machine.ports.out8(pic::command_port, pic::non_specific_eoi);
    machine.spend(Machine::port_access_cost);
}
