#!/usr/bin/python3
"""Cuts the game's font down to the characters the game can show.

The characters are those of every data table (assets/Csv/*.csv) and of every
string literal in the C++ sources under game/, scene/ and app/, plus a fixed
set (ASCII, fullwidth digits, common Japanese punctuation, a few symbols) so
that numbers and small edits never miss a glyph.

The source font is IPA Gothic. Its licence (IPA Font License Agreement v1.0)
lets a derived font be shipped on three conditions that this script meets:
the derived font does not carry the original's name (font name and file name
are changed), the licence travels with it, and the recipient is told how to
put the original back (a README next to the font).

Usage: subset_font.py --root REPO --out-dir DIR [--font ipag.ttf] [--licence FILE]
       subset_font.py --root REPO --check FONT   (exit 1 when FONT lacks a character the game shows)
"""

import argparse
import glob
import os
import re
import sys

DEFAULT_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
DEFAULT_LICENCE = "/usr/share/doc/fonts-ipafont-gothic/copyright"
FONT_FILE = "pelmora-gothic.ttf"
LICENCE_FILE = "IPA_Font_License_Agreement_v1.0.txt"
README_FILE = "pelmora-gothic.README.txt"
FAMILY = "Pelmora Gothic"
POSTSCRIPT = "PelmoraGothic"

SOURCE_DIRS = ("game", "scene", "app")
SOURCE_EXTENSIONS = (".cpp", ".cc", ".h", ".hpp", ".inc")

EXTRA = (
    "".join(chr(c) for c in range(0x20, 0x7F))
    + "０１２３４５６７８９"
    + "、。，．！？「」『』【】（）［］：；ー・…‥～〜＋－＝／％＆＃＠＊　"
    + "♪★☆●○◎■□▲△▼▽◆◇←→↑↓×÷※♥♡"
    + "\ufffd"
)


def string_literals(source):
    """Contents of the string literals of a C++ source, comments skipped.

    Escapes are kept as written: a few extra ASCII letters cost nothing.
    """
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif source.startswith('R"', i):
            m = re.match(r'R"([^()\\\s]{0,16})\(', source[i:])
            if not m:
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            start = i + m.end()
            end = source.find(close, start)
            end = n if end < 0 else end
            out.append(source[start:end])
            i = end + len(close)
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            if c == '"':
                out.append(source[i + 1:j])
            i = j + 1
        else:
            i += 1
    return out


def wanted_characters(root):
    chars = set(EXTRA)
    for path in sorted(glob.glob(os.path.join(root, "assets", "Csv", "*.csv"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            chars.update(f.read())
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    for literal in string_literals(f.read()):
                        chars.update(literal)
    return {c for c in chars if ord(c) >= 0x20 and ord(c) != 0x7F}


def licence_text(path):
    """The IPA licence: a file of its own, or the IPA-1 stanza of a Debian copyright file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("Format:"):
        return text
    # The licence's own paragraph is the "License: IPA…" field with a body of
    # indented lines; "Files:" paragraphs only name it.
    lines, inside = [], False
    for line in text.splitlines():
        if inside:
            if not line or not line[0].isspace():
                if lines:
                    break
                inside = False
                continue
            body = line[1:]
            lines.append("" if body.strip() == "." else body)
        elif line.startswith("License: IPA"):
            inside = True
    if not lines:
        raise SystemExit("subset_font: no IPA licence in " + path)
    return "\n".join(lines).strip("\n") + "\n"


def rename(font):
    """Give the derived font a name of its own (the licence forbids the original's)."""
    table = font["name"]
    version = table.getDebugName(5) or ""
    names = {
        1: FAMILY,
        3: f"{FAMILY} {version} subset".replace("  ", " "),
        4: FAMILY,
        6: POSTSCRIPT,
        16: FAMILY,
        18: FAMILY,
        21: FAMILY,
    }
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
    table.setName(f"Subset of IPAGothic {version} for the game Pelmora.", 10, 3, 1, 0x409)


README = """{font} is a subset of IPAGothic (IPA Font, {version}), cut down to the
characters the game Pelmora shows. It is a derived program under the IPA Font
License Agreement v1.0 ({licence}) and is licensed under that agreement; as the
agreement requires, it carries a name of its own.

To use the original font instead: get ipag.ttf (https://moji.or.jp/ipafont/,
or Debian's package fonts-ipafont-gothic) and either point the environment
variable PELMORA_FONT at it, or put it, unrenamed, next to this file as
fonts/ipag.ttf; the game prefers it over the subset.

The subset is made by tools/subset_font.py from the game's data tables and
sources when the game is built.
"""


def check(font_path, chars):
    """0 when the font has a glyph for every character the game can show, else 1."""
    from fontTools.ttLib import TTFont

    cmap = set(TTFont(font_path, lazy=True).getBestCmap())
    missing = sorted(c for c in chars if ord(c) not in cmap and c != "\ufffd")
    if missing:
        print(f"subset_font: {font_path} lacks " + " ".join(f"{c} U+{ord(c):04X}" for c in missing), file=sys.stderr)
        return 1
    print(f"subset_font: {font_path} has all {len(chars)} characters the game shows")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the repository")
    parser.add_argument("--out-dir")
    parser.add_argument("--check", metavar="FONT", help="only check that FONT has every character the game shows")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--licence", default=DEFAULT_LICENCE)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()

    try:
        from fontTools import subset
    except ImportError:
        raise SystemExit("subset_font: fontTools is missing (Debian package python3-fonttools)")

    chars = wanted_characters(args.root)
    if args.check:
        raise SystemExit(check(args.check, chars))
    if not args.out_dir:
        parser.error("--out-dir is required unless --check is given")
    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = False  # the rasteriser ignores hinting
    options.drop_tables += ["EBDT", "EBLC", "EBSC", "gasp", "vhea", "vmtx", "VORG", "GSUB"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False  # the same input gives the same bytes

    font = subset.load_font(args.font, options, dontLoadGlyphNames=True)
    available = set(font.getBestCmap())
    present = sorted(ord(c) for c in chars if ord(c) in available)
    missing = sorted(c for c in chars if ord(c) not in available and c not in EXTRA)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=present)
    subsetter.subset(font)
    version = font["name"].getDebugName(5) or ""
    rename(font)

    os.makedirs(args.out_dir, exist_ok=True)
    out_font = os.path.join(args.out_dir, FONT_FILE)
    subset.save_font(font, out_font, options)
    with open(os.path.join(args.out_dir, LICENCE_FILE), "w", encoding="utf-8") as f:
        f.write(licence_text(args.licence))
    with open(os.path.join(args.out_dir, README_FILE), "w", encoding="utf-8") as f:
        f.write(README.format(font=FONT_FILE, version=version, licence=LICENCE_FILE))

    if missing:
        print("subset_font: not in the font: " + " ".join(f"U+{ord(c):04X}" for c in missing), file=sys.stderr)
    if not args.quiet:
        print(f"subset_font: {len(present)} characters, {os.path.getsize(out_font)} bytes -> {out_font}")


if __name__ == "__main__":
    main()
