#!/usr/bin/env python3
"""The stretches of one run of the intro that the retrace paces, in refreshes.

    capture_segments.py WIDTH HEIGHT intro|plasma|run < RGB24

reads one run's pictures, one per refresh, as RGB24 pictures of WIDTH x
HEIGHT: a file of DOSBox's capture as ffmpeg decodes it (intro: the 320x200
one, from the intro's mode set to the plasma; plasma: the plasma's), or a
whole run as tools/video's frames_to_rgb gives the host's recording (run:
the intro, and the plasma after the interference). The title begins on the
first picture not black.
It prints the refreshes each stretch lasted, from the first refresh of its
first picture to the first of the next stretch's:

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
    """The intro's stretches, and where the interference's pictures end."""
    # The title's pauses, after the black screen it begins on.
    first = next((n for n in range(len(shown)) if not shown[n][2]), len(shown))
    pauses = []  # (first, last) picture of each run of equal pictures
    for n in range(first + 1, len(shown) + 1):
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
    end = next((n for n in range(pattern, len(shown)) if shown[n][1]), len(shown))
    last = end - 1
    while last > pattern and shown[last][0]:
        last -= 1
    return [("wipe", pauses[1][0] + 1 - wipe), ("wireframe", flash - wireframe), ("flash", spiral - flash),
            ("spiral", set_up - spiral), ("blackout", pattern - set_up), ("interference", last - pattern)], end


def plasma_stretches(shown):
    last = len(shown) - 1
    while last > 0 and shown[last][0]:
        last -= 1
    return [("plasma", sum(1 for n in range(1, last) if shown[n][0]))]


def main():
    args = sys.argv[1:]
    if len(args) != 3 or args[2] not in ("intro", "plasma", "run"):
        sys.exit(__doc__.split("\n\n")[1])
    shown = features(rgb_pictures(sys.stdin.buffer, int(args[0]), int(args[1])))
    if args[2] == "plasma":
        stretches = plasma_stretches(shown)
    elif args[2] == "intro":
        stretches = intro_stretches(shown)[0]
    else:
        # The host's run: the launcher's screen and the intro, then the
        # plasma up to the end's blank screen.
        stretches, plasma = intro_stretches(shown)
        while plasma < len(shown) and shown[plasma][1]:
            plasma += 1
        blank = next((n for n in range(plasma, len(shown)) if shown[n][1]), len(shown))
        stretches += plasma_stretches(shown[plasma:blank])
    for name, refreshes in stretches:
        print(name, refreshes)


main()
