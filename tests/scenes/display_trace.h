// What a program does to the display, step by step with the time of each:
// mode sets, DAC writes, video memory writes and the waits on input status 1
// (consecutive accesses of one kind make one step); what interrupt handlers
// do is left out. For tests of a scene's order of work and of its pauses.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host/virtual_pc.h"

struct DisplayStep {
    enum class Kind { mode_set, dac_index, dac_data, video_memory, wait, other_port, mark };
    Kind kind;
    Nanoseconds begin = 0;          // the first access
    Nanoseconds end = 0;            // the last
    uint16_t value = 0;             // the mode, the DAC index, the port, or the mark's number
    std::vector<uint8_t> bytes;     // dac_data: the components; video_memory: the values
    std::vector<uint32_t> offsets;  // video_memory: the offsets written, in order
};

class DisplayTrace : public PortObserver, public VideoBiosHook, public MappedMemory {
public:
    explicit DisplayTrace(VirtualPc& pc);  // watches pc until destroyed
    ~DisplayTrace() override;

    // A step of its own, so that a test can find where a part of a run begins.
    void mark(uint16_t number);

    std::vector<DisplayStep> steps;

    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;
    void on_mode_set(uint8_t mode) override;
    uint8_t read(uint32_t offset) override;
    void write(uint32_t offset, uint8_t value) override;
    void write_block(uint32_t offset, const uint8_t* from, uint32_t count) override;
    void fill_block(uint32_t offset, uint8_t value, uint32_t count) override;
    void read_block(uint32_t offset, uint8_t* to, uint32_t count) override;

private:
    DisplayStep& step(DisplayStep::Kind kind, uint16_t value, bool merge);
    void video_memory(uint32_t offset, const uint8_t* values, uint8_t value, uint32_t count);

    VirtualPc& pc_;
    bool bios_clear_due_ = false;  // the BIOS clears the window after a mode 13h set
};

// Retrace starts at or before t.
int64_t retraces_by(Nanoseconds t);
// Whether t lies within a few status reads after the start of a retrace: a
// wait_retrace returns there.
bool just_after_retrace(Nanoseconds t);
// Blanking intervals begun in (from, to].
int64_t blanking_starts_between(Nanoseconds from, Nanoseconds to);
