#!/usr/bin/env python3
"""capture_segments.py on a capture made up here: pictures of 2x2 pixels, a
stretch of each kind with one picture held in it, and the ends that DOSBox
shows as its capture does (a set-up that blacks the screen while it is
drawn, the last picture held into a mode change, a blank before it)."""
import os
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "capture_segments.py")
BLACK = (0, 0, 0)


def picture(*pixels):
    """Four pixels, or one for a flat picture."""
    if len(pixels) == 1:
        pixels = pixels * 4
    return bytes(c for p in pixels for c in p)


def grey(v):
    return (v, v, v)


def spot(v):
    return picture(grey(v), grey(v + 1), grey(v + 2), grey(v + 3))


def stretches(pictures, part):
    run = subprocess.run([sys.executable, SCRIPT, "2", "2", part], input=b"".join(pictures),
                         capture_output=True, check=True)
    return {name: int(n) for name, n in (line.split() for line in run.stdout.decode().splitlines())}


class CaptureSegments(unittest.TestCase):
    def test_each_stretch_counts_its_refreshes_and_leaves_the_ends_out(self):
        intro = [spot(10), spot(20)] + [spot(30)] * 30  # the fade-in, its last picture held: a pause
        intro += [spot(50 + 5 * i) for i in range(4)] + [spot(70)] * 30  # the wipe, the second pause
        intro += [picture(grey(90)), picture(grey(91))]  # the colour fade: flat
        intro += [spot(100), spot(105), spot(105), spot(110), spot(115)]  # box, wireframe: one held
        intro += [picture(grey(120 + i)) for i in range(3)]  # the wireframe's end, the flash
        intro += [spot(130), spot(135), spot(135), spot(140)]  # the spiral, a picture for two ticks
        intro += [picture(grey(150), grey(150), BLACK, BLACK)]  # blacked while it is drawn
        intro += [picture(BLACK)] * 2
        intro += [spot(160), spot(165), spot(165), spot(170)]  # patterns: one held
        intro += [spot(175)] * 3  # the last, into the plasma's set-up
        plasma = [spot(10), spot(20), spot(20), spot(30), spot(40), spot(40), spot(40)]  # one held
        blank = [picture(BLACK)]
        expected = {"wipe": 5, "wireframe": 7, "flash": 3, "spiral": 4, "blackout": 3, "interference": 4}

        # DOSBox's capture: the plasma's blank and first picture yet in the intro's size.
        self.assertEqual(stretches(blank + intro + blank + [spot(200)], "intro"), expected)
        self.assertEqual(stretches(plasma, "plasma"), {"plasma": 1})
        # The host's whole run: the launcher's blank screen, the intro, the plasma, the end's blank screen.
        self.assertEqual(stretches(blank * 40 + intro + blank + plasma + blank * 3, "run"), dict(expected, plasma=1))


if __name__ == "__main__":
    unittest.main()
