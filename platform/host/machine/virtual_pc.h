#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "face.h"
#include "memory.h"
#include "platform/host/bios/video_bios_hook.h"
#include "platform/host/devices/gf1_card.h"
#include "platform/host/devices/interrupt_controller.h"
#include "platform/host/devices/interval_timer.h"
#include "platform/host/devices/vga_adapter.h"
#include "platform/host/dos/dos_arena.h"
#include "platform/host/dos/program_image.h"
#include "platform/host/dos/regular_file.h"
#include "port_bus.h"
#include "timed_device.h"

// Thrown to unwind a program that terminates, and to end the whole run.
struct ProgramTerminated {
    uint8_t return_code;
};
struct MachineHalted {
    int status;
};

// What the machine is built with.
struct MachineConfig {
    uint16_t card_base_port = 0x240;  // 0: no sound card
    bool polled_waits = false;        // waits make every read, for comparing
};

// The small PC the programs run on when built for the host: memory with the
// vector table and BIOS data area, ports, interrupt controller and timer,
// the VGA and the GF1 card, DOS's memory, files, console, keyboard and
// program loading.
class VirtualPc {
public:
    // The interrupt vector 8 points at when the machine starts, as on a real BIOS.
    static constexpr uint32_t bios_timer_handler = 0xF000FEA5;
    static constexpr uint16_t arena_first_segment = 0x0600;
    static constexpr uint16_t arena_end_segment = 0xA000;
    // Costs of the operations that take time; everything else is instant.
    static constexpr Nanoseconds port_access_cost = 1000;
    static constexpr Nanoseconds dos_call_cost = 20'000;

    explicit VirtualPc(std::filesystem::path folder = std::filesystem::current_path(), MachineConfig config = {});
    ~VirtualPc();
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    // The machine the platform calls of this thread go to. Inline: every
    // port access of the programs asks for it.
    static VirtualPc& current() {
        VirtualPc* pc = current_machine;
        if (!pc) [[unlikely]]
            no_machine();
        return *pc;
    }

    // Runs a program as if DOS had loaded it from the command line; returns
    // its return code, or the halt status if the run was stopped.
    int run(ProgramMain main, const std::string& name);
    // Programs that exec finds by name before it looks in the folder (tests
    // and stand-ins), each with the memory it needs from its own segment on.
    void add_builtin_program(const std::string& name, ProgramMain main, uint16_t paragraphs = 0x1000);
    // A program linked into the executable that exec runs when the folder
    // holds its image. Any other file exec finds fails as one that is not a
    // program: nothing from the folder is ever run.
    void add_program_image(const ProgramImage& image);
    // One name of the folder served from `file` instead, wherever that lies:
    // a module given on the command line. The programs still name nothing
    // but bare names, and this one opens only `file`.
    void map_file(const std::string& name, std::filesystem::path file);
    // Ends the run at once from anywhere (a closed window, Ctrl+C).
    [[noreturn]] void halt(int status);

    // --- time ---
    Nanoseconds now() const { return time_.now; }
    // Lets `duration` pass, serving device events and interrupts on the way.
    void spend(Nanoseconds duration) {
        Nanoseconds target = time_.now + duration;
        if (time_.next_event > target) {
            time_.now = target;  // nothing happens meanwhile: the common case
            return;
        }
        spend_through_events(target);
    }
    void add_device(TimedDevice* device);
    void remove_device(TimedDevice* device);
    // A device changed its schedule (reprogrammed): ask it again now.
    void reschedule() { time_.wake(); }
    MachineTime& time() { return time_; }

    // --- polling waits ---
    // wait_in8 reads `port` until its bits under `mask` equal `value` and
    // returns the value that matched; count_rises_in8, `count` times, reads
    // until they are all clear and then until they are all set. Both as
    // loops of reads port_access_cost apart would, and what a read would
    // give is worked out where the port allows: each read, device event and
    // interrupt falls at the time the loops give it, without the loops' cost.
    uint8_t wait_in8(uint16_t port, uint8_t mask, uint8_t value) { return poll_in8(port, mask, value, value, 1); }
    void count_rises_in8(uint16_t port, uint8_t mask, uint64_t count) { poll_in8(port, mask, 0, mask, 2 * count); }

