#pragma once
// The virtual PC: the machine, its BIOS and DOS, each a part of its own,
// owned here in that order and bound to the face and to the platform calls
// of the thread that runs them. The one place that sees all three.
#include <filesystem>

#include "face.h"
#include "platform/host/bios/bios.h"
#include "platform/host/dos/dos.h"
#include "platform/host/machine/machine.h"

class VirtualPc : MachineFace, KeySource {
public:
    explicit VirtualPc(std::filesystem::path folder = std::filesystem::current_path(), MachineConfig config = {});
    ~VirtualPc() override;
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    // The PC the platform calls of this thread go to: the last one built
    // and not yet destroyed. Inline: every port access of the programs asks
    // for it.
    static VirtualPc& current() {
        VirtualPc* pc = current_pc;
        if (!pc) [[unlikely]]
            no_pc();
        return *pc;
    }

    Machine machine;
    Bios bios;
    Dos dos;

    // The face the run is shown on and driven from, or none: then a program
    // that waits for a key stops the machine.
    void set_face(Face* face);

private:
    static thread_local constinit VirtualPc* current_pc;
    [[noreturn]] static void no_pc();

    void on_frame() override;
    bool on_pace() override;
    void on_key_wait() override;

    Face* face_ = nullptr;
    VirtualPc* previous_current_ = nullptr;
};
