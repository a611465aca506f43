#!/usr/bin/env bash
# viewer_window_test.sh LAUNCHER STUCK_WINDOW
# The launcher's window as a viewer, on an Xvfb display of its own with a
# window manager (openbox: without one, fullscreen does not take effect):
# over a picture that stands still (STUCK_WINDOW's, black), the pause shows
# a mark in the top right corner and says so in the title, and F1 the table
# of keys in the middle, over a pause from before; any key hides it and the
# pause stays, and the pause's end takes the mark and the title's word away.
# Alt+Enter fills the screen and gives the window back; paused, the picture
# stands still (two captures 1.5 s apart are equal) and it moves again on
# resume; Ctrl+F5 writes the displayed frame as a PNG, without the mark, and
# names it; F1 holds the run as the pause does, and a key goes on; Escape
# ends the run with status 0 within a second, in the intro and at the
# closing message; F1 ends the closing message, and Alt+F4 closes the
# window there. Started from an empty folder it plays the intro beside it;
# --folder EMPTY names NOT_A_.MOD in one line; no sound device, no sound
# card, no display and a display that cannot be opened each give one line of
# ours that says so, and no library's.
set -u
launcher=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
stuck=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
# shellcheck source=tests/support/shell/window.sh
. "$(dirname "$0")/../support/shell/window.sh"
needs Xvfb openbox xdotool import convert compare
make_work_folder viewer_window
mkdir "$work/empty" "$work/shots"

# Without a display, or with one that cannot be opened: our one line that
# names it, nothing else, status 1.
unused=900
while [ -e /tmp/.X11-unix/X$unused ] || [ -e /tmp/.X$unused-lock ]; do unused=$((unused + 1)); done
while IFS='|' read -r display said; do
    err=$(cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ${display:+DISPLAY=$display} \
          SDL_AUDIODRIVER=dummy timeout 10 "$launcher" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 1 ] && [ "$err" = "$said" ] || fail "DISPLAY '$display': status $status, said '$err'"
done <<LINES
|launcher: no display to open a window on: DISPLAY is not set (the recorder runs without one)
:$unused|launcher: cannot open display :$unused
LINES

start_xvfb 1024x768x24
export DISPLAY=$display
start_window_manager

export SDL_AUDIODRIVER=dummy

size() { xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH|^HEIGHT/ { printf "%s ", $2 }'; }
capture() { import -window "$window" "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# holds NAME: two captures of the window 1.5 s apart, NAME_1.png and
# NAME_2.png, are the same picture.
holds() {
    sleep 0.5
    capture "$work/$1_1.png"
    sleep 1.5
    capture "$work/$1_2.png"
    same_picture "$work/$1_1.png" "$work/$1_2.png"
}
# moves_from PICTURE: within 2 s the window shows another picture.
moves_from() {
    for _ in $(seq 20); do
        sleep 0.1
        capture "$work/now.png"
        same_picture "$1" "$work/now.png" || return 0
    done
    return 1
}
title() { xdotool getwindowname "$window"; }
# lit PICTURE PART: whether PART of the picture holds anything but black:
# whole; corner, its top right quarter of the width and eighth of the
# height, where the pause mark is; middle, the middle half of its width and
# quarter of its height, where the keys are.
lit() {
    local crop
    case $2 in
        whole) crop='%[fx:w]x%[fx:h]+0+0' ;;
        corner) crop='%[fx:w/4]x%[fx:h/8]+%[fx:w*3/4]+0' ;;
        middle) crop='%[fx:w/2]x%[fx:h/4]+%[fx:w/4]+%[fx:h*3/8]' ;;
    esac
    crop=$(identify -format "$crop" "$1")
    [ "$(convert "$1" -crop "$crop" +repage -format '%[fx:maxima>0]' info:)" = 1 ]
}
# only_in_corner PICTURE: something in the corner, and black around it.
only_in_corner() {
    local corner
    corner=$(identify -format '%[fx:w*3/4],0 %[fx:w],%[fx:h/8]' "$1")
    convert "$1" -fill black -draw "rectangle $corner" "$work/rest.png"
    lit "$1" corner && ! lit "$work/rest.png" whole
}
# shows WHAT TITLE WHEN: over the black picture the window shows WHAT (none;
# mark, the pause mark alone in the corner; mark+keys, the keys in the
# middle as well), and its title is TITLE.
shows() {
    capture "$work/shown.png"
    local seen=other
    if ! lit "$work/shown.png" whole; then
        seen=none
    elif only_in_corner "$work/shown.png"; then
        seen=mark
    elif lit "$work/shown.png" corner && lit "$work/shown.png" middle; then
        seen=mark+keys
    fi
    [ "$seen" = "$1" ] && [ "$(title)" = "$2" ] || fail "$3: showed $seen, titled '$(title)' (wanted $1, '$2')"
}

# Over the stuck machine's black picture, the window's own marks alone.
start "$stuck"
sleep 0.5
shows none pilmo "at the start"
key space
sleep 0.3
shows mark "pilmo (paused)" "paused"
key F1
sleep 0.3
shows mark+keys "pilmo (paused)" "F1 while paused"
key a
sleep 0.3
shows mark "pilmo (paused)" "a key after F1 while paused"
key space
sleep 0.3
shows none pilmo "the pause ended"
key F1
sleep 0.3
shows mark+keys "pilmo (paused)" "F1"
key Escape
sleep 0.3
shows none pilmo "Escape after F1"
key Escape
ends_within 1 0 || fail "Escape did not end the stuck machine's run within a second"

