#!/usr/bin/env bash
# Peak memory of a sizes-only exact-copy search over 1,000,000 listed files (1,000 equal-size
# classes of 1,000 files in 1,000 folders, all of them in the result), and the same for jdupes
# (and fclones where installed) for comparison. Prints each peak and the bytes per listed file
# beyond the path bytes (the full paths, each counted once).
# Usage: bench/memory-exact.sh [WORKDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"

/usr/bin/python3 - "$work" "$cli" <<'PY'
import os, resource, shutil, subprocess, sys, time

work, cli = sys.argv[1], sys.argv[2]
data = os.path.join(work, "data")
os.makedirs(data, exist_ok=True)
env = dict(os.environ, APPDATA=data)

# Distinct files (hard links to one file are no pair), sparse so that the tree costs inodes only:
# 1,000 sizes of 1,000 files each, so that every listed file lands in the result.
million = os.path.join(work, "million-sparse")
if not os.path.isdir(million):
    os.makedirs(million)
    for d in range(1000):
        folder = os.path.join(million, "d%03d" % d)
        os.makedirs(folder)
        for i in range(1000):
            with open(os.path.join(folder, "f%03d.mp3" % i), "wb") as f:
                f.truncate(1 + (d + i) % 1000)

# The path bytes every tool must hold at least once: the full paths of the listed files.
files = 0
pathbytes = 0
for folder, _, names in os.walk(million):
    for name in names:
        files += 1
        pathbytes += len(os.path.join(folder, name).encode())

def peak(args):
    # Each measurement in its own child process, so that ru_maxrss is this tool's alone.
    script = ("import resource, subprocess, sys\n"
              "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
              "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    start = time.perf_counter()
    out = subprocess.run([sys.executable, "-c", script] + args, env=env, capture_output=True,
                         text=True, check=True, cwd=work).stdout
    return time.perf_counter() - start, int(out.split()[-1]) * 1024

tools = [("kestrelbox", [cli, "dupes", "exact", "--mode", "size", million])]
if shutil.which("jdupes"):
    tools.append(("jdupes", ["jdupes", "-r", "-q", million]))
if shutil.which("fclones"):
    tools.append(("fclones", ["fclones", "group", "--hidden", million]))
for name, args in tools:
    seconds, rss = peak(args)
    print("sizes only, %d files, %s: %.1f s, peak memory %.0f MB, %.0f bytes per file beyond "
          "%.0f MB of paths" % (files, name, seconds, rss / 2**20, (rss - pathbytes) / files,
                                pathbytes / 2**20))
PY
