#!/bin/sh
# Draws the icon's PNGs into packaging/icons/hicolor, in the usual sizes,
# from packaging/icons/org.pilmodrask.PilmoDrask.svg (the emblem of
# assets/art/emblem.txt) with rsvg-convert (librsvg2-bin). The PNGs are
# committed; run this after changing the drawing.
set -eu
cd "$(dirname "$0")/../../packaging/icons"
for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "hicolor/${size}x$size/apps"
    rsvg-convert -w "$size" -h "$size" org.pilmodrask.PilmoDrask.svg \
        -o "hicolor/${size}x$size/apps/org.pilmodrask.PilmoDrask.png"
done
