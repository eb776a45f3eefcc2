#!/usr/bin/python3
"""The page's two faces of DejaVu Sans, cut down to the characters the game can show.

    fonts.py subset SRC_DIR OUT_DIR ROOT   writes OUT_DIR/DejaVuSans.ttf and -Bold.ttf
    fonts.py check FONT_DIR ROOT           every string the game holds has a glyph in both

The characters kept: every character of every string in the assets' JSON files (the string
tables, the item and perk data), every character outside ASCII in the program's own sources
(the interface's symbols such as "✕" and "∞", the Russian words the loading scene shows
before its tables are read), and a margin: printable ASCII, Latin-1, the Russian alphabet and
common punctuation. The glyphs keep their outlines; the TrueType hinting programs go, since the
game draws with FreeType's light (automatic) hinting, which does not run them.

Uses fontTools from Debian's python3-fonttools (web/build.sh installs it).
"""
import glob
import json
import os
import sys

FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")

MARGIN = (
    [chr(c) for c in range(0x20, 0x7F)]
    + [chr(c) for c in range(0xA0, 0x100)]
    + [chr(c) for c in range(0x410, 0x450)]  # А-я
    + ["Ё", "ё", "№"]
    + list("–—‘’‚“”„…•·×−∞✕←→↑↓▲▼►◄✓%‰€₽")
)


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def table_strings(root):
    """(file, string) for every string in the assets' JSON files."""
    for name in sorted(glob.glob(os.path.join(root, "assets", "**", "*.json"), recursive=True)):
        with open(name, encoding="utf-8") as f:
            data = json.load(f)
        for s in strings_of(data):
            yield os.path.relpath(name, root), s


def source_characters(root):
    chars = set()
    for folder in ("engine", "game", "app"):
        for name in glob.glob(os.path.join(root, folder, "**", "*.*"), recursive=True):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(name, encoding="utf-8") as f:
                chars.update(c for c in f.read() if ord(c) > 0x7F)
    return chars


def wanted_characters(root):
    chars = set(MARGIN) | source_characters(root)
    for _, s in table_strings(root):
        chars.update(s)
    # Line breaks and tabs are layout, not glyphs.
    return {c for c in chars if c >= " "}


def subset(src_dir, out_dir, root):
    from fontTools import subset as ftsubset
    from fontTools.ttLib import TTFont

    os.makedirs(out_dir, exist_ok=True)
    chars = wanted_characters(root)
    for face in FACES:
        options = ftsubset.Options()
        options.hinting = False
        options.name_IDs = ["*"]  # the face's names and licence stay
        options.notdef_outline = True
        options.drop_tables += ["FFTM"]  # a font editor's time stamps
        font = TTFont(os.path.join(src_dir, face))
        subsetter = ftsubset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(font)
        out = os.path.join(out_dir, face)
        font.save(out + ".tmp")
        os.replace(out + ".tmp", out)
        print(f"fonts: {face} {os.path.getsize(os.path.join(src_dir, face))} -> {os.path.getsize(out)} bytes, "
              f"{len(chars)} characters")


def check(font_dir, root):
    """Every string of the tables and every character of the sources has a glyph in both faces."""
    from fontTools.ttLib import TTFont

    failures = []
    count = 0
    for face in FACES:
        path = os.path.join(font_dir, face)
        cmap = TTFont(path).getBestCmap()
        for name, s in table_strings(root):
            count += 1
            missing = sorted({c for c in s if c >= " " and ord(c) not in cmap})
            if missing:
                failures.append(f"{face}: {name}: {s!r} has no glyph for {' '.join(missing)}")
        missing = sorted(c for c in source_characters(root) | set(MARGIN) if ord(c) not in cmap)
        if missing:
            failures.append(f"{face}: no glyph for {' '.join(missing)} (the sources or the margin)")
    for line in failures[:40]:
        print(f"FAIL {line}")
    print(f"fonts: {count} strings checked in {len(FACES)} faces, {len(failures)} with a missing glyph")
    return not failures


def main(argv):
    if len(argv) == 4 and argv[0] == "subset":
        subset(argv[1], argv[2], argv[3])
        return 0
    if len(argv) == 3 and argv[0] == "check":
        return 0 if check(argv[1], argv[2]) else 1
    print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
    print("usage: fonts.py subset SRC_DIR OUT_DIR ROOT | fonts.py check FONT_DIR ROOT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
