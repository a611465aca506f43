#pragma once
// The machine's memory: the 1 MB real-mode address space, and the windows
// that devices map into it.
#include <cstdint>
#include <cstring>
#include <vector>

// Memory that a device maps into the address space (the VGA's A000h window).
// The block forms exist so a frame copy is not 64,000 calls; their default
// is the byte-by-byte one.
class MappedMemory {
public:
    virtual ~MappedMemory() = default;
    virtual uint8_t read(uint32_t offset) = 0;
    virtual void write(uint32_t offset, uint8_t value) = 0;
    virtual void write_block(uint32_t offset, const uint8_t* from, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) write(offset + i, from[i]);
    }
    virtual void fill_block(uint32_t offset, uint8_t value, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) write(offset + i, value);
    }
    virtual void read_block(uint32_t offset, uint8_t* to, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) to[i] = read(offset + i);
    }
};

// The real-mode address space: 1 MB, addresses wrap at its end as on an 8086.
class Memory {
public:
    static constexpr uint32_t size = 0x100000;
    static constexpr uint32_t window_base = 0xA0000;
    static constexpr uint32_t window_size = 0x10000;

    Memory() : bytes_(size, 0) {}

    static uint32_t linear(uint16_t segment, uint32_t offset) {
        return ((static_cast<uint32_t>(segment) << 4) + offset) & (size - 1);
    }

    uint8_t read8(uint32_t address) {
        address &= size - 1;
        if (window_ && address - window_base < window_size) return window_->read(address - window_base);
        return bytes_[address];
    }
    void write8(uint32_t address, uint8_t value) {
        address &= size - 1;
        if (window_ && address - window_base < window_size) {
            window_->write(address - window_base, value);
            return;
        }
        bytes_[address] = value;
    }
    uint16_t read16(uint32_t address) { return static_cast<uint16_t>(read8(address) | (read8(address + 1) << 8)); }
    void write16(uint32_t address, uint16_t value) {
        write8(address, static_cast<uint8_t>(value));
        write8(address + 1, static_cast<uint8_t>(value >> 8));
    }
    uint32_t read32(uint32_t address) {
        return read16(address) | (static_cast<uint32_t>(read16(address + 2)) << 16);
    }
    void write32(uint32_t address, uint32_t value) {
        write16(address, static_cast<uint16_t>(value));
        write16(address + 2, static_cast<uint16_t>(value >> 16));
    }

    // Block forms, with the same result as the byte loops they replace
    // (a copy runs forwards, byte by byte, also where its ranges overlap).
    void fill(uint32_t address, uint8_t value, uint32_t count);
    void write_from(uint32_t address, const uint8_t* from, uint32_t count);
    void read_to(uint8_t* to, uint32_t address, uint32_t count);
    void copy(uint32_t to, uint32_t from, uint32_t count);

    void map_window(MappedMemory* window) { window_ = window; }
    // Plain RAM, bypassing any mapped window (for the BIOS and DOS themselves).
    uint8_t* raw() { return bytes_.data(); }

private:
    // The part of [address, address + count) before the next region change
    // (plain RAM, the window, the end of memory), and whether it is the window.
    uint32_t run_length(uint32_t address, uint32_t count, bool* in_window) const;

    std::vector<uint8_t> bytes_;
    MappedMemory* window_ = nullptr;
};
