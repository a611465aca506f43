// frames_to_rgb: turns the recorder's frames.raw into raw video for ffmpeg.
//
//   frames_to_rgb [--rate FPS] [--count] FRAMES.RAW > video.rgb
//   frames_to_rgb --each FRAMES.RAW > frames.ppm
//
// Writes 640x400 RGB24 pictures (the display's scan lines) at FPS pictures
// a second of virtual time, from time 0 to the end of the last frame. Each
// picture is the frame on screen halfway through its period, so at the
// display's own rate (70.086, the default) every frame comes out once, and
// at 60 some are dropped evenly. Before the first retrace the screen is
// black. Timing comes from the frames' own times, which keeps the picture
// in step with the recorder's audio.wav, which also starts at time 0.
// --count writes only the number of pictures it would write, as a line.
// --each writes every frame instead, once and in order, at its own size, as
// binary PPM pictures one after another (a header "P6\nW H\n255\n" each):
// for tests that compare other pictures with the recorder's, frame by frame.
// Status 0, 1 when frames.raw is damaged, 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_rgb.h"

namespace {
bool write_all(const std::vector<uint8_t>& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// The pictures, written to standard output unless only counted; their
// number, or -1 when one could not be written.
int64_t pictures(FrameFile& file, double rate, bool write) {
    std::vector<uint8_t> shown(size_t{scan_width} * scan_height * 3, 0);  // black before the first frame
    RecordedFrame frame;
    bool have_next = file.next(frame);
    double last_time = 0;
    for (int64_t picture = 0;; ++picture) {
        const double middle = (static_cast<double>(picture) + 0.5) / rate;
        // Take every frame that has begun by the middle of this picture; the last one shows.
        while (have_next && frame.seconds() <= middle) {
            last_time = frame.seconds();
            if (write && !frame.repeat) to_scan_rgb(frame, shown);
            have_next = file.next(frame);
        }
        // The last frame lasts one period of the display.
        if (!have_next && middle > last_time + 1 / 70.086) return picture;
        if (write && !write_all(shown)) return -1;
    }
}

// Every frame as a PPM picture; their number, or -1 when one could not be written.
int64_t each_frame(FrameFile& file) {
    RecordedFrame frame;
    std::vector<uint8_t> rgb;
    int64_t count = 0;
    for (; file.next(frame); ++count) {
        to_rgb(frame, rgb);
        if (std::printf("P6\n%d %d\n255\n", frame.width, frame.height) < 0 || !write_all(rgb)) return -1;
    }
    return count;
}
}  // namespace

int main(int argc, char** argv) {
    double rate = 70.086;
    bool count_only = false, each = false;
    int arg = 1;
    for (; arg + 1 < argc; ++arg) {
        std::string option = argv[arg];
        if (option == "--rate" && arg + 2 < argc) {
            rate = std::strtod(argv[++arg], nullptr);
        } else if (option == "--count") {
            count_only = true;
        } else if (option == "--each") {
            each = true;
        } else {
            break;
        }
    }
    if (arg + 1 != argc || !(rate >= 1 && rate <= 1000) || (each && count_only)) {
        std::fprintf(stderr,
                     "usage: frames_to_rgb [--rate FPS] [--count] FRAMES.RAW > video.rgb\n"
                     "       frames_to_rgb --each FRAMES.RAW > frames.ppm\n");
        return 2;
    }
    FrameFile file(argv[arg]);
    if (!file.error().empty()) {
        std::fprintf(stderr, "frames_to_rgb: %s\n", file.error().c_str());
        return 1;
    }

    int64_t written = each ? each_frame(file) : pictures(file, rate, !count_only);
    if (written < 0) {
        std::fprintf(stderr, "frames_to_rgb: cannot write the video\n");
        return 1;
    }
    if (!file.error().empty()) {
        std::fprintf(stderr, "frames_to_rgb: %s\n", file.error().c_str());
        return 1;
    }
    if (count_only) std::printf("%lld\n", static_cast<long long>(written));
    return 0;
}
