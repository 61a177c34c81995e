#!/usr/bin/env bash
# The exact-copy search against jdupes and rmlint on the same generated tree, in one run:
# 20,000 files of about 2 GB, 3,000 sets of 2-5 identical files and many files of equal size
# that differ. Prints each tool's time and the ratios, hot cache and (where the machine lets us
# drop the page cache) cold. Then the peak memory of a sizes-only search over 1,000,000 files
# (bench/memory-exact.sh, which runs alone as well).
# Usage: bench/compare-exact.sh [WORKDIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KB_BUILD_DIR:-$root/build}"
work="${1:-$(mktemp -d)}"
cli="$build/bin/kestrelbox-cli"
[ -x "$cli" ] || cmake --build "$build" --target kestrelbox-cli
mkdir -p "$work"

/usr/bin/python3 - "$work" "$cli" <<'PY'
import os, random, resource, shutil, subprocess, sys, time

work, cli = sys.argv[1], sys.argv[2]
tree = os.path.join(work, "tree")
data = os.path.join(work, "data")
os.makedirs(data, exist_ok=True)
env = dict(os.environ, APPDATA=data)

if not os.path.isdir(tree):
    random.seed(1)
    os.makedirs(tree)
    count = 0
    def put(content):
        global count
        folder = os.path.join(tree, "artist%03d" % (count % 400), "album%02d" % (count % 13))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "track%05d.mp3" % count), "wb") as f:
            f.write(content)
        count += 1
    sizes = [random.randint(20_000, 180_000) for _ in range(300)]
    for _ in range(3000):                       # 3,000 sets of identical files
        content = os.urandom(random.choice(sizes))
        for _ in range(random.randint(2, 5)):
            put(content)
    while count < 20000:                        # equal sizes, other bytes
        size = random.choice(sizes)
        block = bytearray(os.urandom(size))
        put(bytes(block))
    print("tree: %d files" % count)

def timed(args):
    start = time.perf_counter()
    subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                   cwd=work)
    return time.perf_counter() - start

def dropcache():
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False

tools = [
    ("kestrelbox", [cli, "dupes", "exact", "--mode", "full", tree]),
    ("jdupes", ["jdupes", "-r", "-q", tree]),
    ("rmlint", ["rmlint", "-T", "df", "-o", "fdupes:/dev/null", tree]),
]
for label, cold in (("hot cache", False), ("cold cache", True)):
    if cold and not dropcache():
        print("cold cache: the page cache cannot be dropped here")
        continue
    if not cold:
        for _, args in tools:
            timed(args)  # warm up every tool's reads once
    times = {}
    for name, args in tools:
        if cold:
            dropcache()
        times[name] = timed(args)
    ours = times["kestrelbox"]
    print("%s: kestrelbox %.2f s, jdupes %.2f s (%.2fx), rmlint %.2f s (%.2fx)" % (
        label, ours, times["jdupes"], times["jdupes"] / ours, times["rmlint"], times["rmlint"] / ours))
PY

# The peak memory over a million listed files, measured on its own.
"$root/bench/memory-exact.sh" "$work"
