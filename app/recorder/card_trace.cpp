// card_trace.bin's records, gathered as the card's ports are touched and written in blocks.
#include "card_trace.h"

#include <algorithm>
#include <array>

#include "little_endian.h"
#include "platform/host/virtual_pc.h"

namespace {
constexpr size_t record_bytes = 16;
}  // namespace

CardTrace::CardTrace(const std::filesystem::path& path, VirtualPc& pc, uint64_t field_limit)
    : file_(path), pc_(pc), base_(pc.machine.card.base_port()), field_limit_(std::min(field_limit, largest_field)) {
    std::array<uint8_t, 16> header{};
    for (int i = 0; i < 8; ++i) header[i] = static_cast<uint8_t>(magic[i]);
    put_le<uint32_t>(&header[8], version);
    put_le<uint16_t>(&header[12], base_);
    file_.write(header.data(), header.size());
}

void CardTrace::on_port(uint16_t port, bool write, bool wide, uint16_t value) {
    if (!traced_card_port(base_, port) || full_) return;
    pc_.machine.card.count_to_present();  // the frame the access lands on
    uint64_t interrupt = pc_.machine.timer_interrupt_serving(), frame = pc_.machine.card.frames_rendered();
    if (interrupt > field_limit_ || frame > field_limit_) {
        full_ = true;
        return;
    }
    size_t at = pending_.size();
    pending_.resize(at + record_bytes);
    uint8_t* r = &pending_[at];
    put_le<uint32_t>(&r[0], static_cast<uint32_t>(interrupt));
    put_le<uint32_t>(&r[4], static_cast<uint32_t>(frame));
    put_le<uint16_t>(&r[8], port);
    put_le<uint16_t>(&r[10], value);
    r[12] = static_cast<uint8_t>((write ? 1 : 0) | (wide ? 2 : 0));
    ++accesses_;
}

void CardTrace::write_pending() {
    file_.write(pending_.data(), pending_.size());
    pending_.clear();
}

bool CardTrace::close() {
    write_pending();
    return file_.close();
}

bool CardTrace::close_as_is() { return file_.close(); }
