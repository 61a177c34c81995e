#!/usr/bin/env python3
"""The core's module order as a check: reads the #include lines of every file under src/core.

A module includes only itself and the modules before it in the order; nothing of Qt, of the GUI
or of the programs; and the headers of process control and system identity (starting and waiting
for programs, signals, uname) only in `platform`, the module that owns them. Plain file calls
(open, read, stat, rename) stay allowed everywhere: they are the core's daily work and the
foundation, below platform, needs them for its file primitives.

Usage: coreorder.py CORE-DIR "MODULE MODULE ..." [GENERATED-HEADER ...]
Prints one line per violation and exits 1 when there is any.
"""
import os
import re
import sys

# Process control and the system's identity: only `platform` talks to them.
PLATFORM_HEADERS = {"spawn.h", "sys/wait.h", "signal.h", "csignal", "sys/utsname.h",
                    "sys/sysinfo.h", "sys/ptrace.h", "sys/prctl.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc", ".inc")


def moduleof(path, order):
    """Index of the module that holds `path` (relative to the core), the longest name first."""
    best = None
    for index, module in enumerate(order):
        if path.startswith(module + "/") and (best is None or len(module) > len(order[best])):
            best = index
    return best


def isqt(header):
    return (header.startswith("Q") and "/" not in header) or header.split("/")[0].startswith("Qt") \
        or header.startswith("qt")


def check(core, order, generated):
    problems = []
    for folder, dirs, files in os.walk(core):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, core).replace(os.sep, "/")
            own = moduleof(path, order)
            if own is None:
                problems.append(f"{path}: outside every module of the order (not built)")
                continue
            with open(full, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted, header = match.group(1) == '"', match.group(2)
                    where = f"{path}:{number}: {order[own]} includes {header}"
                    if isqt(header):
                        problems.append(f"{where}: Qt in the core")
                    elif not quoted:
                        if header in PLATFORM_HEADERS and order[own] != "platform":
                            problems.append(f"{where}: process control belongs to platform")
                    elif header in generated:
                        pass
                    elif os.path.exists(os.path.join(folder, header)) and "/" not in header:
                        pass  # a file beside the including one: same module
                    else:
                        target = moduleof(header, order)
                        if target is None or not os.path.exists(os.path.join(core, header)):
                            problems.append(f"{where}: not a header of the core")
                        elif target > own:
                            problems.append(f"{where}: {order[target]} comes after {order[own]}")
    return problems


def main():
    if len(sys.argv) < 3:
        print('usage: coreorder.py CORE-DIR "MODULE MODULE ..." [GENERATED-HEADER ...]',
              file=sys.stderr)
        return 2
    core, order, generated = sys.argv[1], sys.argv[2].split(), set(sys.argv[3:])
    if not order or not os.path.isdir(core):
        print(f"no module order or no core folder: {core}", file=sys.stderr)
        return 2
    problems = check(core, order, generated)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} violation(s) of the module order: {' '.join(order)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
