#pragma once
#include <array>
#include <cstdint>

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
};

// Observes every port access, for traces and tests.
class PortObserver {
public:
    virtual ~PortObserver() = default;
    virtual void on_port(uint16_t port, bool write, bool wide, uint16_t value) = 0;
};

// 64K ports; a port nobody claims reads FFh (an empty ISA bus) and ignores writes.
class PortBus {
public:
    PortBus() { devices_.fill(nullptr); }

    void attach(uint16_t first, uint16_t count, PortDevice* device) {
        for (uint32_t p = first; p < static_cast<uint32_t>(first) + count && p < 0x10000; ++p)
            devices_[p] = device;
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

private:
    std::array<PortDevice*, 0x10000> devices_;
    PortObserver* observer_ = nullptr;
};
