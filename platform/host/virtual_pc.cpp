// The virtual PC put together: its three parts, the face they call, and the
// thread's current PC.
#include "virtual_pc.h"

#include <cstdio>
#include <cstdlib>

VirtualPc::VirtualPc(std::filesystem::path folder, MachineConfig config)
    : machine(config), bios(machine), dos(machine, bios, std::move(folder)) {
    previous_current_ = current_pc;
    current_pc = this;
}

thread_local constinit VirtualPc* VirtualPc::current_pc = nullptr;

VirtualPc::~VirtualPc() { current_pc = previous_current_; }

void VirtualPc::no_pc() {
    std::fprintf(stderr, "platform call with no virtual PC running\n");
    std::abort();
}

void VirtualPc::set_face(Face* face) {
    face_ = face;
    machine.set_face(face ? this : nullptr);
    dos.set_key_source(face ? this : nullptr);
}

void VirtualPc::on_frame() { face_->on_frame(*this); }

bool VirtualPc::on_pace() { return face_->on_pace(*this); }

void VirtualPc::on_key_wait() { face_->on_key_wait(*this); }
