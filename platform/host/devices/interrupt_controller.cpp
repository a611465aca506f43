// The interrupt controller: priorities, the in-service register, the mask
// and end of interrupt on its ports.
#include "interrupt_controller.h"

int InterruptController::pending() const {
    uint8_t ready = static_cast<uint8_t>(requested_ & ~mask_);
    if (!(ready | in_service_)) return -1;
    for (int irq = 0; irq < 8; ++irq) {
        uint8_t bit = static_cast<uint8_t>(1u << irq);
        // Tested before the request, so a line also holds back itself: with 3 in service, 1 gets
        // through but 3 and 5 wait.
        if (in_service_ & bit) return -1;  // nothing of lower priority gets through
        if (ready & bit) return irq;
    }
    return -1;
}

void InterruptController::acknowledge(int irq) {
    uint8_t bit = static_cast<uint8_t>(1u << irq);
    requested_ = static_cast<uint8_t>(requested_ & ~bit);
    in_service_ = static_cast<uint8_t>(in_service_ | bit);
}

uint8_t InterruptController::in8(uint16_t port) { return port == pic::mask_port ? mask_ : in_service_; }

void InterruptController::out8(uint16_t port, uint8_t value) {
    if (port == pic::mask_port) {
        mask_ = value;
        if (time_) time_->wake();
        return;
    }
    if (value != pic::non_specific_eoi) return;
    // Clear the highest priority in service.
    if (!in_service_) ++unmatched_ends_;
    for (int irq = 0; irq < 8; ++irq) {
        uint8_t bit = static_cast<uint8_t>(1u << irq);
        if (in_service_ & bit) {
            in_service_ = static_cast<uint8_t>(in_service_ & ~bit);
            break;
        }
    }
    // A request held back by the line just ended may now be deliverable.
    if (time_ && requested_) time_->wake();
}
