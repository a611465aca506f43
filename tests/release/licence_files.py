#!/usr/bin/env python3
# licence_files.py: LICENSE and the Debian copyright file say the same, of files that exist.
"""licence_files.py SOURCE_DIR

packaging/debian/copyright is read as Debian's machine-readable format: a
header naming the format, Files paragraphs with Copyright and License, and
a paragraph with the full text of every licence they name. Its CC-BY-4.0
files must be those LICENSE lists, every pattern must match a file of the
source, and its Expat text must be LICENSE's MIT text.
"""
import fnmatch
import os
import sys
from pathlib import Path

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def paragraphs(text):
    """Each paragraph as {field: value}, continuation lines joined with newlines."""
    found = []
    for block in text.split("\n\n"):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
            else:
                failures.append(f"copyright: not a field: {line!r}")
        if fields:
            found.append(fields)
    return found


def source_files(root):
    skipped = {".git", "dist", "node_modules"}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d not in skipped and not d.startswith("build")]
        for name in files:
            yield (Path(folder) / name).relative_to(root).as_posix()


def words(text):
    return " ".join(line for line in text.split() if line != ".")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = Path(sys.argv[1])
    licence = (root / "LICENSE").read_text(encoding="ascii")
    copyright_paragraphs = paragraphs((root / "packaging/debian/copyright").read_text(encoding="utf-8"))

    header, rest = copyright_paragraphs[0], copyright_paragraphs[1:]
    check(header.get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"),
          "copyright: the header does not name the format")
    file_paragraphs = [p for p in rest if "Files" in p]
    texts = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p and "License" in p}
    check(file_paragraphs and file_paragraphs[0]["Files"] == "*", "copyright: the first Files paragraph is not *")

    files = list(source_files(root))
    cc_patterns = []
    for paragraph in file_paragraphs:
        name = paragraph.get("License", "")
        check(paragraph.get("Copyright"), f"copyright: Files {paragraph['Files']} has no Copyright")
        check(name in texts and texts[name].count("\n") > 10, f"copyright: no full text of licence {name!r}")
        for pattern in paragraph["Files"].split():
            # In this format * matches any characters, / among them, as fnmatch's does.
            check(any(fnmatch.fnmatchcase(f, pattern) for f in files), f"copyright: {pattern} matches no file")
            if name == "CC-BY-4.0":
                cc_patterns.append(pattern)

    # LICENSE's list: the indented paths before the copyright line, folders ending in /.
    heading = licence.split("Copyright (c)")[0]
    listed = [line.strip() for line in heading.splitlines() if line.startswith(" ") and " " not in line.strip()]
    listed = [p + "*" if p.endswith("/") else p for p in listed]
    check(sorted(listed) == sorted(cc_patterns), f"LICENSE lists {listed} as CC-BY-4.0, copyright {cc_patterns}")
    check("SPDX" in heading and "MIT" in heading and "CC-BY-4.0" in heading, "LICENSE does not name MIT and CC-BY-4.0")

    mit = licence.split("\nMIT\n---\n")[1].split("\nCC-BY-4.0\n")[0]
    expat = texts.get("Expat", "").split("\n", 1)[-1]
    check(words(mit) == words(expat), "copyright's Expat text is not LICENSE's MIT text")
    holder = "the PILMO DRASK authors"
    check(all(holder in p.get("Copyright", "") for p in file_paragraphs) and holder in licence,
          f"the copyright holder is not {holder!r} everywhere")

    for message in failures:
        print(f"FAIL: {message}", file=sys.stderr)
    print("ok" if not failures else f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
