#!/usr/bin/env bash
# The exact-copy search against jdupes and rmlint on the same generated trees, in one run, one
# tree shape after the other: mixed (20,000 files of about 2 GB, many sets of identical files),
# classes (3,000 files in six size classes, many pairs differing only in their last byte), small
# (many files of 1-64 KiB) and huge (a few files of KB_HUGE_MB MiB). Prints per shape each tool's
# median wall and CPU time over alternating runs and the ratio kestrelbox/tool (below 1: faster),
# hot cache and (where the machine lets us drop the page cache) cold. Then the peak memory of a
# sizes-only search over 1,000,000 files (bench/memory-exact.sh, which runs alone as well).
# Usage: [KB_RUNS=5] [KB_SMALL_FILES=200000] [KB_HUGE_MB=512] [KB_SHAPES=mixed,classes,small,huge]
#        bench/compare-exact.sh [WORKDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"

/usr/bin/python3 - "$work" "$cli" <<'PY'
import os, random, resource, shutil, subprocess, sys, time

work, cli = sys.argv[1], sys.argv[2]
tree = os.path.join(work, "tree")
data = os.path.join(work, "data")
os.makedirs(data, exist_ok=True)
env = dict(os.environ, APPDATA=data)

runs = int(os.environ.get("KB_RUNS", "5"))
smallcount = int(os.environ.get("KB_SMALL_FILES", "200000"))
hugemb = int(os.environ.get("KB_HUGE_MB", "512"))
only = os.environ.get("KB_SHAPES", "mixed,classes,small,huge").split(",")

def writer(tree):
    state = {"count": 0}
    def put(content, per=13):
        n = state["count"]
        folder = os.path.join(tree, "artist%03d" % (n % 400), "album%02d" % (n % per))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "track%06d.mp3" % n), "wb") as f:
            f.write(content)
        state["count"] += 1
    return put, state

def lastbyte(content):
    other = bytearray(content)
    other[-1] ^= 0x5A
    return bytes(other)

def mixed(tree):
    # 20,000 files of about 2 GB, 3,000 sets of 2-5 identical files, many equal sizes that differ.
    random.seed(1)
    put, state = writer(tree)
    sizes = [random.randint(20_000, 180_000) for _ in range(300)]
    for _ in range(3000):
        content = os.urandom(random.choice(sizes))
        for _ in range(random.randint(2, 5)):
            put(content)
    while state["count"] < 20000:
        put(os.urandom(random.choice(sizes)))
    return state["count"]

def classes(tree):
    # 3,000 files of about 2.1 GB whose sizes come from six values plus 0-2 bytes: classes of
    # ~150 equal sizes, a quarter in sets of 2-4 identical files, many pairs differing only in
    # their last byte.
    random.seed(2)
    put, state = writer(tree)
    base = [400_000, 520_000, 610_000, 700_000, 830_000, 1_090_000]
    while state["count"] < 3000:
        content = os.urandom(random.choice(base) + random.randint(0, 2))
        r = random.random()
        if r < 0.25:
            for _ in range(random.randint(2, 4)):
                put(content)
        elif r < 0.6:
            put(content)
            put(lastbyte(content))
        else:
            put(content)
    return state["count"]

def small(tree):
    # Many small files of 1-64 KiB, a tenth of them in pairs, some pairs differing in the last byte.
    random.seed(3)
    put, state = writer(tree)
    while state["count"] < smallcount:
        content = os.urandom(random.randint(1024, 65536))
        r = random.random()
        put(content, 50)
        if r < 0.05:
            put(content, 50)
        elif r < 0.1:
            put(lastbyte(content), 50)
    return state["count"]

def huge(tree):
    # A few huge files: an identical pair, a pair differing in the last byte, a pair differing in
    # the middle, and one of a size of its own.
    random.seed(4)
    chunk = os.urandom(1 << 20)
    def write(name, change=None):
        folder = os.path.join(tree, "huge")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            for i in range(hugemb):
                block = chunk[i % 7 :] + chunk[: i % 7]
                if change is not None and change[0] == i:
                    block = bytearray(block)
                    block[change[1]] ^= 0x5A
                    block = bytes(block)
                f.write(block)
    write("same1.mp3")
    write("same2.mp3")
    write("last1.mp3")
    write("last2.mp3", (hugemb - 1, (1 << 20) - 1))
    write("middle1.mp3", (hugemb // 2, 12345))
    with open(os.path.join(tree, "huge", "other.mp3"), "wb") as f:
        f.write(os.urandom((1 << 20) + 3))
    return 6

def timed(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                   cwd=work)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu

def dropcache():
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

def compare(name, tree):
    tools = [
        ("kestrelbox", [cli, "dupes", "exact", "--mode", "full", tree]),
        ("jdupes", ["jdupes", "-r", "-q", tree]),
        # rmlint writes its report by replacing the file named (as root even /dev/null).
        ("rmlint", ["rmlint", "-T", "df", "-o", "fdupes:" + os.path.join(work, "rmlint.out"), tree]),
    ]
    for label, cold in (("hot cache", False), ("cold cache", True)):
        if cold and not dropcache():
            print("%s, cold cache: the page cache cannot be dropped here" % name)
            continue
        if not cold:
            for _, args in tools:
                timed(args)  # warm up every tool's reads once
        walls = {tool: [] for tool, _ in tools}
        cpus = {tool: [] for tool, _ in tools}
        for _ in range(runs if not cold else max(1, runs // 2)):
            for tool, args in tools:  # alternating, so drifts of the machine hit all tools
                if cold:
                    dropcache()
                wall, cpu = timed(args)
                walls[tool].append(wall)
                cpus[tool].append(cpu)
        ours = median(walls["kestrelbox"])
        line = "%s, %s: kestrelbox %.2f s (cpu %.2f)" % (name, label, ours,
                                                         median(cpus["kestrelbox"]))
        for tool in ("jdupes", "rmlint"):
            theirs = median(walls[tool])
            line += ", %s %.2f s (cpu %.2f) ratio %.2f" % (tool, theirs, median(cpus[tool]),
                                                           ours / theirs)
        print(line, flush=True)

shapes = [("mixed", "tree", mixed), ("classes", "classes", classes),
          ("small", "small%d" % smallcount, small), ("huge", "huge%d" % hugemb, huge)]
for name, folder, make in shapes:
    if name not in only:
        continue
    tree = os.path.join(work, folder)
    if not os.path.isdir(tree):
        os.makedirs(tree)
        print("%s: %d files generated" % (name, make(tree)), flush=True)
    compare(name, tree)
PY

# The peak memory over a million listed files, measured on its own.
"$root/bench/memory-exact.sh" "$work"
