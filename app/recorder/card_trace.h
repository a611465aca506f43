// card_trace.bin: every access to the card's ports during a recording.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "card_access_count.h"
#include "output_file.h"
#include "platform/host/machine/port_bus.h"

class VirtualPc;

// Every access to the card's ports (base..base+0Fh, base+100h..base+10Fh),
// one 16-byte record each (layout in README.md), with the timer interrupt
// it happened in and the card's output frame it landed on. Records gather
// in memory and reach the file at write_pending(), so that an access never
// waits on the file. The interrupt's number and the output frame are 32-bit
// fields: the trace ends before the first access either would not fit.
class CardTrace : public PortObserver {
public:
    static constexpr char magic[8] = {'G', 'F', '1', 'T', 'R', 'A', 'C', 'E'};
    static constexpr uint32_t version = 1;
    static constexpr uint64_t largest_field = 0xFFFFFFFF;

    // `field_limit` lower than largest_field: for tests of the end.
    CardTrace(const std::filesystem::path& path, VirtualPc& pc, uint64_t field_limit = largest_field);

    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;
    bool sees_reads_of(uint16_t port) override { return traced_card_port(base_, port); }
    void write_pending();
    bool close();        // writes what is pending first
    bool close_as_is();  // leaves what is pending out
    const OutputFile& file() const { return file_; }
    uint64_t accesses() const { return accesses_; }
    // Accesses came that a record could not hold, and were left out.
    bool full() const { return full_; }

private:
    OutputFile file_;
    VirtualPc& pc_;
    uint16_t base_ = 0;
    uint64_t field_limit_;
    uint64_t accesses_ = 0;
    bool full_ = false;
    std::vector<uint8_t> pending_;
};
