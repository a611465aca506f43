#!/bin/sh
# run.sh [options] FOLDER COMMAND-LINE...
# Runs DOS command lines in DOSBox with the folder that holds the programs
# as drive C, then ends DOSBox. The machine: an S3 SVGA card, a GUS at port
# 240h, no Sound Blaster. Each command line may redirect, for example
#   run.sh build/dos "LAUNCHER.COM < KEY.TXT > OUT.TXT"
# Headless, a command line that starts the launcher without redirecting its
# input gets a key from a file, so that its closing message ends by itself;
# on a terminal one line then counts the seconds (the whole intro takes
# about 47).
#
# Options:
#   -w          show a window (the default when there is a display), 4:3
#   -H          headless: no window, no sound device (the default otherwise)
#   -p          a window of the picture's own pixels (640x400 for 320x200),
#               not stretched to 4:3, for screenshots compared pixel by pixel
#   -c CYCLES   emulated speed: "max" (the default) or cycles per millisecond
#   -t SECONDS  end DOSBox after this long and fail with status 124; 0 for
#               no limit (the default in a window; headless it is 300)
#   -a FILE     capture the mixed sound output into the WAV file FILE instead
#               of playing it (16-bit stereo at 32000 Hz)
#   -o DIR      where DOSBox's own captures go (Ctrl+F5 a screenshot, Ctrl+F6
#               the sound, Ctrl+Alt+F5 a video): kept, and named at the end
#               (default: the current folder)
#   -l FILE     keep DOSBox's own messages in FILE (by default they go away,
#               but for its notice that it runs without sound, which goes to
#               standard error)
#
# Status: DOSBox's own on a normal end, 124 when the time ran out, 2 on a
# usage error. What the programs printed is in the files they redirect to.
set -eu

usage() {
    sed -n '2,31s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

window=
pixel_exact=no
cycles=max
timeout_seconds=
audio_file=
captures=.
log_file=/dev/null
while getopts wHpc:t:a:o:l:h option; do
    case $option in
    w) window=yes ;;
    H) window=no ;;
    p) pixel_exact=yes ;;
    c) cycles=$OPTARG ;;
    t) timeout_seconds=$OPTARG ;;
    a) audio_file=$OPTARG ;;
    o) captures=$OPTARG ;;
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
mkdir -p "$captures" && captures=$(cd "$captures" && pwd) || { echo "run.sh: cannot use $captures for captures" >&2; exit 2; }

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
aspect=true
[ "$pixel_exact" = no ] || aspect=false

work=$(mktemp -d "${TMPDIR:-/tmp}/dosbox-run.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/keys"
printf '\r' >"$work/keys/KEY.TXT"

starts_launcher() {
    case $(printf '%s\n' "$1" | awk '{ print toupper($1) }') in LAUNCHER | LAUNCHER.COM) return 0 ;; esac
    return 1
}

# The command line as DOSBox runs it: headless, the launcher's closing
# message reads its key from drive K.
as_run() {
    line=$1
    if [ "$window" = no ]; then
        case $line in *"<"*) ;; *) if starts_launcher "$line"; then line="$line < K:\\KEY.TXT"; fi ;; esac
    fi
    printf '%s\n' "$line"
}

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
captures=$captures

[render]
frameskip=0
aspect=$aspect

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
mount k "$work/keys"
mount c "$folder"
c:
CONF
    for line in "$@"; do
        as_run "$line"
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
    SDL_DISKAUDIOFILE=$work/sound.raw
    SDL_DISKAUDIODELAY=16
    export SDL_AUDIODRIVER SDL_DISKAUDIOFILE SDL_DISKAUDIODELAY
fi

ls -A "$captures" >"$work/captures.before"
: >"$log_file"

# Headless on a terminal, one line that counts the seconds DOSBox has run,
# of about 47 where it plays the intro; anything else said meanwhile goes on
# a line of its own above it.
counter=
of_about=
for line in "$@"; do
    if starts_launcher "$line"; then of_about=" of about 47 s"; fi
done
count_line() {
    printf '\rrun.sh: DOSBox runs headless: %d s%s' $(($(date +%s) - started)) "$of_about" >&2
}
if [ "$window" = no ] && [ -t 2 ]; then
    started=$(date +%s)
    (while :; do count_line; sleep 1; done) &
    counter=$!
fi
say() {
    if [ -n "$counter" ]; then printf '\r\033[K' >&2; fi
    printf 'run.sh: %s\n' "$*" >&2
}
stop_counter() {
    [ -n "$counter" ] || return 0
    kill "$counter" 2>/dev/null || :
    wait "$counter" 2>/dev/null || :
    counter=
    count_line
    printf '\n' >&2
}
trap 'stop_counter; rm -rf "$work"' EXIT INT TERM

# DOSBox writes its settings under $HOME on the first run; keep that here.
# Its messages go to the log, and the one that says it has no sound to
# standard error as well.
{
    status=0
    HOME=$work timeout --kill-after=5 "$timeout_seconds" \
        "$dosbox" -conf "$conf" </dev/null 2>&1 || status=$?
    echo "$status" >"$work/status"
} | while IFS= read -r message; do
    printf '%s\n' "$message" >>"$log_file"
    case $message in *nosound*) say "DOSBox says: $message" ;; esac
done
status=$(cat "$work/status")
stop_counter

# DOSBox names its captures after the program: NAME_000.png and so on.
ls -A "$captures" | while IFS= read -r name; do
    case $name in *_[0-9][0-9][0-9].*) ;; *) continue ;; esac
    grep -qxF "$name" "$work/captures.before" || say "DOSBox captured $captures/$name"
done

# A WAV header before the samples SDL wrote.
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
if [ -n "$audio_file" ] && [ -f "$work/sound.raw" ]; then
    bytes=$(wc -c <"$work/sound.raw")
    {
        printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '
        le32 16; le16 1; le16 2; le32 32000; le32 $((32000 * 4)); le16 4; le16 16
        printf 'data'; le32 "$bytes"
        cat "$work/sound.raw"
    } >"$audio_file"
fi

if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run.sh: DOSBox did not end within $timeout_seconds s" >&2
    exit 124
fi
exit "$status"
