#pragma once
// The VGA: four 64 KB planes behind the A000h window, the sequencer, CRTC,
// graphics controller and DAC registers the programs use, the input status
// derived from the machine's clock, and the picture of every frame.
//
// The planes are stored interleaved (byte 4·offset + plane), and chain-4
// maps CPU address a to plane a AND 3 at offset a / 4 (a real card uses
// offset a AND FFFCh and shifts the CRTC's address to match); the picture
// is the same, and mode 13h memory becomes one linear array.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/chips/vga.h"
#include "video_bios_hook.h"
#include "platform/host/machine/clock.h"
#include "platform/host/machine/memory.h"
#include "platform/host/machine/port_bus.h"
#include "platform/host/machine/timed_device.h"
#include "video_frame.h"

class VgaAdapter : public PortDevice, public TimedDevice, public MappedMemory, public VideoBiosHook {
public:
    // Display timing shared by the 400-line modes, in dots from the start
    // of the frame's first displayed line.
    static constexpr int64_t dots_per_frame = int64_t{vga::dots_per_line} * vga::lines_per_frame;
    static constexpr int visible_dots = 640;
    static constexpr int visible_lines = 400;
    static constexpr int retrace_first_line = 412;  // CRTC 10h in the 400-line modes
    static constexpr int retrace_lines = 2;         // up to CRTC 11h's end value
    // One dot lasts 40000 / 1007 ns (25.175 MHz).
    static constexpr int64_t dot_ns_num = 40'000;
    static constexpr int64_t dot_ns_den = 1'007;

    // `text_memory` is the plain RAM at B8000h that the text mode shows.
    VgaAdapter(MachineTime& time, const uint8_t* text_memory);

    // --- PortDevice: 3C0h..3DFh ---
    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    // Input status 1 follows the beam alone; every other read may change state.
    bool read_ahead(uint16_t port, Nanoseconds at, uint8_t& value, Nanoseconds& until) override;

    // --- TimedDevice: the start of each vertical retrace ---
    Nanoseconds advance_to(Nanoseconds now) override;

    // --- MappedMemory: the A000h window ---
    uint8_t read(uint32_t offset) override;
    void write(uint32_t offset, uint8_t value) override;
    void write_block(uint32_t offset, const uint8_t* from, uint32_t count) override;
    void fill_block(uint32_t offset, uint8_t value, uint32_t count) override;
    void read_block(uint32_t offset, uint8_t* to, uint32_t count) override;

    // --- VideoBiosHook ---
    void on_mode_set(uint8_t mode) override;

    // Called at the start of every vertical retrace, after the frame is drawn.
    void set_frame_listener(std::function<void(const VideoFrame&)> listener) { listener_ = std::move(listener); }
    // The most recent frame; before the first retrace, an empty one.
    const VideoFrame& frame() const { return frame_; }
    uint64_t frames_shown() const { return retraces_; }
    // Time of the start of vertical retrace number n (from 0).
    static Nanoseconds retrace_time(int64_t n);
    // Input status 1 now. Polled in tight loops, so it is worked out once
    // per change of the beam's state and kept until the next one.
    uint8_t input_status() { return status_at(time_.now); }

    // State, for tests and recorders.
    uint8_t plane_byte(int plane, uint32_t offset) const { return planes_[(offset & 0xFFFF) * 4 + plane]; }
    const uint8_t* dac() const { return dac_.data(); }
    uint8_t sequencer(uint8_t index) const { return sequencer_[index & 7]; }
    uint8_t crtc(uint8_t index) const { return crtc_[index % crtc_.size()]; }
    uint16_t display_start() const {
        return static_cast<uint16_t>((crtc_[vga::display_start_high] << 8) | crtc_[vga::display_start_low]);
    }
    uint16_t latched_display_start() const { return latched_start_; }

private:
    bool chained() const { return sequencer_[vga::memory_mode] & vga::memory_mode_chain4; }
    uint8_t map_mask() const { return sequencer_[vga::map_mask] & vga::map_mask_all_planes; }
    uint8_t status_at(Nanoseconds at) {
        if (at < status_valid_until_ && at >= status_valid_from_) return status_;
        return work_out_status(at);
    }
    uint8_t work_out_status(Nanoseconds at);
    // Takes on the status interval that dot `in_frame` of the frame from
    // `frame_dot` falls in, if time `at` falls in it as well.
    bool take_status_interval(int64_t frame_dot, int64_t in_frame, Nanoseconds at);
    void load_registers(uint8_t mode);
    void draw_frame();
    void draw_graphics();
    bool draw_text();  // false when the screen is the last frame's again

    MachineTime& time_;
    const uint8_t* text_memory_;
    std::vector<uint8_t> planes_;
    std::array<uint8_t, 8> sequencer_{};
    std::array<uint8_t, 0x19> crtc_{};
    std::array<uint8_t, 9> graphics_{};
    uint8_t sequencer_index_ = 0;
    uint8_t crtc_index_ = 0;
    uint8_t graphics_index_ = 0;
    uint8_t misc_output_ = 0x63;
    bool text_mode_ = true;

    std::array<uint8_t, 256 * 3> dac_{};
    uint8_t dac_write_index_ = 0;
    uint8_t dac_read_index_ = 0;
    uint8_t dac_write_component_ = 0;
    uint8_t dac_read_component_ = 0;
    bool dac_reading_ = false;
    uint8_t pel_mask_ = 0xFF;

    uint8_t status_ = 0;
    Nanoseconds status_valid_from_ = 0;
    Nanoseconds status_valid_until_ = 0;  // status_ holds in [from, until)
    int64_t status_frame_dot_ = 0;        // the first dot of the frame it falls in
    int64_t status_end_in_frame_ = 0;     // the dot of that frame it ends on
    uint16_t latched_start_ = 0;
    std::array<uint8_t, 80 * 25 * 2> shown_text_{};  // the cells the text frame was drawn from
    int64_t retraces_ = 0;
    // When the next one begins, worked out once: the machine asks at every event.
    Nanoseconds next_retrace_ = retrace_time(0);
    VideoFrame frame_;
    std::function<void(const VideoFrame&)> listener_;
};
