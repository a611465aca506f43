#!/bin/sh
# Regenerates the art into a scratch folder and compares it with the committed data files.
#   regeneration_check.sh <art_tool> <scratch_dir>
set -eu
tool=$1
scratch=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/data"
ART_TOOL="$tool" ART_BUILD_DIR="$scratch/build" sh "$root/tools/art/regenerate.sh" "$scratch/data" >/dev/null
status=0
for f in title_picture end_picture font_glyphs logo_shape; do
    for ext in h cpp; do
        if ! cmp -s "$scratch/data/$f.$ext" "$root/intro/data/$f.$ext"; then
            echo "intro/data/$f.$ext differs from what tools/art/regenerate.sh makes"
            status=1
        fi
    done
done
exit $status
