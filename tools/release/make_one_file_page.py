#!/usr/bin/env python3
# make_one_file_page.py: writes the web page as one HTML file that plays from disk.
"""make_one_file_page.py --web-dir DIR --out HTML

Writes HTML: the page of DIR (index.html, which already holds its script,
its sound output and its record worker, which it hands on as URLs of their
own: the sound output as a data URL when opened from a file) with pilmo.js
written in and pilmo.wasm in base64 in a script block of its own, which the
page compiles in place of fetching the module. Opened from disk (file://)
it plays with no server and asks for nothing.
"""
import argparse
import base64
from pathlib import Path

from make_dos_zip import fail

LOADER_TAG = '<script src="pilmo.js"></script>'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web-dir", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    parts = {}
    for name in ["index.html", "pilmo.js", "pilmo.wasm"]:
        path = args.web_dir / name
        if not path.is_file():
            fail(f"{path} has not been built")
        parts[name] = path.read_bytes()
    page = parts["index.html"].decode("utf-8")
    if page.count(LOADER_TAG) != 1:
        fail(f"{args.web_dir / 'index.html'} names pilmo.js other than as {LOADER_TAG}")
    loader = parts["pilmo.js"].decode("utf-8")
    # Inside a script element only "</script" would end it early.
    loader = loader.replace("</script", "<\\/script")
    module = base64.b64encode(parts["pilmo.wasm"]).decode("ascii")
    page = page.replace(LOADER_TAG, f'<script type="application/octet-stream" id="pilmo_wasm">{module}</script>\n'
                                    f"<script>\n{loader}\n</script>")
    args.out.parent.mkdir(parents=True, exist_ok=True)
    partial = args.out.with_name(args.out.name + ".part")
    partial.write_bytes(page.encode("utf-8"))
    partial.replace(args.out)


if __name__ == "__main__":
    main()
