#!/bin/sh
# run_with_zip_conf.sh [-w|-H] [-p] [-t SECONDS] [-l FILE] FOLDER COMMAND-LINE...
# Runs DOS command lines as tools/dosbox/run.sh does, but in the machine that
# the release's own dosbox.conf ($RELEASE_DOSBOX_CONF) sets up, and no other
# settings: DOSBox starts in FOLDER, which that file mounts as drive C, and
# the command lines take the place of its line that starts the launcher.
# -p turns its 4:3 off, for screenshots at the picture's own pixels; -H runs
# without a window or a sound device (the default is a window). Status:
# DOSBox's, 124 when the time ran out (default 300 s), 2 on a usage error.
set -eu

usage() {
    sed -n '2,10s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

window=yes
pixel_exact=no
timeout_seconds=300
log_file=/dev/null
while getopts wHpt:l: option; do
    case $option in
    w) window=yes ;;
    H) window=no ;;
    p) pixel_exact=yes ;;
    t) timeout_seconds=$OPTARG ;;
    l) log_file=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
conf=${RELEASE_DOSBOX_CONF:?names no dosbox.conf}
folder=$(cd "$1" && pwd) || { echo "run_with_zip_conf.sh: no folder $1" >&2; exit 2; }
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/zip-conf-run.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The release's file with those changes alone, each finding its one line.
COMMAND_LINES=$(printf '%s\n' "$@") PIXEL_EXACT=$pixel_exact awk '
    /^\[/ { section = $0 }
    section == "[render]" && /^aspect=/ && ENVIRON["PIXEL_EXACT"] == "yes" { print "aspect=false"; aspect++; next }
    section == "[autoexec]" && toupper($0) == "LAUNCHER.COM" { print ENVIRON["COMMAND_LINES"]; launcher++; next }
    { print }
    END { exit !(launcher == 1 && (ENVIRON["PIXEL_EXACT"] != "yes" || aspect == 1)) }' "$conf" >"$work/dosbox.conf" || {
    echo "run_with_zip_conf.sh: $conf has no one LAUNCHER.COM line in [autoexec], or no aspect= in [render]" >&2
    exit 2
}
diff "$conf" "$work/dosbox.conf" | sed 's/^/run_with_zip_conf.sh: changed: /' >&2 || true

if [ "$window" = no ]; then
    SDL_VIDEODRIVER=dummy
    SDL_AUDIODRIVER=dummy
    export SDL_VIDEODRIVER SDL_AUDIODRIVER
fi
# DOSBox reads only the file it is given, and keeps what it writes under $HOME here.
status=0
(cd "$folder" && HOME=$work timeout --kill-after=5 "$timeout_seconds" dosbox -conf "$work/dosbox.conf" \
    </dev/null >"$log_file" 2>&1) || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run_with_zip_conf.sh: DOSBox did not end within $timeout_seconds s" >&2
    exit 124
fi
exit "$status"
