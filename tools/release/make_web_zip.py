#!/usr/bin/env python3
# make_web_zip.py: writes the web page's folder as the release's archive for a web host.
"""make_web_zip.py --web-dir DIR --out ZIP

Writes ZIP with the page's files from DIR (index.html, pilmo.js,
pilmo.wasm) in one folder named as the archive, for any static web host.
Every entry is dated with the commit (SOURCE_DATE_EPOCH, or else the time of
the commit checked out), has the mode 644 whatever the file's own, and the
entries are in name order, so one commit always gives the same bytes.
"""
import argparse
import time
import zipfile
from pathlib import Path

from make_dos_zip import commit_time, fail

PAGE_FILES = ["index.html", "pilmo.js", "pilmo.wasm"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web-dir", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    stamp = time.gmtime(commit_time())
    folder = args.out.name.removesuffix(".zip")
    args.out.parent.mkdir(parents=True, exist_ok=True)
    partial = args.out.with_name(args.out.name + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(PAGE_FILES):
            path = args.web_dir / name
            if not path.is_file():
                fail(f"{path} has not been built")
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3              # Unix, for the mode
            info.external_attr = 0o100644 << 16
            archive.writestr(info, path.read_bytes(), compresslevel=9)
    partial.replace(args.out)


if __name__ == "__main__":
    main()
