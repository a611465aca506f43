#!/usr/bin/env bash
# The launcher's window: without a display it says so in one line and exits
# non-zero; under Xvfb it opens, and Ctrl+C (SIGINT) ends it with status 0.
set -u
launcher=$1
folder=$(dirname "$launcher")
cd "$folder" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 10 "$launcher" 2>&1 >/dev/null)
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "no display: status $status"
echo "$err" | grep -q "^launcher: no display" || fail "no display: said '$err'"

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run not installed: the window was not tried"
    exit 0
fi
# Job control on, so the launcher in the background still hears SIGINT.
SDL_AUDIODRIVER=dummy timeout -s KILL 30 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -m
    "$0" >/dev/null 2>&1 & pid=$!
    sleep 3
    kill -0 $pid 2>/dev/null || { echo "the launcher ended by itself"; exit 90; }
    kill -INT $pid
    wait $pid' "$launcher"
status=$?
[ "$status" -eq 0 ] || fail "Ctrl+C in the window: status $status"
echo "ok"
