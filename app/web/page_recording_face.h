// The page's record mode: the run in virtual time, its files as streams to the page.
#pragma once
#include <cstdint>

#include "app/recorder/final_key.h"
#include "app/recorder/frame_records.h"
#include "page_picture.h"
#include "platform/host/devices/audio_sink.h"
#include "platform/host/face.h"

// The page's streams of a recorded run, as page_record numbers them.
constexpr int recorded_sound_stream = 0;
constexpr int recorded_frames_stream = 1;

// The samples audio.wav would hold after its header, handed to the page as they come.
class PageRecordedSound : public AudioSink {
public:
    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }

private:
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
};

// The page's record mode: the run in virtual time as fast as the browser
// goes, as the recorder makes it: the bytes frames.raw would hold handed to
// the page as they come, which gathers them apart from the machine and takes
// their digest (and the sound's) with the browser's own SHA-256, several
// times faster than this module's; Enter pressed when the closing message
// has waited as long; the same time limit. Now and then the page is handed
// control, with the latest frame on the canvas.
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

private:
    FrameRecords records_;
    FinalKey final_key_{FinalKey::default_after_frames};
    PagePicture picture_;
    const VideoFrame* latest_ = nullptr;
    uint64_t keys_pressed_ = 0;
    const char* ended_ = "returned";
    double last_wait_ms_;
    int paces_ = 0;
};
