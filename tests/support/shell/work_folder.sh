# shellcheck shell=sh
# Sourced by the end-to-end scripts. make_work_folder NAME makes $work, a
# folder of the script's own that goes when the script ends, unless fail
# (which says why) kept it to be looked at. end_at_exit PID ends a process
# the script started before that (-PID its process group), the latest
# first, unless has_ended PID said it is gone. start_xvfb WxHxD starts a
# virtual display of the script's own and sets $display to its name.

make_work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/e2e-$1.XXXXXX")
    keep=no
    ended_at_exit=
    trap end_work_folder EXIT
}

end_work_folder() {
    for pid in $ended_at_exit; do kill -- "$pid" 2>/dev/null || true; done
    [ "$keep" = yes ] || rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    keep=yes
    echo "(the files are kept in $work)" >&2
    exit 1
}

end_at_exit() {
    ended_at_exit="$1 $ended_at_exit"
}

# The process has ended by itself: its id is not to be ended any more.
has_ended() {
    ended_at_exit=$(echo " $ended_at_exit " | sed "s/ $1 / /")
}

# Xvfb picks a free display number and tells it on fd 3.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    end_at_exit $!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    # shellcheck disable=SC2034 # read by the script that sourced this
    display=:$(cat "$work/display")
}
