// The virtual PC put together: the machine, its BIOS and DOS, the face, and
// the thread's current machine.
#include "virtual_pc.h"

#include <cstdio>

namespace {
constexpr uint32_t iret_stub = 0xF000FF53;  // where unused vectors point, as on a BIOS

void return_from_interrupt(Machine&) {}
}  // namespace

VirtualPc::VirtualPc(std::filesystem::path folder, MachineConfig config)
    : machine(config), arena(arena_first_segment, arena_end_segment), folder_(std::move(folder)) {
    previous_current_ = current_machine;
    current_machine = this;
    Memory& memory = machine.memory;
    for (int v = 0; v < 256; ++v) memory.write32(4u * v, iret_stub);
    memory.write32(4u * pic::timer_vector, bios_timer_handler);
    machine.register_handler(iret_stub, return_from_interrupt);
    machine.register_handler(bios_timer_handler, bios_timer);
    video_hook_ = &machine.vga;
    memory.write8(0x449, 0x03);
    memory.write16(0x44A, 80);
}

thread_local constinit VirtualPc* VirtualPc::current_machine = nullptr;

VirtualPc::~VirtualPc() { current_machine = previous_current_; }

void VirtualPc::no_machine() {
    std::fprintf(stderr, "platform call with no virtual PC running\n");
    std::abort();
}

void VirtualPc::set_face(Face* face) {
    face_ = face;
    machine.set_face(face ? this : nullptr);
}

void VirtualPc::on_frame() { face_->on_frame(*this); }

bool VirtualPc::on_pace() { return face_->on_pace(*this); }
