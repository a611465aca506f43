// The VGA: its registers and ports, planes and memory window, beam timing,
// and the frame drawn at each retrace.
#include "vga_adapter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/host/bios/vga_palettes.h"

namespace {
// Multiplying a byte by this repeats it in all four planes' bytes: 2Ah becomes 2A2A2A2Ah.
constexpr uint32_t all_planes = 0x01010101u;

// Shared by every adapter in the process, so that no two pictures share one.
std::atomic<uint64_t> last_picture_serial{0};
}  // namespace

VgaAdapter::VgaAdapter(MachineTime& time, const uint8_t* text_memory)
    : time_(time), text_memory_(text_memory), planes_(4 * 0x10000, 0) {
    // The adapter starts in text mode 03h with that mode's palette, so it can be drawn before a
    // program sets a mode.
    load_registers(0x03);
    std::copy(text_mode_palette().begin(), text_mode_palette().end(), dac_.begin());
}

// Computed from the frame number each time rather than by adding a frame length, so rounding to
// nanoseconds does not build up over many frames.
Nanoseconds VgaAdapter::retrace_time(int64_t n) {
    int64_t dot = n * dots_per_frame + int64_t{retrace_first_line} * vga::dots_per_line;
    return event_time(dot, dot_ns_num, dot_ns_den);
}

uint8_t VgaAdapter::work_out_status(Nanoseconds at) {
    // A wait asks next for the interval that follows the one it has seen,
    // which begins on the dot that one ended on.
    if (at >= status_valid_until_) {
        // These fields still describe the interval that has run out. Its end is the start of the
        // following one, which saves the division below in a polling loop.
        int64_t frame_dot = status_frame_dot_;
        int64_t in_frame = status_end_in_frame_;
        // The last interval ended with its frame, so the next one begins at dot 0 of the following
        // frame.
        if (in_frame == dots_per_frame) {
            frame_dot += dots_per_frame;
            in_frame = 0;
        }
        if (take_status_interval(frame_dot, in_frame, at)) return status_;
    }
    // The dot being sent at `at`: the last d whose time floor(d * 40000 / 1007) <= at.
    int64_t dot = ((at + 1) * dot_ns_den - 1) / dot_ns_num;
    // The result needs no check: the dot was worked out from the time, so its interval ends after
    // it. At 39 ns the division gives 40279 / 40000 = dot 1, which begins at 39.72 ns, rounded
    // down to 39.
    take_status_interval(dot - dot % dots_per_frame, dot % dots_per_frame, at);
    return status_;
}

bool VgaAdapter::take_status_interval(int64_t frame_dot, int64_t in_frame, Nanoseconds at) {
    int line = static_cast<int>(in_frame) / vga::dots_per_line;
    int column = static_cast<int>(in_frame) % vga::dots_per_line;
    constexpr int retrace_end = retrace_first_line + retrace_lines;
    uint8_t status = 0;
    int64_t change;  // the dot of the frame at which the status next changes
    // Inside the picture the status holds to the end of the line's visible part, so a displayed
    // line has two intervals, visible and blanked.
    if (line < visible_lines && column < visible_dots) {
        change = line * vga::dots_per_line + visible_dots;
    } else {
        status |= vga::status_blanking;
        if (line < visible_lines - 1) change = (line + 1) * vga::dots_per_line;
        else if (line < retrace_first_line) change = retrace_first_line * vga::dots_per_line;
        else if (line < retrace_end) change = retrace_end * vga::dots_per_line;
        else change = dots_per_frame;
        if (line >= retrace_first_line && line < retrace_end) status |= vga::status_vertical_retrace;
    }
    Nanoseconds until = event_time(frame_dot + change, dot_ns_num, dot_ns_den);
    // Nothing has been stored yet, so a refused interval leaves the cached one whole. Only the end
    // is tested; the caller sees to it that the interval does not begin after the time asked for.
    if (at >= until) return false;
    status_ = status;
    // The interval may have begun earlier, but the cache vouches only for times from this one on.
    // An earlier time goes through work_out_status again.
    status_valid_from_ = at;
    status_valid_until_ = until;
    status_frame_dot_ = frame_dot;
    status_end_in_frame_ = change;
    return true;
}

