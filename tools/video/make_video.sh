#!/bin/sh
# make_video.sh [-b BUILD_DIR] [-r RATE] [-n] [OUTPUT]
# Builds what it needs, runs the whole system once on the host recorder and
# makes a video of it: 640x480 (4:3), H.264 and AAC in an MP4, every
# displayed frame at the display's 70.086 frames a second (-r 60 drops
# frames evenly instead). OUTPUT defaults to BUILD_DIR/pilmo_drask.mp4,
# BUILD_DIR to build/ in the repository; -n uses the build as it is.
# Its progress (pictures encoded of all) and the time it took go to
# standard error, the video's path to standard output. Needs cmake and ffmpeg.
set -eu

usage() {
    sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
rate=70.086
build_first=yes
while getopts b:r:nh option; do
    case $option in
    b) build=$OPTARG ;;
    r) rate=$OPTARG ;;
    n) build_first=no ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
output=${1:-$build/pilmo_drask.mp4}

command -v ffmpeg >/dev/null || { echo "make_video.sh: ffmpeg is not installed (apt-get install ffmpeg)" >&2; exit 2; }

started=$(date +%s)
say() { printf '%s\n' "make_video.sh: $*" >&2; }
if [ "$build_first" = yes ]; then
    say "building the recorder"
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" --target recorder intro_song frames_to_rgb >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/make-video.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

say "recording the run"
"$build/out/recorder" --out "$work" --no-trace --quiet
# The pictures to encode, as frames_to_rgb counts them: one per period of
# the rate, up to the end of the last frame.
total=$("$build/tools/video/frames_to_rgb" --rate "$rate" --count "$work/frames.raw")

mkdir -p "$(dirname "$output")"
# The pictures come as 640x400, the display's scan lines; stretching them
# to 480 lines gives the 4:3 picture a monitor shows. The card's sound is
# resampled to 44.1 kHz, a rate AAC knows. Both start at virtual time 0.
"$build/tools/video/frames_to_rgb" --rate "$rate" "$work/frames.raw" |
    ffmpeg -hide_banner -loglevel error -nostats -progress "$work/progress" -y \
        -f rawvideo -pixel_format rgb24 -video_size 640x400 -framerate "$rate" -i - \
        -i "$work/audio.wav" \
        -vf 'scale=640:480:flags=bicubic,setsar=1' \
        -c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p \
        -c:a aac -b:a 192k -ar 44100 \
        -movflags +faststart "$output" &
encoder=$!
# In a terminal one line that counts up; elsewhere a line at every tenth.
shown=-1
progress() {
    done_now=$(sed -n 's/^frame=//p' "$work/progress" 2>/dev/null | tail -n 1)
    [ -n "$done_now" ] && [ "$total" -gt 0 ] || return 0
    percent=$((done_now * 100 / total))
    if [ -t 2 ]; then
        printf '\rmake_video.sh: encoding, picture %d of %d (%d%%)' "$done_now" "$total" "$percent" >&2
    elif [ $((percent / 10)) -gt "$shown" ]; then
        shown=$((percent / 10))
        say "encoding, picture $done_now of $total ($percent%)"
    fi
}
while kill -0 "$encoder" 2>/dev/null; do
    sleep 0.5
    progress
done
wait "$encoder" || { [ -t 2 ] && printf '\n' >&2; say "ffmpeg failed"; exit 1; }
progress  # the count it ended at
[ -t 2 ] && printf '\n' >&2
say "done in $(($(date +%s) - started)) s"
echo "$output"
