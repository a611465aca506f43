// The BIOS: the machine as it starts, video modes, the teletype, the timer
// tick and the keyboard buffer.
#include "bios.h"

#include "bios_data_area.h"
#include "platform/chips/pic.h"
#include "platform/host/machine/machine.h"
#include "teletype_font.h"

namespace {
constexpr uint32_t iret_stub = 0xF000FF53;  // where unused vectors point, as on a BIOS
constexpr uint32_t user_timer_vector = 0x1C;
constexpr uint32_t text_memory = 0xB8000;
constexpr uint32_t graphics_memory = 0xA0000;
constexpr int rows = 25;
constexpr uint8_t teletype_colour = 7;  // what DOS's console asks the BIOS for

void return_from_interrupt(Machine&) {}
}  // namespace

Bios::Bios(Machine& machine) : machine_(machine), video_hook_(&machine.vga) {
    Memory& memory = machine.memory;
    for (uint32_t v = 0; v < 256; ++v) memory.write32(4 * v, iret_stub);
    memory.write32(4 * pic::timer_vector, timer_handler);
    machine.register_handler(iret_stub, return_from_interrupt);
    machine.register_handler(timer_handler, timer_tick);
    memory.write8(bios_data::video_mode, 0x03);
    memory.write16(bios_data::columns, 80);
}

void Bios::set_video_mode(uint8_t mode) {
    machine_.spend(Machine::software_interrupt_cost);
    Memory& memory = machine_.memory;
    memory.write8(bios_data::video_mode, mode);
    memory.write16(bios_data::columns, mode == 0x13 ? 40 : 80);
    memory.write16(bios_data::cursor, 0);
    if (video_hook_) video_hook_->on_mode_set(mode);
    if (mode == 0x13) {
        memory.fill(graphics_memory, 0, 0x10000);
    } else {
        for (uint32_t a = 0; a < 0x4000; a += 2) memory.write16(text_memory + a, 0x0720);
    }
}

void Bios::teletype(uint8_t character) {
    Memory& memory = machine_.memory;
    uint8_t mode = memory.read8(bios_data::video_mode);
    int columns = mode == 0x13 ? 40 : 80;
    int col = memory.read8(bios_data::cursor);
    int row = memory.read8(bios_data::cursor + 1);

    auto scroll = [&] {
        if (mode == 0x13) {
            for (uint32_t a = 0; a < 320 * 192; ++a)
                memory.write8(graphics_memory + a, memory.read8(graphics_memory + a + 320 * 8));
            for (uint32_t a = 320 * 192; a < 320 * 200; ++a) memory.write8(graphics_memory + a, 0);
        } else {
            for (uint32_t a = 0; a < 80 * 24 * 2; ++a)
                memory.write8(text_memory + a, memory.read8(text_memory + a + 160));
            for (uint32_t a = 80 * 24 * 2; a < 80 * 25 * 2; a += 2) memory.write16(text_memory + a, 0x0720);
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
                    memory.write8(at, (glyph[y] & (0x80 >> x)) ? teletype_colour : 0);
                }
        } else {
            memory.write16(text_memory + static_cast<uint32_t>((row * 80 + col) * 2),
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
    memory.write8(bios_data::cursor, static_cast<uint8_t>(col));
    memory.write8(bios_data::cursor + 1, static_cast<uint8_t>(row));
}

void Bios::timer_tick(Machine& machine) {
    uint32_t ticks = machine.memory.read32(bios_data::tick_count) + 1;
    if (ticks >= bios_data::ticks_per_day) {
        ticks = 0;
        machine.memory.write8(bios_data::midnight, 1);
    }
    machine.memory.write32(bios_data::tick_count, ticks);
    machine.call_far(machine.memory.read32(4 * user_timer_vector));
    machine.ports.out8(pic::command_port, pic::non_specific_eoi);
    machine.spend(Machine::port_access_cost);
}

uint32_t Bios::tick_count() { return machine_.memory.read32(bios_data::tick_count); }

// --- keyboard ---

void Bios::press_key(uint8_t ascii, uint8_t scan) { keys_.push_back(static_cast<uint16_t>((scan << 8) | ascii)); }

std::optional<uint16_t> Bios::take_key() {
    if (keys_.empty()) return std::nullopt;
    uint16_t key = keys_.front();
    keys_.pop_front();
    return key;
}
