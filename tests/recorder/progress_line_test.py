#!/usr/bin/env python3
# The recorder's progress line: on a terminal (a pty here), from a second
# into a render on, taken away at the end; none with --quiet, none when
# standard error is a file. The crawling stand-in intro lets virtual time
# pass slowly, so the run lasts its --max-wall-seconds.
import os
import pty
import subprocess
import sys
import tempfile

recorder, crawling = sys.argv[1], sys.argv[2]
failures = []


def run_on_pty(args):
    """Runs the recorder with standard error on a pty; what the pty got."""
    leader, follower = pty.openpty()
    process = subprocess.Popen([recorder] + args, stdout=subprocess.DEVNULL, stderr=follower, stdin=subprocess.DEVNULL)
    os.close(follower)
    got = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the pty's other side closed
            break
        if not chunk:
            break
        got += chunk
    process.wait()
    os.close(leader)
    return got.decode(errors="replace")


def check(what, ok):
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as work:
    common = ["--no-frames", "--no-trace", "--native-intro", crawling, "--max-wall-seconds", "2.2"]
    shown = run_on_pty(["--out", os.path.join(work, "a")] + common)
    lines = [part for part in shown.split("\r") if part.startswith("recorder: ") and "s of the run" in part]
    check("a progress line on a terminal: " + repr(shown), len(lines) >= 2)
    check("each line erases what was there: " + repr(shown), all(line.endswith("\033[K") for line in lines))
    check("the line taken away before the line at the end: " + repr(shown), "\r\033[K" in shown)

    quiet = run_on_pty(["--out", os.path.join(work, "b"), "--quiet"] + common)
    check("none with --quiet: " + repr(quiet), "s of the run" not in quiet)

    with open(os.path.join(work, "c.log"), "w+b") as log:
        subprocess.run([recorder, "--out", os.path.join(work, "c")] + common, stdout=subprocess.DEVNULL, stderr=log)
        log.seek(0)
        to_file = log.read().decode(errors="replace")
    check("none when standard error is a file: " + repr(to_file), "s of the run" not in to_file and "\r" not in to_file)

    # A short render says nothing on the way.
    brief = run_on_pty(["--out", os.path.join(work, "d"), "--no-frames", "--no-trace"])
    check("none for a render under a second: " + repr(brief), "\r" not in brief)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
