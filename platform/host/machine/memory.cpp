// The address space's block operations, across plain memory and the mapped
// window.
#include "memory.h"

#include <algorithm>

// Needs an address below size. One comparison is enough for the window because addresses under its
// base wrap to huge values. With a window mapped, 20h bytes at 9FFF0h give a run of 10h, up to
// A0000h.
uint32_t Memory::run_length(uint32_t address, uint32_t count, bool* in_window) const {
    *in_window = window_ && address - window_base < window_size;
    uint32_t limit = *in_window                           ? window_base + window_size
                     : (window_ && address < window_base) ? window_base
                                                          : size;
    return std::min(count, limit - address);
}

void Memory::fill(uint32_t address, uint8_t value, uint32_t count) {
    while (count) {
        address &= size - 1;
        bool window = false;
        uint32_t n = run_length(address, count, &window);
        if (window) window_->fill_block(address - window_base, value, n);
        else std::memset(&bytes_[address], value, n);
        address += n;
        count -= n;
    }
}

void Memory::write_from(uint32_t address, const uint8_t* from, uint32_t count) {
    while (count) {
        address &= size - 1;
        bool window = false;
        uint32_t n = run_length(address, count, &window);
        if (window) window_->write_block(address - window_base, from, n);
        else std::memcpy(&bytes_[address], from, n);
        address += n;
        from += n;
        count -= n;
    }
}

void Memory::read_to(uint8_t* to, uint32_t address, uint32_t count) {
    while (count) {
        address &= size - 1;
        bool window = false;
        uint32_t n = run_length(address, count, &window);
        if (window) window_->read_block(address - window_base, to, n);
        else std::memcpy(to, &bytes_[address], n);
        address += n;
        to += n;
        count -= n;
    }
}

void Memory::copy(uint32_t to, uint32_t from, uint32_t count) {
    // Through a bounce buffer in pieces no longer than the distance between
    // the ranges, which keeps the forward byte-by-byte result where they overlap.
    uint32_t distance = ((to - from) & (size - 1));
    // Equal ranges have distance 0, and pieces of 0 bytes would never finish the loop. A copy to
    // from + 1 goes one byte at a time, so the first byte spreads.
    uint32_t piece = distance == 0 ? count : std::min<uint32_t>(distance, 4096);
    uint8_t buffer[4096];
    while (count) {
        uint32_t n = std::min(count, std::min<uint32_t>(piece, sizeof buffer));
        read_to(buffer, from, n);
        write_from(to, buffer, n);
        to += n;
        from += n;
        count -= n;
    }
}
