#!/bin/sh
# make_video.sh on the built tree, checked from the outside: its progress
# (ending at the pictures encoded) and the time it took on standard error, the streams the video should
# have, one picture for every displayed frame, stills that show the
# recorded frames of their moments, and the sound in step (the first loud
# drum hit at the same time as in the recorder's audio.wav).
#
#   video_of_the_host_run.sh MAKE_VIDEO_SH BUILD_DIR SCREENSHOT_MATCH
set -eu
[ $# -eq 3 ] || { echo "usage: $0 MAKE_VIDEO_SH BUILD_DIR SCREENSHOT_MATCH" >&2; exit 2; }
make_video=$1
build=$2
match=$3

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder video

sh "$make_video" -n -b "$build" "$work/video.mp4" >/dev/null 2>"$work/make_video.err" ||
    fail "make_video.sh failed: $(cat "$work/make_video.err")"
# It says how far it is and how long it took.
grep -Eq '^make_video.sh: encoding, picture [0-9]+ of [1-9][0-9]* \([0-9]+%\)$' "$work/make_video.err" ||
    fail "make_video.sh showed no progress: $(cat "$work/make_video.err")"
# Its count ends at the number of pictures it encoded.
pictures_encoded=$(ffprobe -v error -select_streams v -show_entries stream=nb_frames \
    -of default=noprint_wrappers=1:nokey=1 "$work/video.mp4")
[ "$(grep '^make_video.sh: encoding' "$work/make_video.err" | tail -n 1)" = \
    "make_video.sh: encoding, picture $pictures_encoded of $pictures_encoded (100%)" ] ||
    fail "make_video.sh's count does not end at the $pictures_encoded pictures encoded: $(cat "$work/make_video.err")"
grep -Eq '^make_video.sh: done in [0-9]+ s$' "$work/make_video.err" ||
    fail "make_video.sh did not say how long it took: $(cat "$work/make_video.err")"
# The same run again, for what the video should hold: the recorder is exact.
"$build/out/recorder" --out "$work/host" --no-trace --quiet || fail "the recorder failed"
frames=$(sed -n 's/^frames: //p' "$work/host/summary.txt")
seconds=$(sed -n 's/^virtual_seconds: //p' "$work/host/summary.txt")

# One field of the first video (v) or audio (a) stream.
field() {
    ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of default=noprint_wrappers=1:nokey=1 \
        "$work/video.mp4"
}
video="$(field v codec_name) $(field v width)x$(field v height) $(field v sample_aspect_ratio) $(field v r_frame_rate)"
audio="$(field a codec_name) $(field a sample_rate) $(field a channels)"
pictures=$(field v nb_frames)
echo "video: $video, $pictures pictures, $(field v duration) s"
echo "audio: $audio, $(field a duration) s"
echo "recorded: $frames frames, $seconds s"
[ "$video" = "h264 640x480 1:1 35043/500" ] || fail "the picture is not H.264 640x480 at 70.086 frames a second"
[ "$audio" = "aac 44100 2" ] || fail "the sound is not AAC at 44.1 kHz in stereo"
# One picture for each frame, and the black one before the first retrace.
[ "$pictures" -eq $((frames + 1)) ] || fail "$pictures pictures for $frames frames"
for stream in v a; do
    duration=$(field $stream duration)
    awk -v d="$duration" -v s="$seconds" 'BEGIN { exit !(d > s - 0.1 && d < s + 0.1) }' ||
        fail "stream $stream lasts $duration s, the run $seconds s"
done

# Stills of three scenes, from the middle of their periods in the video.
shots=
for at in 16.0 33.0 40.0; do
    ffmpeg -v error -ss "$at" -i "$work/video.mp4" -frames:v 1 -y "$work/still_$at.ppm" || fail "no still at $at s"
    shots="$shots still_$at:$at:0.05:still_$at.ppm"
done
# shellcheck disable=SC2086 # one word a still
(cd "$work" && "$match" --absolute host/frames.raw $shots) ||
    fail "the stills do not show the recorded frames of their moments"

# The first sample above half the loudest, in both.
first_loud() {
    ffmpeg -v error -i "$1" -ac 1 -ar 44100 -f s16le - | od -An -v -td2 -w2 |
        awk '{ v = $1 < 0 ? -$1 : $1; a[NR] = v; if (v > peak) peak = v }
             END { for (i = 1; i <= NR; i++) if (a[i] > peak / 2) { printf "%.4f", (i - 1) / 44100; exit } }'
}
in_video=$(first_loud "$work/video.mp4")
in_recording=$(first_loud "$work/host/audio.wav")
echo "first loud drum hit: $in_video s in the video, $in_recording s in audio.wav"
awk -v a="$in_video" -v b="$in_recording" 'BEGIN { d = a - b; exit !(d > -0.005 && d < 0.005) }' ||
    fail "the sound is out of step with the recording"
