#!/bin/sh
# run.sh [options] FOLDER COMMAND-LINE...
# Runs DOS command lines in DOSBox with the folder that holds the programs
# as drive C, then ends DOSBox. The machine: an S3 SVGA card, a GUS at port
# 240h, no Sound Blaster. Each command line may redirect, for example
#   run.sh build/dos "LAUNCHER.COM < KEY.TXT > OUT.TXT"
#
# Options:
#   -w          show a window (the default when there is a display)
#   -H          headless: no window, no sound device (the default otherwise)
#   -c CYCLES   emulated speed: "max" (the default) or cycles per millisecond
#   -t SECONDS  end DOSBox after this long and fail with status 124; 0 for
#               no limit (the default in a window; headless it is 300)
#   -a FILE     capture the mixed sound output to FILE instead of playing it
#               (raw signed 16-bit stereo at 32000 Hz)
#   -l FILE     keep DOSBox's own messages in FILE (by default they go away)
#
# Status: DOSBox's own on a normal end, 124 when the time ran out, 2 on a
# usage error. What the programs printed is in the files they redirect to.
set -eu

usage() {
    sed -n '2,20s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

window=
cycles=max
timeout_seconds=
audio_file=
log_file=/dev/null
while getopts wHc:t:a:l:h option; do
    case $option in
    w) window=yes ;;
    H) window=no ;;
    c) cycles=$OPTARG ;;
    t) timeout_seconds=$OPTARG ;;
    a) audio_file=$OPTARG ;;
    l) log_file=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
if [ -z "$window" ]; then
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then window=yes; else window=no; fi
fi
if [ -z "$timeout_seconds" ]; then
    if [ "$window" = yes ]; then timeout_seconds=0; else timeout_seconds=300; fi
fi

folder=$(cd "$1" && pwd) || { echo "run.sh: no folder $1" >&2; exit 2; }
shift

dosbox=${DOSBOX:-dosbox}
command -v "$dosbox" >/dev/null || { echo "run.sh: $dosbox is not installed" >&2; exit 2; }

# SDL's file writer waits a fixed time per block: with blocks of 512 frames
# at 32000 Hz that is 16 ms, which keeps the capture in step with DOSBox.
if [ -n "$audio_file" ]; then
    sound_rate=32000
    sound_block=512
else
    sound_rate=44100
    sound_block=1024
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dosbox-run.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

conf=$work/dosbox.conf
{
    cat <<CONF
[sdl]
fullscreen=false
output=surface
autolock=false

[dosbox]
machine=svga_s3
memsize=16
captures=$work

[render]
frameskip=0
aspect=false

[cpu]
core=auto
cputype=auto
cycles=$cycles

[mixer]
nosound=false
rate=$sound_rate
blocksize=$sound_block
prebuffer=20

[midi]
mpu401=none
mididevice=none

[sblaster]
sbtype=none

[gus]
gus=true
gusrate=44100
gusbase=240
gusirq=5
gusdma=3
ultradir=C:\ULTRASND

[speaker]
pcspeaker=false
tandy=off
disney=false

[joystick]
joysticktype=none

[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled

[dos]
xms=true
ems=true
umb=true
keyboardlayout=auto

[ipx]
ipx=false

[autoexec]
mount c "$folder"
c:
CONF
    for line in "$@"; do
        printf '%s\n' "$line"
    done
    printf 'exit\n'
} >"$conf"

if [ "$window" = no ]; then
    SDL_VIDEODRIVER=dummy
    SDL_AUDIODRIVER=dummy
    export SDL_VIDEODRIVER SDL_AUDIODRIVER
fi
if [ -n "$audio_file" ]; then
    SDL_AUDIODRIVER=disk
    SDL_DISKAUDIOFILE=$audio_file
    SDL_DISKAUDIODELAY=16
    export SDL_AUDIODRIVER SDL_DISKAUDIOFILE SDL_DISKAUDIODELAY
fi

# DOSBox writes its settings under $HOME on the first run; keep that here.
status=0
HOME=$work timeout --kill-after=5 "$timeout_seconds" \
    "$dosbox" -conf "$conf" >"$log_file" 2>&1 </dev/null || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run.sh: DOSBox did not end within $timeout_seconds s" >&2
    exit 124
fi
exit "$status"
