#!/usr/bin/env python3
# dos_zip_contents.py: what the DOS archive holds, its dates and its texts' limits.
"""dos_zip_contents.py SOURCE_DIR DOS_DIR VERSION -- ZIP_COMMAND...

Runs ZIP_COMMAND --out FILE, once dated by the commit checked out and once
by SOURCE_DATE_EPOCH, and checks the archive: its entries, with 8.3
upper-case names for every file DOS reads; the programs and the song as the
DOS build made them; every entry dated as the run said, made on DOS with the
archive bit alone; FILE_ID.DIZ at most 10 lines of at most 45 plain ASCII
characters; PILMO.NFO in code page 437 (not UTF-8) within 79 columns; both
naming the version; dosbox.conf's sound card that of tools/dosbox/run.sh;
LICENSE.TXT the licence with DOS line ends.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

ENTRIES = ["FILE_ID.DIZ", "PILMO.NFO", "LAUNCHER.COM", "PILMO.DAT", "NOT_A_.MOD", "dosbox.conf", "LICENSE.TXT"]
READ_BY_DOSBOX_ITSELF = {"dosbox.conf"}
EIGHT_THREE = re.compile(r"[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?")
PROGRAMS = ["LAUNCHER.COM", "PILMO.DAT", "NOT_A_.MOD"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def dos_lines(data, what):
    check(data.endswith(b"\r\n"), f"{what} does not end with CR LF")
    lines = data.split(b"\r\n")[:-1]
    check(all(b"\r" not in l and b"\n" not in l for l in lines), f"{what} has a line end other than CR LF")
    return lines


def check_diz(data, version):
    lines = dos_lines(data, "FILE_ID.DIZ")
    check(len(lines) <= 10, f"FILE_ID.DIZ has {len(lines)} lines, more than 10")
    for number, line in enumerate(lines, 1):
        check(len(line) <= 45, f"FILE_ID.DIZ line {number} has {len(line)} characters, more than 45")
        check(all(0x20 <= b <= 0x7E for b in line), f"FILE_ID.DIZ line {number} is not plain ASCII: {line!r}")
    check(lines and version.encode() in lines[0], f"FILE_ID.DIZ's first line does not name version {version}")


def check_nfo(data, version):
    try:
        data.decode("utf-8")
        check(data.isascii(), "PILMO.NFO is UTF-8, not code page 437")
    except UnicodeDecodeError:
        pass
    lines = dos_lines(data, "PILMO.NFO")
    for number, line in enumerate(lines, 1):
        check(len(line) <= 79, f"PILMO.NFO line {number} has {len(line)} columns, more than 79")
        check(all(b >= 0x20 and b != 0x7F for b in line), f"PILMO.NFO line {number} holds a control character")
    text = data.decode("cp437")
    for needed in ["PILMO DRASK", f"version {version}", "386", "210h", "260h", "KB", "cycles",
                   "LAUNCHER", "dosbox", "MIT", "CC-BY-4.0"]:
        check(needed in text, f"PILMO.NFO does not say {needed!r}")


def section(lines, name):
    """The lines of one [section] of a DOSBox configuration, blank ones left out."""
    inside, found = False, []
    for line in lines:
        line = line.strip()
        if line.startswith("["):
            inside = line == f"[{name}]"
        elif inside and line and not line.startswith("#"):
            found.append(line)
    return found


def check_dosbox_conf(data, run_sh):
    conf = data.decode("ascii").splitlines()
    # run.sh writes its configuration from a here-document: its sections are its lines.
    script = run_sh.read_text().splitlines()
    for name in ["gus", "sblaster"]:
        ours = section(conf, name)
        check(ours and ours == section(script, name),
              f"dosbox.conf's [{name}] is {ours}, run.sh's {section(script, name)}")
    autoexec = section(conf, "autoexec")
    check(autoexec == ["mount c .", "c:", "LAUNCHER.COM", "exit"],
          f"dosbox.conf's [autoexec] does not mount its own folder, start the launcher and end: {autoexec}")


def check_archive(path, epoch, source, dos_dir, version):
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "an entry's CRC does not match")
        infos = archive.infolist()
        names = [i.filename for i in infos]
        check(names == ENTRIES, f"the entries are {names}, not {ENTRIES}")
        # DOS keeps two-second steps, in no time zone: the commit's in UTC.
        stamp = time.gmtime(epoch - epoch % 2)[:6]
        for info in infos:
            if info.filename not in READ_BY_DOSBOX_ITSELF:
                check(EIGHT_THREE.fullmatch(info.filename), f"{info.filename} is no 8.3 upper-case name")
            check(info.date_time == stamp, f"{info.filename} is dated {info.date_time}, not {stamp}")
            check(info.create_system == 0 and info.external_attr == 0x20,
                  f"{info.filename}: made on system {info.create_system}, attributes {info.external_attr:#x}")
        files = {i.filename: archive.read(i) for i in infos}
    for name in PROGRAMS:
        check(files.get(name) == (dos_dir / name).read_bytes(), f"{name} is not the DOS build's")
    check_diz(files.get("FILE_ID.DIZ", b""), version)
    check_nfo(files.get("PILMO.NFO", b""), version)
    check_dosbox_conf(files.get("dosbox.conf", b""), source / "tools/dosbox/run.sh")
    licence = (source / "LICENSE").read_bytes().replace(b"\n", b"\r\n")
    check(files.get("LICENSE.TXT") == licence, "LICENSE.TXT is not LICENSE with CR LF line ends")


def main():
    if len(sys.argv) < 6 or sys.argv[4] != "--":
        sys.exit(__doc__)
    source, dos_dir, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    command = sys.argv[5:]
    commit = int(subprocess.run(["git", "-C", str(source), "log", "-1", "--format=%ct"],
                                capture_output=True, text=True, check=True).stdout)
    environment = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    # The commit's time, and a time given, odd to the second, that is no commit's.
    for label, epoch, extra in [("the commit", commit, {}),
                                ("SOURCE_DATE_EPOCH", 1234567891, {"SOURCE_DATE_EPOCH": "1234567891"})]:
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "dos.zip"
            run = subprocess.run(command + ["--out", str(out)], env={**environment, **extra},
                                 capture_output=True, text=True)
            if check(run.returncode == 0, f"dated by {label}: the command failed: {run.stderr}"):
                before = len(failures)
                check_archive(out, epoch, source, dos_dir, version)
                print(f"dated by {label}: {'ok' if len(failures) == before else 'FAILED'}")
    for message in failures:
        print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
