#!/usr/bin/env python3
"""Every screenshot the AppStream metadata names below the web site is committed in the screenshot
folder, with the pixel size the metadata states, and small enough for a software centre.
Usage: screenshots.py METAINFO HOMEPAGE SCREENSHOT_DIR"""
import os
import sys
import xml.etree.ElementTree as ET

from iconsizes import pngsize

LIMIT = 300 * 1024


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    metainfo, homepage, folder = argv[1:]
    prefix = homepage.rstrip("/") + "/screenshots/"
    problems = []
    images = ET.parse(metainfo).getroot().findall("./screenshots/screenshot/image")
    if not images:
        problems.append(f"{metainfo}: no screenshots")
    for image in images:
        url = (image.text or "").strip()
        if not url.startswith(prefix):
            problems.append(f"{url}: not below {prefix}")
            continue
        path = os.path.join(folder, url[len(prefix):])
        if not os.path.isfile(path):
            problems.append(f"{url}: no {path}")
            continue
        stated = (int(image.get("width", 0)), int(image.get("height", 0)))
        if pngsize(path) != stated:
            problems.append(f"{path}: {pngsize(path)} pixels, the metadata says {stated}")
        if os.path.getsize(path) >= LIMIT:
            problems.append(f"{path}: {os.path.getsize(path)} bytes, more than {LIMIT}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