// --- ports ---

bool VgaAdapter::read_ahead(uint16_t port, Nanoseconds at, uint8_t& value, Nanoseconds& until) {
    if (port != vga::input_status) return false;
    value = status_at(at);
    // The end time is read after status_at, because that call may replace the cached interval.
    until = status_valid_until_;
    return true;
}

uint8_t VgaAdapter::in8(uint16_t port) {
    if (port == vga::input_status) [[likely]]
        return input_status();  // polled for the retrace
    switch (port) {
    case vga::sequencer_index: return sequencer_index_;
    // The index register keeps the whole byte written, so it is cut to the eight entries here.
    // CRTC and graphics indices beyond their arrays read as FFh instead.
    case vga::sequencer_data: return sequencer_[sequencer_index_ & 7];
    case vga::crtc_index: return crtc_index_;
    case vga::crtc_data: return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0xFF;
    case vga::graphics_index: return graphics_index_;
    case vga::graphics_data: return graphics_index_ < graphics_.size() ? graphics_[graphics_index_] : 0xFF;
    case vga::misc_output_read: return misc_output_;
    case vga::pel_mask: return pel_mask_;
    case vga::dac_read_index: return dac_reading_ ? 0x03 : 0x00;
    case vga::dac_write_index: return dac_write_index_;
    case vga::dac_data: {
        // Reading has its own index and component, separate from those of writing, so a program
        // can read some entries while a write sequence is under way. The 8-bit index wraps from
        // 255 to 0, which keeps the position within 768 bytes.
        uint8_t v = dac_[dac_read_index_ * 3u + dac_read_component_];
        if (++dac_read_component_ == 3) {
            dac_read_component_ = 0;
            ++dac_read_index_;
        }
        return v;
    }
    default: return 0xFF;
    }
}

void VgaAdapter::out8(uint16_t port, uint8_t value) {
    switch (port) {
    case vga::sequencer_index: sequencer_index_ = value; break;
    case vga::sequencer_data: sequencer_[sequencer_index_ & 7] = value; break;
    case vga::crtc_index: crtc_index_ = value; break;
    case vga::crtc_data:
        if (crtc_index_ >= crtc_.size()) break;
        // The protect bit sits in a register above the protected range, so a program can clear it
        // at any time and then change the timing registers. Until then writes to them are dropped
        // without a sign.
        if (crtc_index_ <= vga::last_protected &&
            (crtc_[vga::vertical_retrace_end] & vga::vertical_retrace_end_protect)) {
            // Protected; only the line compare's bit 8 in 07h stays writable.
            if (crtc_index_ == vga::overflow)
                crtc_[vga::overflow] = static_cast<uint8_t>((crtc_[vga::overflow] & ~vga::overflow_line_compare_8) |
                                                            (value & vga::overflow_line_compare_8));
            break;
        }
        crtc_[crtc_index_] = value;
        break;
    case vga::graphics_index: graphics_index_ = value; break;
    case vga::graphics_data:
        if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
        break;
    case vga::misc_output_write: misc_output_ = value; break;
    case vga::pel_mask: pel_mask_ = value; break;
    case vga::dac_read_index:
        dac_read_index_ = value;
        dac_read_component_ = 0;
        dac_reading_ = true;
        break;
    case vga::dac_write_index:
        // Setting the index starts again at the first component. Components already written of an
        // unfinished entry stay in the palette, since each is stored as it arrives.
        dac_write_index_ = value;
        dac_write_component_ = 0;
        dac_reading_ = false;
        break;
    case vga::dac_data:
        dac_[dac_write_index_ * 3u + dac_write_component_] = value & vga::dac_component_mask;
        if (++dac_write_component_ == 3) {  // the third value moves on to the next entry
            dac_write_component_ = 0;
            ++dac_write_index_;
        }
        break;
    case vga::attribute_port: break;  // palette and panning stay as the BIOS set them
    default: break;
    }
}

// --- video memory ---

uint8_t VgaAdapter::read(uint32_t offset) {
    // Chained addresses run through the interleaved bytes in order, so the 64 KB window reaches
    // the first 16 KB of each plane. Unchained, an offset names four bytes and the read map picks
    // one.
    if (chained()) return planes_[offset];
    return planes_[offset * 4 + (graphics_[vga::read_map_select] & 3)];
}

