# shellcheck shell=bash disable=SC2154 # $work is work_folder.sh's
# Sourced by the window tests after work_folder.sh, once DISPLAY is set.
# needs TOOL... fails unless each is installed. start_window_manager starts
# openbox ($wm), ended with the script. start PROGRAM [OPTIONS...] runs it in
# the background from $work/empty ($pid, ended with the script), standard
# output into $work/out.txt (or $out) and standard error into $work/err.txt,
# and focuses its window. find_window sets $window to the launcher's window
# (the one titled pilmo), waiting up to 20 s; key KEYS... presses keys in it.
# ends_within SECONDS STATUS: $pid ends by then, with that status.
# closing_message waits up to 10 s for the closing message in $work/out.txt.

needs() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/scripts/install-deps.sh installs it)"
    done
}

start_window_manager() {
    openbox --startup "touch $work/wm_up" >"$work/wm.log" 2>&1 &
    wm=$!
    end_at_exit $wm
    for _ in $(seq 100); do [ -e "$work/wm_up" ] && break; sleep 0.1; done
    [ -e "$work/wm_up" ] || fail "openbox did not start: $(cat "$work/wm.log")"
}

start() {
    (cd "$work/empty" && exec "$@") >"${out:-$work/out.txt}" 2>"$work/err.txt" &
    pid=$!
    end_at_exit $pid
    find_window || fail "no window: $(cat "$work/err.txt")"
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# Searched again and again: a window that goes while xdotool walks the tree
# (the launcher's hidden probe) ends one search with an X error.
find_window() {
    window=
    for _ in $(seq 200); do
        window=$(xdotool search --name '^pilmo$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}

key() { xdotool windowfocus --sync "$window" key "$@"; }

ends_within() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
    wait "$pid"
    local status=$?
    has_ended "$pid"
    [ "$status" -eq "$2" ] || { echo "status $status: $(cat "$work/err.txt")"; return 1; }
}

closing_message() {
    for _ in $(seq 100); do grep -q "ROM BASIC NOT FOUND." "$work/out.txt" && return 0; sleep 0.1; done
    fail "no closing message: $(cat "$work/err.txt")"
}
