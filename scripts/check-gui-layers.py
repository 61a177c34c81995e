#!/usr/bin/env python3
"""Checks that every GUI folder includes only itself and the layers it links.

Usage: check-gui-layers.py GUI-ROOT FOLDER:ALLOWED,ALLOWED,... ...

The layer list comes from src/gui/CMakeLists.txt, so the links and this check have one source.
Reports every include of a layer folder that the including folder does not link, and every
source file that lies outside the layer folders (no library would build it). Exit status 1 on
any finding.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    allowed = {}
    for entry in argv[2:]:
        folder, _, reach = entry.partition(":")
        allowed[folder] = set(filter(None, reach.split(","))) | {folder}
    findings = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root)
        folder = relative.parts[0] if len(relative.parts) > 1 else ""
        if folder not in allowed:
            findings.append(f"{relative}: outside the GUI layers ({', '.join(allowed)})")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in allowed and match.group(1) not in allowed[folder]:
                findings.append(f"{relative}:{number}: {folder} includes {match.group(1)}/, "
                                f"which it does not link (it links: "
                                f"{', '.join(sorted(allowed[folder] - {folder})) or 'no layer'})")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
