#pragma once
// The I/O ports: the devices that answer them, the bus that routes each
// access, and the observers that watch it.
#include <array>
#include <cstdint>

#include "clock.h"

// A device that answers I/O ports. 16-bit accesses default to two byte
// accesses, low byte first, as on the ISA bus.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint8_t in8(uint16_t port) = 0;
    virtual void out8(uint16_t port, uint8_t value) = 0;
    virtual uint16_t in16(uint16_t port) {
        uint8_t low = in8(port);
        return static_cast<uint16_t>(low | (in8(static_cast<uint16_t>(port + 1)) << 8));
    }
    virtual void out16(uint16_t port, uint16_t value) {
        out8(port, static_cast<uint8_t>(value));
        out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
    }
    // For a port whose reads change nothing and follow the clock alone: what
    // a read at time `at` (now or later) gives if no port is written and no
    // device event runs first, and the time before which that value holds.
    // False for any other port, whose every read a wait then makes.
    virtual bool read_ahead(uint16_t port, Nanoseconds at, uint8_t& value, Nanoseconds& until) {
        (void)port, (void)at, (void)value, (void)until;
        return false;
    }
};

// Observes every port access, for traces and tests.
class PortObserver {
public:
    virtual ~PortObserver() = default;
    virtual void on_port(uint16_t port, bool write, bool wide, uint16_t value) = 0;
    // Whether the observer is shown every read a wait makes of `port`; of a
    // port it ignores, a wait may work reads out instead of making them.
    virtual bool sees_reads_of(uint16_t port) {
        (void)port;
        return true;
    }
};

// 64K ports; a port nobody claims reads FFh (an empty ISA bus) and ignores writes.
class PortBus {
public:
    PortBus() { devices_.fill(nullptr); }

    void attach(uint16_t first, uint16_t count, PortDevice* device) {
        for (uint32_t p = first; p < static_cast<uint32_t>(first) + count && p < 0x10000; ++p) devices_[p] = device;
    }
    void detach(PortDevice* device) {
        for (auto& d : devices_)
            if (d == device) d = nullptr;
    }
    void set_observer(PortObserver* observer) { observer_ = observer; }

    uint8_t in8(uint16_t port) {
        PortDevice* d = devices_[port];
        uint8_t v = d ? d->in8(port) : 0xFF;
        if (observer_) observer_->on_port(port, false, false, v);
        return v;
    }
    void out8(uint16_t port, uint8_t value) {
        if (observer_) observer_->on_port(port, true, false, value);
        if (PortDevice* d = devices_[port]) d->out8(port, value);
    }
    uint16_t in16(uint16_t port) {
        PortDevice* d = devices_[port];
        uint16_t v = d ? d->in16(port) : 0xFFFF;
        if (observer_) observer_->on_port(port, false, true, v);
        return v;
    }
    void out16(uint16_t port, uint16_t value) {
        if (observer_) observer_->on_port(port, true, true, value);
        if (PortDevice* d = devices_[port]) d->out16(port, value);
    }
    // The device a wait may ask to read `port` ahead (PortDevice::read_ahead);
    // none while an observer is to see each read.
    PortDevice* reader_ahead(uint16_t port) {
        if (observer_ && observer_->sees_reads_of(port)) return nullptr;
        return devices_[port];
    }

private:
    std::array<PortDevice*, 0x10000> devices_;
    PortObserver* observer_ = nullptr;
};
