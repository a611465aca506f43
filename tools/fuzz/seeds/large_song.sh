#!/usr/bin/env bash
# large_song.sh LAYOUT PATTERNS SAMPLES: prints the text of a song for modc
# as large as real modules get, for the loader's fuzz seeds: PATTERNS
# patterns of busy rows (64 KB of patterns takes 43 of 6 channels or 33 of
# 8) and SAMPLES samples of 32767 words each (more than 16 of them pass the
# card's 1 MB), every third one looped.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 LAYOUT PATTERNS SAMPLES" >&2; exit 2; }
layout=$1 patterns=$2 samples=$3
case $layout in
6CHN) channels=6 ;;
8CHN | OCTA) channels=8 ;;
*) channels=4 ;;
esac

notes=(C-1 D-1 E-1 G-1 A-1 C-2 D-2 E-2 G-2 A-2 C-3 D-3 E-3 G-3 A-3 B-3)
effects=(... C30 A04 401 037 ... 110 220 302 ... E92 EA1 ... 940 ... ECA)
waves=(sine triangle saw square pulse)

echo "title \"large $layout\""
echo "layout $layout"
order="order"
for ((p = 0; p < patterns; ++p)); do order+=" $p"; done
echo "$order"
echo "restart 1"
echo
for ((s = 1; s <= samples; ++s)); do
    echo "sample $s \"part $s\""
    echo "  rate C-2"
    echo "  pitch C-$((s % 3))"
    echo "  length 65534"
    ((s % 3 == 0)) && echo "  loop $((s * 512)) $((65534 - s * 512))"
    echo "  volume $((20 + s * 37 % 45))"
    echo "  finetune $((s % 16 - 8))"
    echo "  tone ${waves[s % 5]} decay=$((100 + 40 * s))ms sustain=0.3"
    ((s % 2 == 0)) && echo "  noise amp=0.2 decay=20ms"
    echo "end"
    echo
done
for ((p = 0; p < patterns; ++p)); do
    echo "pattern $p"
    for ((r = 0; r < 64; ++r)); do
        row=$(printf '%02d' "$r")
        for ((c = 0; c < channels; ++c)); do
            k=$((p * 7 + r * 3 + c * 5))
            if (((r + c) % 4 == 0)); then
                cell="${notes[k % 16]} $(printf '%02d' $((k % samples + 1))) ${effects[k % 16]}"
            elif ((r == 0 && c == 0)); then
                cell="--- .. F$(printf '%02X' $((3 + p % 5)))"
            elif ((r == 63 && c == channels - 1 && p % 4 == 3)); then
                cell="--- .. D$(printf '%02d' $((p % 32)))"
            else
                cell="--- .. ${effects[(k + 5) % 16]}"
            fi
            row+=" | $cell"
        done
        echo "$row"
    done
    echo "end"
    echo
done
