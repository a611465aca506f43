#!/bin/sh
# Rebuilds the intro's art data files from the source art in assets/art.
#
#   tools/art/regenerate.sh [data_dir]
#
# data_dir defaults to intro/data. Previews (PNG) and the rasterised drawings go to
# $ART_BUILD_DIR (default build/art). Set ART_TOOL to use an art_tool already built;
# otherwise it is compiled here with g++. Needs rsvg-convert and ImageMagick's convert.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets="$root/assets/art"
data_dir=${1:-$root/intro/data}
work=${ART_BUILD_DIR:-$root/build/art}
previews="$work/previews"
mkdir -p "$work" "$previews" "$data_dir"

tool=${ART_TOOL:-}
if [ -z "$tool" ]; then
    tool="$work/art_tool"
    # The previews go through the recorder's PNG writer, and libpng.
    shared="$root/intro/data/star_shape.cpp $root/intro/gfx/glyph_number.cpp"
    shared="$shared $root/app/recorder/png_writer.cpp $root/app/recorder/output_file.cpp"
    if [ ! -x "$tool" ] || [ -n "$(find "$here/src" $shared -newer "$tool" -print -quit)" ]; then
        # shellcheck disable=SC2086
        g++ -std=c++20 -O2 -I"$root" -o "$tool" "$here"/src/*.cpp $shared -lpng
    fi
fi

# Rasterise a drawing at the screen size, crisp edges as the drawing asks, then hand its
# pixels over as an 8-bit PPM. Nothing here depends on the time or the machine's fonts.
rasterise() {
    rsvg-convert --format=png --width=320 --height=200 --dpi-x=90 --dpi-y=90 \
        --output="$work/$2.png" "$assets/$1"
    convert "$work/$2.png" -alpha off -depth 8 "ppm:$work/$2.ppm"
}

rasterise title_letters.svg title_letters
rasterise end_picture.svg end_picture

"$tool" title "$work/title_letters.ppm" "$data_dir" "$previews"
"$tool" end "$work/end_picture.ppm" "$data_dir" "$previews"
"$tool" font "$assets/font.txt" "$data_dir" "$previews"
"$tool" logo "$assets/emblem.txt" "$data_dir" "$previews"
echo "art written to $data_dir, previews in $previews"
