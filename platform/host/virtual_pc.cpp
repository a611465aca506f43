// The virtual PC put together: the machine, its BIOS and DOS, the face, and
// the thread's current machine.
#include "virtual_pc.h"

#include <cstdio>

VirtualPc::VirtualPc(std::filesystem::path folder, MachineConfig config)
    : machine(config), bios(machine), arena(arena_first_segment, arena_end_segment), folder_(std::move(folder)) {
    previous_current_ = current_machine;
    current_machine = this;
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
