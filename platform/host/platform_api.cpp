// The platform interface, answered by the virtual PC the calling thread runs:
// each call bound to the part that serves it.
#include <cstring>

#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "virtual_pc.h"

namespace {
Machine& machine() { return VirtualPc::current().machine; }
Bios& bios() { return VirtualPc::current().bios; }
Dos& dos() { return VirtualPc::current().dos; }

uint32_t linear(uint16_t segment, uint32_t offset) { return Memory::linear(segment, offset); }
}  // namespace

// --- ports ---

// Each access happens at the present and then takes its time on the bus.
uint8_t port_in8(uint16_t port) {
    Machine& m = machine();
    uint8_t v = m.ports.in8(port);
    m.spend(Machine::port_access_cost);
    return v;
}

uint16_t port_in16(uint16_t port) {
    Machine& m = machine();
    uint16_t v = m.ports.in16(port);
    m.spend(Machine::port_access_cost);
    return v;
}

void port_out8(uint16_t port, uint8_t value) {
    Machine& m = machine();
    m.ports.out8(port, value);
    m.spend(Machine::port_access_cost);
}

void port_out16(uint16_t port, uint16_t value) {
    Machine& m = machine();
    m.ports.out16(port, value);
    m.spend(Machine::port_access_cost);
}

void port_out8_bytes(uint16_t port, const uint8_t* from, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) port_out8(port, from[i]);
}

uint8_t port_in8_until(uint16_t port, uint8_t mask, uint8_t value) { return machine().wait_in8(port, mask, value); }

uint8_t port_in8_until_rise(uint16_t port, uint8_t rise_mask, uint8_t run_mask, uint8_t factor) {
    return machine().wait_rise_in8(port, rise_mask, run_mask, factor);
}

void port_in8_count_rises(uint16_t port, uint8_t mask, uint32_t count) {
    machine().count_rises_in8(port, mask, count);
}

// --- far memory ---

uint8_t far_peek8(uint16_t segment, uint32_t offset) { return machine().memory.read8(linear(segment, offset)); }

void far_poke8(uint16_t segment, uint32_t offset, uint8_t value) {
    machine().memory.write8(linear(segment, offset), value);
}

uint16_t far_peek16(uint16_t segment, uint32_t offset) { return machine().memory.read16(linear(segment, offset)); }

void far_poke16(uint16_t segment, uint32_t offset, uint16_t value) {
    machine().memory.write16(linear(segment, offset), value);
}

void far_fill(uint16_t segment, uint32_t offset, uint8_t value, uint32_t count) {
    machine().memory.fill(linear(segment, offset), value, count);
}

void far_copy(uint16_t to_segment, uint32_t to_offset, uint16_t from_segment, uint32_t from_offset,
              uint32_t count) {
    machine().memory.copy(linear(to_segment, to_offset), linear(from_segment, from_offset), count);
}

void far_write_near(uint16_t segment, uint32_t offset, const void* from, uint32_t count) {
    machine().memory.write_from(linear(segment, offset), static_cast<const uint8_t*>(from), count);
}

void far_read_near(void* to, uint16_t segment, uint32_t offset, uint32_t count) {
    machine().memory.read_to(static_cast<uint8_t*>(to), linear(segment, offset), count);
}

void far_copy_rows(uint16_t to_segment, uint16_t to_offset, uint16_t to_stride, uint16_t from_segment,
                   uint16_t from_offset, uint16_t from_stride, uint16_t width, uint16_t rows) {
    for (uint16_t r = 0; r < rows; ++r) {
        machine().memory.copy(linear(to_segment, to_offset), linear(from_segment, from_offset), width);
        to_offset = static_cast<uint16_t>(to_offset + to_stride);
        from_offset = static_cast<uint16_t>(from_offset + from_stride);
    }
}

void far_walk8(uint16_t segment, const FarWalk& walk, uint8_t value) {
    uint16_t offset = walk.offset;
    int16_t error = walk.error;
    for (uint16_t n = walk.count; n != 0; --n) {
        machine().memory.write8(linear(segment, offset), value);
        bool both = error >= 0;
        error = static_cast<int16_t>(error + (both ? walk.both_error : walk.along_error));
        offset = static_cast<uint16_t>(offset + (both ? walk.both_step : walk.along_step));
    }
}

// --- interrupts ---

void interrupts_disable() { machine().set_interrupts_enabled(false); }
void interrupts_enable() { machine().set_interrupts_enabled(true); }

FarAddress entry_address(InterruptEntry entry) { return machine().register_entry(entry); }

void interrupt_pass_on(FarAddress next) {
    if (!next) return;
    // The next handler gets the flags the interrupt left, as if it had come
    // to it directly: interrupts off, whatever the body did with them.
    machine().set_interrupts_enabled(false);
    machine().call_far(next);
}

// --- DOS ---

uint16_t dos_allocate(uint16_t paragraphs, uint16_t* segment) { return dos().allocate(paragraphs, segment); }
uint16_t dos_free(uint16_t segment) { return dos().free(segment); }
uint16_t dos_resize(uint16_t segment, uint16_t paragraphs) { return dos().resize(segment, paragraphs); }

uint16_t dos_open_read(const char* name, uint16_t* handle) { return dos().open_read(name, handle); }

uint16_t dos_read_far(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count, uint16_t* bytes_read) {
    return dos().read(handle, nullptr, linear(segment, offset), count, bytes_read);
}

uint16_t dos_read_near(uint16_t handle, void* to, uint16_t count, uint16_t* bytes_read) {
    return dos().read(handle, static_cast<uint8_t*>(to), 0, count, bytes_read);
}

uint16_t dos_seek_start(uint16_t handle) { return dos().seek_start(handle); }
uint16_t dos_close(uint16_t handle) { return dos().close(handle); }

uint16_t dos_exec(const char* name, const ExecParameterBlock* block) {
    return dos().exec(name, block ? block->environment_segment : 0);
}

void dos_print(const char* text) { dos().print(text); }
uint8_t dos_read_key() { return dos().read_key(); }
void dos_terminate(uint8_t return_code) { dos().terminate(return_code); }

uint16_t program_segment() { return dos().current_psp(); }
// The host programs' statics live outside the virtual PC's memory.
uint16_t near_data_segment() { return 0; }

// --- BIOS ---

void bios_set_video_mode(uint8_t mode) { bios().set_video_mode(mode); }
