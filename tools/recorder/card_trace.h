#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/host/port_bus.h"

class VirtualPc;

// Every access to the card's ports (base..base+0Fh, base+100h..base+10Fh),
// one 16-byte record each (layout in README.md), with the timer interrupt
// it happened in and the card's output frame it landed on.
class CardTrace : public PortObserver {
public:
    static constexpr char magic[8] = {'G', 'F', '1', 'T', 'R', 'A', 'C', 'E'};
    static constexpr uint32_t version = 1;

    CardTrace(const std::filesystem::path& path, VirtualPc& pc);
    ~CardTrace() override;
    CardTrace(const CardTrace&) = delete;
    CardTrace& operator=(const CardTrace&) = delete;

    bool ok() const { return file_ != nullptr; }
    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;
    uint64_t accesses() const { return accesses_; }

private:
    std::FILE* file_ = nullptr;
    VirtualPc& pc_;
    uint16_t base_ = 0;
    uint64_t accesses_ = 0;
};