void VgaAdapter::write(uint32_t offset, uint8_t value) {
    uint8_t mask = map_mask();
    if (chained()) {
        // The low two address bits are the plane, and the map mask still applies: offset 5 is
        // plane 1 at plane offset 1, stored only if mask bit 1 is set.
        if (mask & (1u << (offset & 3))) planes_[offset] = value;
        return;
    }
    uint8_t* at = &planes_[offset * 4];
    // Unchained with every plane enabled, one CPU byte sets four pixels. The copy is the same in
    // either byte order, as the four bytes are equal.
    if (mask == vga::map_mask_all_planes) {
        uint32_t four = value * all_planes;
        std::memcpy(at, &four, 4);
        return;
    }
    for (int p = 0; p < 4; ++p)
        if (mask & (1u << p)) at[p] = value;
}

void VgaAdapter::write_block(uint32_t offset, const uint8_t* from, uint32_t count) {
    // Only here do CPU bytes and stored bytes match one to one. Unchained, each source byte goes
    // to as many as four planes, and a partial mask leaves gaps, so both go through write.
    if (chained() && map_mask() == vga::map_mask_all_planes) {
        std::memcpy(&planes_[offset], from, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) write(offset + i, from[i]);
}

void VgaAdapter::fill_block(uint32_t offset, uint8_t value, uint32_t count) {
    uint8_t mask = map_mask();
    // With all planes enabled the filled bytes are contiguous in both layouts. Unchained, 80 CPU
    // bytes cover 320 stored ones.
    if (mask == vga::map_mask_all_planes) {
        if (chained()) std::memset(&planes_[offset], value, count);
        else std::memset(&planes_[offset * 4], value, count * 4);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) write(offset + i, value);
}

void VgaAdapter::read_block(uint32_t offset, uint8_t* to, uint32_t count) {
    if (chained()) {
        std::memcpy(to, &planes_[offset], count);
        return;
    }
    // Unchained reads take one plane, which is every fourth stored byte, so there is no single run
    // to copy.
    for (uint32_t i = 0; i < count; ++i) to[i] = read(offset + i);
}

// --- BIOS modes ---

void VgaAdapter::load_registers(uint8_t mode) {
    // The register sets of the BIOS's modes 03h and 13h, as far as this
    // adapter reads them; timing registers are kept for programs that read them.
    static const uint8_t crtc_13h[0x19] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                           0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                           0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
    static const uint8_t crtc_03h[0x19] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                           0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                           0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
    static const uint8_t seq_13h[8] = {0x03, 0x01, 0x0F, 0x00, 0x0E, 0, 0, 0};
    static const uint8_t seq_03h[8] = {0x03, 0x00, 0x03, 0x00, 0x02, 0, 0, 0};
    static const uint8_t gc_13h[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
    static const uint8_t gc_03h[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
    // Every mode other than 13h gets the text registers.
    bool graphics = mode == 0x13;
    // The lengths come from the destination arrays, so each table must have at least as many
    // entries as its array.
    std::copy_n(graphics ? crtc_13h : crtc_03h, crtc_.size(), crtc_.begin());
    std::copy_n(graphics ? seq_13h : seq_03h, sequencer_.size(), sequencer_.begin());
    std::copy_n(graphics ? gc_13h : gc_03h, graphics_.size(), graphics_.begin());
    misc_output_ = graphics ? 0x63 : 0x67;
    text_mode_ = !graphics;
    pel_mask_ = 0xFF;
}

void VgaAdapter::on_mode_set(uint8_t mode) {
    // This changes state only; frame() keeps the old picture until the next retrace draws a new
    // one.
    load_registers(mode);
    const DacTable& palette = mode == 0x13 ? default_256_colour_palette() : text_mode_palette();
    std::copy(palette.begin(), palette.end(), dac_.begin());
    dac_write_index_ = dac_read_index_ = 0;
    dac_write_component_ = dac_read_component_ = 0;
    std::fill(planes_.begin(), planes_.end(), 0);  // the BIOS clears all of video memory
}

// --- frames ---

Nanoseconds VgaAdapter::advance_to(Nanoseconds now) {
    while (next_retrace_ <= now) {
        // The CRTC takes the new start address over as the retrace begins.
        latched_start_ = display_start();
        draw_frame();
        next_retrace_ = retrace_time(++retraces_);
        if (listener_) listener_(frame_);
    }
    return next_retrace_;
}

void VgaAdapter::draw_frame() {
    frame_.number = static_cast<uint64_t>(retraces_);
    // A palette change alone makes a new picture, even when the pixel indices are the same.
    bool new_dac = !std::equal(dac_.begin(), dac_.end(), frame_.dac.begin());
    if (new_dac) std::copy(dac_.begin(), dac_.end(), frame_.dac.begin());
    bool new_pixels = true;  // a graphics picture is taken as new: it nearly always is
    if (text_mode_) new_pixels = draw_text();
    else draw_graphics();
    // Stored after drawing, because draw_text compares the last frame's value with latched_start_;
    // set earlier, that test would pass every time.
    frame_.display_start = latched_start_;
    // Serial 0 marks a frame that has never been drawn, so numbers given out start at 1. Relaxed
    // order is enough, since only their being distinct matters.
    if (new_dac || new_pixels || frame_.picture_serial == 0)
        frame_.picture_serial = last_picture_serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

void VgaAdapter::draw_graphics() {
    frame_.kind = chained() ? VideoFrame::Kind::chained : VideoFrame::Kind::unchained;
    // Scan lines per row of memory: mode 13h loads 41h, which gives 2 and a picture of 200 lines.
    // A count of 1 or 3 gives 400 picture lines, with each row repeated once or three times.
    uint8_t scan = crtc_[vga::max_scan_line];
    int lines_per_row = ((scan & vga::max_scan_line_count_mask) + 1) *
                        ((scan & vga::max_scan_line_double_scan) ? 2 : 1);
    // Rows of an even number of scan lines are sent as 200 picture lines,
    // anything else as the 400 scan lines themselves.
    int step = lines_per_row % 2 == 0 ? 2 : 1;
    frame_.width = 320;
    frame_.height = static_cast<uint16_t>(visible_lines / step);
    frame_.pixels.resize(size_t{frame_.width} * frame_.height);

    // The pitch counts CRTC addresses of four pixels each: mode 13h's 28h gives 80 addresses, or
    // 320 pixels. A larger value makes rows wider than the screen, of which 80 addresses are
    // shown.
    uint32_t pitch = crtc_[vga::row_offset] * 2u;
    bool doubleword = crtc_[vga::underline_location] & vga::underline_doubleword;
    bool byte_mode = crtc_[vga::mode_control] & vga::mode_control_byte_mode;
    // In word mode the address moves up one bit and this bit fills the gap at the bottom: with bit
    // 13, address 2001h becomes 4003h.
    int word_bit = (crtc_[vga::mode_control] & vga::mode_control_address_wrap) ? 15 : 13;
    uint8_t* out = frame_.pixels.data();
    for (int y = 0; y < frame_.height; ++y) {
        int row = (y * step) / lines_per_row;
        uint32_t counter = (latched_start_ + static_cast<uint32_t>(row) * pitch) & 0xFFFF;
        // The direct copy needs addresses used as they are, no pixel masking and a row that does
        // not cross the 64 KB end; otherwise the loop below handles each address, wrapping it at
        // FFFFh.
        if ((doubleword || byte_mode) && pel_mask_ == 0xFF && counter + 80 <= 0x10000) {
            std::memcpy(out, &planes_[counter * 4], 320);  // the usual case: one run of memory
            out += 320;
            continue;
        }
        for (int c = 0; c < 80; ++c, out += 4) {
            uint32_t a = (counter + c) & 0xFFFF;
            // Doubleword addressing needs no shift: chain-4 stores at a / 4.
            if (!doubleword && !byte_mode) a = ((a << 1) | ((a >> word_bit) & 1)) & 0xFFFF;
            uint32_t four;
            std::memcpy(&four, &planes_[a * 4], 4);
            // The mask changes the four pixels sent to the picture, while the planes keep their
            // values.
            four &= pel_mask_ * all_planes;
            std::memcpy(out, &four, 4);
        }
    }
}
