#!/usr/bin/env python3
# make_dos_zip.py: writes the DOS release archive from the DOS build's files.
"""make_dos_zip.py --version V --dos-dir DIR --out ZIP

Writes ZIP, the archive for a real PC or DOSBox: the programs and the song
from DIR (the DOS build's folder), FILE_ID.DIZ, PILMO.NFO and dosbox.conf
filled in from the templates beside this script, and the licence. Every
entry is dated with the commit (SOURCE_DATE_EPOCH, or else the time of the
commit checked out), marked as made on DOS with the archive bit alone and
written in a fixed order, so one commit always gives the same bytes.
"""
import argparse
import os
import subprocess
import sys
import time
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent

# The entries in the archive's order: the description first, as archive
# listings show it, then the programs.
PROGRAM_FILES = ["LAUNCHER.COM", "PILMO.DAT", "NOT_A_.MOD"]

DIZ_LINES, DIZ_COLUMNS, NFO_COLUMNS = 10, 45, 79


def fail(message):
    sys.exit(f"make_dos_zip.py: {message}")


def commit_time():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch:
        return int(epoch)
    # The source tree's own commit: a tree exported from one (as release.sh
    # builds) lies inside another checkout, whose commit would be wrong.
    top = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--show-toplevel"],
                         capture_output=True, text=True)
    if top.returncode != 0 or Path(top.stdout.strip()).resolve() != ROOT:
        fail(f"{ROOT} is no git checkout: set SOURCE_DATE_EPOCH to the commit's time")
    log = subprocess.run(["git", "-C", str(ROOT), "log", "-1", "--format=%ct"],
                         capture_output=True, text=True, check=True)
    return int(log.stdout)


def filled(template, version, date):
    text = (HERE / template).read_text(encoding="utf-8")
    return text.replace("@VERSION@", version).replace("@DATE@", date)


def dos_text(text, encoding, columns, what):
    lines = text.rstrip("\n").split("\n")
    for number, line in enumerate(lines, 1):
        if len(line) > columns:
            fail(f"{what} line {number} has {len(line)} characters, more than {columns}")
    try:
        return "".join(line + "\r\n" for line in lines).encode(encoding)
    except UnicodeEncodeError as error:
        fail(f"{what} holds {error.object[error.start]!r}, which {encoding} lacks")


def entries(version, date, dos_dir):
    diz = dos_text(filled("FILE_ID.DIZ.in", version, date), "ascii", DIZ_COLUMNS, "FILE_ID.DIZ")
    if diz.count(b"\r\n") > DIZ_LINES:
        fail(f"FILE_ID.DIZ has more than {DIZ_LINES} lines")
    yield "FILE_ID.DIZ", diz
    yield "PILMO.NFO", dos_text(filled("PILMO.NFO.in", version, date), "cp437", NFO_COLUMNS, "PILMO.NFO")
    for name in PROGRAM_FILES:
        path = dos_dir / name
        if not path.is_file():
            fail(f"{path} has not been built")
        yield name, path.read_bytes()
    # DOSBox reads its settings as they are on the host: Unix lines.
    yield "dosbox.conf", filled("dosbox.conf.in", version, date).encode("ascii")
    yield "LICENSE.TXT", dos_text((ROOT / "LICENSE").read_text(encoding="ascii"), "ascii", NFO_COLUMNS, "LICENSE")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--dos-dir", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    stamp = time.gmtime(commit_time())
    date = time.strftime("%Y-%m-%d", stamp)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    partial = args.out.with_name(args.out.name + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data in entries(args.version, date, args.dos_dir):
            info = zipfile.ZipInfo(name, date_time=stamp[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0      # MS-DOS
            info.external_attr = 0x20   # the archive bit
            archive.writestr(info, data, compresslevel=9)
    partial.replace(args.out)


if __name__ == "__main__":
    main()