    // --- CPU and interrupts ---
    bool interrupts_enabled() const { return interrupts_enabled_; }
    void set_interrupts_enabled(bool on);
    // Registers host code under a far address so vectors can point at it.
    uint32_t register_entry(void (*entry)());
    void register_handler(uint32_t address, void (*handler)(VirtualPc&));
    void call_far(uint32_t address);
    int interrupt_depth() const { return interrupt_depth_; }
    // Timer interrupts (IRQ 0) delivered so far, and the number of the one
    // being served now (counted from 1; 0 outside any).
    uint64_t timer_interrupts() const { return timer_interrupts_; }
    uint64_t timer_interrupt_serving() const { return timer_interrupt_serving_; }

private:
    MachineTime time_;  // first: every device below holds it

public:
    // --- devices ---
    Memory memory;
    PortBus ports;
    InterruptController pic;
    IntervalTimer pit;
    VgaAdapter vga;
    Gf1Card card;
    void set_video_hook(VideoBiosHook* hook) { video_hook_ = hook; }
    void set_face(Face* face) { face_ = face; }
    Face* face() const { return face_; }

    // --- DOS ---
    DosArena arena;
    uint16_t current_psp() const;
    uint16_t dos_allocate(uint16_t paragraphs, uint16_t* segment);
    uint16_t dos_free(uint16_t segment);
    uint16_t dos_resize(uint16_t segment, uint16_t paragraphs);
    uint16_t dos_open_read(const std::string& name, uint16_t* handle);
    uint16_t dos_read(uint16_t handle, uint8_t* host_to, uint32_t linear_to, uint16_t count, uint16_t* bytes_read);
    uint16_t dos_seek_start(uint16_t handle);
    uint16_t dos_close(uint16_t handle);
    uint16_t dos_exec(const std::string& name, uint16_t environment_segment);
    // The file DOS finds under a bare name in `folder`, or nothing.
    static std::filesystem::path find_in_folder(const std::filesystem::path& folder, const std::string& dos_name);
    void dos_print(const char* text);
    uint8_t dos_read_key();
    [[noreturn]] void dos_terminate(uint8_t return_code);

    // --- keyboard and console ---
    // A key into the BIOS keyboard buffer, as the BIOS holds it.
    void press_key(uint8_t ascii, uint8_t scan = 0);
    bool key_waiting() const { return !keys_.empty(); }
    size_t keys_queued() const { return keys_.size(); }
    // A program is inside DOS's character input, waiting for a key.
    bool reading_key() const { return reading_key_; }
    // Everything written to standard output, for recorders and tests.
    const std::string& console_text() const { return console_text_; }
    void set_console_echo(bool echo) { console_echo_ = echo; }

    // --- BIOS ---
    void bios_set_video_mode(uint8_t mode);
    void bios_teletype(uint8_t character);
    uint32_t bios_tick_count() { return memory.read32(0x46C); }

private:
    static thread_local constinit VirtualPc* current_machine;
    [[noreturn]] static void no_machine();

    struct Process {
        uint16_t psp = 0;
    };
    struct BuiltinProgram {
        ProgramMain main;
        uint16_t paragraphs;
    };

    void spend_through_events(Nanoseconds target);
    uint8_t poll_in8(uint16_t port, uint8_t mask, uint8_t first, uint8_t second, uint64_t loops);
    void run_devices();
    void on_retrace();
    void deliver_interrupts();
    void start_process(Process& p, uint16_t parent_psp, uint16_t environment_segment, uint16_t program_block,
                       uint16_t block_size, const std::string& name);
    int enter(Process& p, ProgramMain main);
    uint16_t load_blocks(uint16_t source_environment, uint16_t* environment_segment, uint16_t* psp, uint16_t* size);
    std::filesystem::path find_file(const std::string& dos_name) const;
    static void bios_timer(VirtualPc& pc);

    std::filesystem::path folder_;
    bool polled_waits_ = false;
    Nanoseconds next_pace_ = 0;
    uint64_t timer_interrupts_ = 0;
    uint64_t timer_interrupt_serving_ = 0;
    std::vector<TimedDevice*> devices_;
    bool interrupts_enabled_ = true;
    int interrupt_depth_ = 0;
    std::map<uint32_t, void (*)(VirtualPc&)> handlers_;
    std::map<void (*)(), uint32_t> entries_;
    std::map<uint32_t, void (*)()> entry_at_;
    VideoBiosHook* video_hook_ = nullptr;
    Face* face_ = nullptr;
    std::vector<std::unique_ptr<Process>> processes_;
    std::map<uint16_t, FileHandle> files_;
    std::map<std::string, BuiltinProgram> builtins_;
    std::map<std::string, ProgramImage> images_;
    std::map<std::string, std::filesystem::path> mapped_files_;
    std::deque<uint16_t> keys_;
    std::optional<uint8_t> pending_scan_;  // the second read of a key without ASCII code
    bool reading_key_ = false;
    std::string console_text_;
    bool console_echo_ = false;
    VirtualPc* previous_current_ = nullptr;
};
