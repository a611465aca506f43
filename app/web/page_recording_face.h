#pragma once
#include <cstdint>
#include <vector>

#include "app/recorder/final_key.h"
#include "app/recorder/frame_records.h"
#include "byte_stream.h"
#include "page_picture.h"
#include "platform/host/devices/audio_sink.h"
#include "platform/host/machine/face.h"

// The samples audio.wav would hold after its header.
class PageRecordedSound : public AudioSink {
public:
    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }
    ByteStream& bytes() { return bytes_; }

private:
    ByteStream bytes_{size_t{8} << 20};  // a whole run's are about 6 MB
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
};

// The page's record mode: the run in virtual time as fast as the browser
// goes, as the recorder makes it: the bytes frames.raw would hold gathered
// whole, for the page to take their digest (and the sound's) with the
// browser's own SHA-256, several times faster than this module's; Enter
// pressed when the closing message has waited as long; the same time limit.
// Now and then the page is handed control, with the latest frame on the
// canvas.
class PageRecordingFace : public Face {
public:
    static constexpr double max_seconds = 300;  // the recorder's default
    static constexpr int time_limit_status = 124;

    PageRecordingFace();
    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

    const char* ended() const { return ended_; }
    uint64_t keys_pressed() const { return keys_pressed_; }
    ByteStream& frames_bytes() { return frames_bytes_; }

private:
    FrameRecords records_;
    // Room for a whole run's at first (about 212 MB), so that they are seldom moved.
    ByteStream frames_bytes_{size_t{240} << 20};
    FinalKey final_key_{FinalKey::default_after_frames};
    PagePicture picture_;
    const VideoFrame* latest_ = nullptr;
    uint64_t keys_pressed_ = 0;
    const char* ended_ = "returned";
    double last_wait_ms_;
    int paces_ = 0;
};
