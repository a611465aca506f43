#!/usr/bin/env python3
"""The stretches of one run of the intro that the retrace paces, in refreshes.

    capture_segments.py --rgb WIDTH HEIGHT intro|plasma < RGB24
    capture_segments.py --frames FRAMES.RAW

reads one run's pictures, one per refresh: RGB24 pictures of WIDTH x HEIGHT
(a file of DOSBox's capture as ffmpeg decodes it: the intro's 320x200 one,
from its mode set to the plasma, or the plasma's), or the recorder's
frames.raw, whose first run of 320x200 frames is the intro's and whose
first run of 320x400 ones the plasma's. It prints the refreshes each
stretch lasted, from the first refresh of its first picture to the first
of the next stretch's:

    wipe          the title's wipe, between its two pauses
    wireframe     from the end of the second pause (the colour fade, the
                  box, the wireframe) to the flat screens before the spiral
    flash         those flat screens: the wireframe's end, the white flash
    spiral        from the spiral's first picture to the first picture
                  whose bottom row is black: the interference's set-up
    blackout      from there to the interference's first pattern
    interference  from its first pattern to the first refresh of its last
    plasma        the plasma's pictures shown a refresh longer than the
                  one before, but for its last

A pause is a run of at least 30 pictures each the same as the one before; a
flat screen is one colour all over. Each stretch begins and ends on a
picture set up in the blanking right after a retrace, or on a palette
change, which DOSBox shows at once, so that DOSBox and the host show it on
the same refresh. The ends of the mode changes are left out: DOSBox's
capture takes a new size a refresh or two after the mode changed.
"""
import struct
import sys

PAUSE = 30


def rgb_pictures(source, width, height):
    """Each picture as bytes, with what it would be flat and black, and the
    size of its bottom row."""
    size = width * height * 3
    black = bytes(size)
    while True:
        picture = source.read(size)
        if len(picture) < size:
            return
        yield picture, picture[:3] * (width * height), black, width * 3


def recording_pictures(path, size):
    """frames.raw's first run of pictures of `size`: each pixel's index
    becomes the number of its colour, so that equal colours compare equal
    whatever entries hold them."""
    with open(path, "rb") as f:
        if f.read(16)[:8] != b"VGAFRAME":
            sys.exit("capture_segments.py: %s is no frames.raw" % path)
        picture = None
        started = False
        while True:
            header = f.read(24)
            if len(header) < 24:
                return
            same, _, width, height = struct.unpack_from("<BHHH", header, 17)
            if not same:
                dac = f.read(768)
                pixels = f.read(width * height)
                colours = {}
                table = bytes(colours.setdefault(dac[3 * i:3 * i + 3], len(colours)) for i in range(256))
                picture = pixels.translate(table)
                black_id = colours.get(b"\0\0\0")
                black = None if black_id is None else bytes([black_id]) * len(picture)
            if (width, height) == size:
                started = True
            elif started:
                return
            if started:
                yield picture, picture[:1] * len(picture), black, width


def features(pictures):
    """Per picture: the same as the one before, flat, black, its bottom row black."""
    shown = []
    previous = None
    for picture, flat_form, black_form, row in pictures:
        bottom_black = black_form is not None and picture[-row:] == black_form[-row:]
        shown.append((picture == previous, picture == flat_form, picture == black_form, bottom_black))
        previous = picture
    return shown


def intro_stretches(shown):
    pauses = []  # (first, last) picture of each run of equal pictures
    first = 0
    for n in range(1, len(shown) + 1):
        if n == len(shown) or not shown[n][0]:
            if n - first >= PAUSE:
                pauses.append((first, n - 1))
            first = n
    if len(pauses) < 2:
        sys.exit("capture_segments.py: the title's two pauses are not in %d pictures" % len(shown))
    wipe, wireframe = pauses[0][1] + 1, pauses[1][1] + 1
    black = next((n for n in range(wireframe, len(shown)) if shown[n][2]), None)
    if black is None:
        sys.exit("capture_segments.py: no black screen after the title")
    spiral = black
    while spiral > wireframe and not shown[spiral - 1][1]:
        spiral -= 1
    flash = spiral
    while flash > wireframe and shown[flash - 1][1]:
        flash -= 1
    set_up = next(n for n in range(spiral, black + 1) if shown[n][3])
    pattern = next((n for n in range(black, len(shown)) if not shown[n][1]), None)
    if pattern is None:
        sys.exit("capture_segments.py: no pattern after the black screen")
    # The plasma's set-up blanks the screen before the mode changes.
    last = next((n for n in range(pattern, len(shown)) if shown[n][1]), len(shown)) - 1
    while last > pattern and shown[last][0]:
        last -= 1
    return [("wipe", pauses[1][0] + 1 - wipe), ("wireframe", flash - wireframe), ("flash", spiral - flash),
            ("spiral", set_up - spiral), ("blackout", pattern - set_up), ("interference", last - pattern)]


def plasma_stretches(shown):
    last = len(shown) - 1
    while last > 0 and shown[last][0]:
        last -= 1
    return [("plasma", sum(1 for n in range(1, last) if shown[n][0]))]


def main():
    args = sys.argv[1:]
    if len(args) == 4 and args[0] == "--rgb" and args[3] in ("intro", "plasma"):
        shown = features(rgb_pictures(sys.stdin.buffer, int(args[1]), int(args[2])))
        stretches = intro_stretches(shown) if args[3] == "intro" else plasma_stretches(shown)
    elif len(args) == 2 and args[0] == "--frames":
        stretches = intro_stretches(features(recording_pictures(args[1], (320, 200))))
        stretches += plasma_stretches(features(recording_pictures(args[1], (320, 400))))
    else:
        sys.exit(__doc__.split("\n\n")[1])
    for name, refreshes in stretches:
        print(name, refreshes)


main()