# From an empty folder the intro that lies next to the launcher plays.
start "$launcher"
sleep 3
grep -q "ROM BASIC NOT FOUND." "$work/out.txt" && fail "from an empty folder: no intro ran"
[ -s "$work/err.txt" ] && fail "from an empty folder: said '$(cat "$work/err.txt")'"

# Fullscreen and back.
before=$(size)
key alt+Return
for _ in $(seq 50); do [ "$(size)" = "1024 768 " ] && break; sleep 0.1; done
[ "$(size)" = "1024 768 " ] || fail "Alt+Enter: a window of $(size)instead of the screen's 1024 768"
key alt+Return
for _ in $(seq 50); do [ "$(size)" = "$before" ] && break; sleep 0.1; done
[ "$(size)" = "$before" ] || fail "Alt+Enter again: a window of $(size)instead of $before"

# Paused while the wireframe turns: the picture holds, a screenshot is the
# displayed frame, and after the pause the picture moves again.
sleep 3
key space
holds paused || fail "paused: the picture moved"
(cd "$work/shots" && key ctrl+F5)
for _ in $(seq 50); do grep -q '^screenshot: ' "$work/out.txt" && break; sleep 0.1; done
line=$(grep '^screenshot: ' "$work/out.txt")
shot=${line#screenshot: }
[ "$shot" = "$work/empty/pilmo_0001.png" ] || fail "Ctrl+F5: said '$line'"
[ "$(identify -format '%w %h' "$shot")" = "320 200" ] || fail "Ctrl+F5: not a 320x200 PNG"
# Held against the window, both at 80x60: the same picture but for the
# pause mark's corner, where the window's differs; and not a blank one.
convert "$shot" -resize '80x60!' "$work/shot_small.png"
convert "$work/paused_2.png" -resize '80x60!' "$work/window_small.png"
rmse() { compare -metric RMSE "$@" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
for picture in shot window; do
    convert "$work/${picture}_small.png" -fill black -draw 'rectangle 60,0 79,7' "$work/${picture}_rest.png"
    convert "$work/${picture}_small.png" -crop 20x8+60+0 +repage "$work/${picture}_corner.png"
done
distance=$(rmse "$work/shot_rest.png" "$work/window_rest.png")
awk -v d="$distance" 'BEGIN { exit !(d < 0.03) }' || fail "Ctrl+F5: the PNG is not the picture shown (distance $distance)"
distance=$(rmse "$work/shot_corner.png" "$work/window_corner.png")
awk -v d="$distance" 'BEGIN { exit !(d > 0.05) }' || fail "Ctrl+F5: the PNG has the pause mark (distance $distance)"
spread=$(convert "$shot" -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }' || fail "Ctrl+F5: a blank picture"
key space
moves_from "$work/paused_2.png" || fail "resumed: the picture stands still"

# F1 holds the run as the pause does; the key that hides the keys lets it go on.
key F1
holds keys || fail "F1: the picture moved"
[ "$(title)" = "pilmo (paused)" ] || fail "F1: titled '$(title)'"
key x
moves_from "$work/keys_2.png" || fail "a key after F1: the picture stands still"
[ "$(title)" = pilmo ] || fail "a key after F1: titled '$(title)'"

# Escape in the intro ends the run at once, with status 0.
key Escape
ends_within 1 0 || fail "Escape in the intro did not end the run within a second"

# At the closing message (no intro in the folder): Escape, F1, and Alt+F4,
# the window manager's close.
for ending in Escape F1 alt+F4; do
    start "$launcher" --folder "$work/empty"
    closing_message
    grep -q "NOT_A_.MOD" "$work/err.txt" || fail "--folder EMPTY: said '$(cat "$work/err.txt")'"
    [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "--folder EMPTY: said '$(cat "$work/err.txt")'"
    key $ending
    ends_within 1 0 || fail "$ending at the closing message did not end the run within a second"
done

# ALSA asked for a device that is not there: its lines stay away, and one
# of ours says why the run is silent. And Escape a second into the intro
# ends the run at once.
SDL_AUDIODRIVER=alsa AUDIODEV=pilmo_no_such_device start "$launcher"
sleep 1
key Escape
ends_within 1 0 || fail "Escape a second into the intro did not end the run within a second"
grep -q '^ALSA lib' "$work/err.txt" && fail "no sound device: ALSA's lines came through: $(cat "$work/err.txt")"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] &&
    grep -Eq '^launcher: no sound device( \(.*\))?, so the run is silent$' "$work/err.txt" ||
    fail "no sound device: said '$(cat "$work/err.txt")'"
# No card: one line says so, once, for the whole run.
start "$launcher" --card-port none
sleep 2
key Escape
ends_within 1 0 || fail "Escape with --card-port none did not end the run within a second"
[ "$(cat "$work/err.txt")" = "launcher: --card-port none: no sound card in the PC, so the run is silent" ] ||
    fail "--card-port none: said '$(cat "$work/err.txt")'"
echo ok
