#!/usr/bin/env python3
"""Checks an installed icon theme folder: every size the program ships is a PNG of exactly that
many pixels, and the scalable SVG is there. Usage: iconsizes.py HICOLOR_DIR NAME SIZE..."""
import os
import struct
import sys


def pngsize(path):
    """Width and height from the PNG's header chunk, or None for anything that is not a PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, name, sizes = argv[1], argv[2], [int(s) for s in argv[3:]]
    problems = []
    for size in sizes:
        path = os.path.join(folder, f"{size}x{size}", "apps", f"{name}.png")
        if not os.path.isfile(path):
            problems.append(f"{path}: missing")
            continue
        found = pngsize(path)
        if found != (size, size):
            problems.append(f"{path}: {found[0]}x{found[1]} pixels" if found else f"{path}: no PNG")
    svg = os.path.join(folder, "scalable", "apps", f"{name}.svg")
    if not os.path.isfile(svg):
        problems.append(f"{svg}: missing")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
