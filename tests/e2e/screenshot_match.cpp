// screenshot_match: compares screenshots of the intro in DOSBox with the
// frames of a host recording.
//
//   screenshot_match [--limit D] [--absolute] FRAMES.RAW NAME:SECONDS:HALF_WINDOW:SHOT.ppm...
//
// SECONDS is when the shot was taken, counted from the intro's first
// picture (the first mode 13h frame of the recording; the script takes the
// same moment from the screen), or with --absolute from the recording's
// start, as for stills of the video. DOSBox's timing wanders, so each shot is
// held against its best match among the frames within HALF_WINDOW seconds
// of that moment, by the mean colour distance of 40x25 thumbnails.
//
// A shot passes when its own window holds a match within D (default 40)
// and every other shot's window holds none: the picture is that scene's and
// no other's. Prints every distance; status 0 when all pass, 1 when one
// does not, 2 for bad arguments or files.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "rgb_image.h"
#include "tools/video/frame_rgb.h"

namespace {
struct Shot {
    std::string name;
    double seconds = 0, half_window = 0;
    std::string file;
    Thumbnail thumb;
};

struct HostFrame {
    double seconds;  // from the intro's first picture
    Thumbnail thumb;
};

struct Match {
    double distance = std::numeric_limits<double>::infinity();
    double seconds = 0;
};

bool parse_shot(const std::string& text, Shot& shot) {
    size_t a = text.find(':'), b = text.find(':', a + 1), c = text.find(':', b + 1);
    if (c == std::string::npos) return false;
    shot.name = text.substr(0, a);
    char* end = nullptr;
    shot.seconds = std::strtod(text.c_str() + a + 1, &end);
    if (end != text.c_str() + b) return false;
    shot.half_window = std::strtod(text.c_str() + b + 1, &end);
    if (end != text.c_str() + c || shot.half_window <= 0) return false;
    shot.file = text.substr(c + 1);
    return !shot.name.empty() && !shot.file.empty();
}

// Every frame of the recording as a thumbnail, timed from the first mode
// 13h frame, or from the start when absolute.
bool read_host_frames(const char* path, bool absolute, std::vector<HostFrame>& frames) {
    FrameFile file(path);
    RecordedFrame frame;
    std::vector<uint8_t> rgb;
    Thumbnail thumb;
    double intro_start = -1;
    std::vector<double> times;
    std::vector<Thumbnail> thumbs;
    while (file.next(frame)) {
        if (!frame.repeat) {
            to_rgb(frame, rgb);
            thumb = make_thumbnail(rgb.data(), frame.width, frame.height);
        }
        if (intro_start < 0 && frame.kind == 1) intro_start = frame.seconds();
        times.push_back(frame.seconds());
        thumbs.push_back(thumb);
    }
    if (!file.error().empty()) {
        std::fprintf(stderr, "screenshot_match: %s: %s\n", path, file.error().c_str());
        return false;
    }
    if (intro_start < 0) {
        std::fprintf(stderr, "screenshot_match: %s holds no mode 13h frame\n", path);
        return false;
    }
    if (absolute) intro_start = 0;
    for (size_t i = 0; i < times.size(); ++i) frames.push_back({times[i] - intro_start, std::move(thumbs[i])});
    return true;
}

Match best_match(const Thumbnail& shot, const std::vector<HostFrame>& frames, double from, double to) {
    Match best;
    for (const HostFrame& frame : frames) {
        if (frame.seconds < from || frame.seconds > to) continue;
        double distance = thumbnail_distance(shot, frame.thumb);
        if (distance < best.distance) best = {distance, frame.seconds};
    }
    return best;
}
}  // namespace

int main(int argc, char** argv) {
    double limit = 40;
    bool absolute = false;
    int first = 1;
    for (; first < argc; ++first) {
        std::string option = argv[first];
        if (option == "--limit" && first + 1 < argc) {
            limit = std::strtod(argv[++first], nullptr);
        } else if (option == "--absolute") {
            absolute = true;
        } else {
            break;
        }
    }
    if (argc - first < 2 || !(limit > 0)) {
        std::fprintf(
            stderr,
            "usage: screenshot_match [--limit D] [--absolute] FRAMES.RAW NAME:SECONDS:HALF_WINDOW:SHOT.ppm...\n");
        return 2;
    }
    std::vector<Shot> shots;
    for (int i = first + 1; i < argc; ++i) {
        Shot shot;
        if (!parse_shot(argv[i], shot)) {
            std::fprintf(stderr, "screenshot_match: cannot read the shot \"%s\"\n", argv[i]);
            return 2;
        }
        std::string error;
        auto image = read_ppm(shot.file, error);
        if (!image) {
            std::fprintf(stderr, "screenshot_match: %s\n", error.c_str());
            return 2;
        }
        shot.thumb = make_thumbnail(image->rgb.data(), image->width, image->height);
        shots.push_back(std::move(shot));
    }
    std::vector<HostFrame> frames;
    if (!read_host_frames(argv[first], absolute, frames)) return 2;

    bool all_pass = true;
    for (const Shot& shot : shots) {
        Match own = best_match(shot.thumb, frames, shot.seconds - shot.half_window,
                               shot.seconds + shot.half_window);
        Match anywhere = best_match(shot.thumb, frames, -1e9, 1e9);
        bool pass = own.distance <= limit;
        std::printf("%-12s at %6.2f s: best %6.1f at %6.2f s of the host run (anywhere: %6.1f at %6.2f s)\n",
                    shot.name.c_str(), shot.seconds, own.distance, own.seconds, anywhere.distance,
                    anywhere.seconds);
        if (!pass)
            std::printf("    FAIL: nothing within %.1f s looks like it (limit %.1f)\n", shot.half_window, limit);
        for (const Shot& other : shots) {
            if (&other == &shot) continue;
            Match theirs = best_match(shot.thumb, frames, other.seconds - other.half_window,
                                      other.seconds + other.half_window);
            std::printf("    against %-12s %6.1f at %6.2f s\n", other.name.c_str(), theirs.distance,
                        theirs.seconds);
            if (theirs.distance <= limit) {
                std::printf("    FAIL: it looks like %s as well (limit %.1f)\n", other.name.c_str(), limit);
                pass = false;
            }
        }
        all_pass = all_pass && pass;
    }
    std::printf("%s\n", all_pass ? "all shots match their scenes" : "some shots do not match their scenes");
    return all_pass ? 0 : 1;
}
