#!/usr/bin/env bash
# Copying the files of a missing list: `kestrelbox-cli sync copy --keep-structure` against
# `cp -r --preserve=mode,timestamps` of the same folder, in the same run, alternating. The list
# is made through the command line itself (an inventory of the source folder, compared with the
# empty inventory). Our copy writes each file under a temporary name, flushes it to disk and
# renames it; cp leaves its data in the page cache, so cp is timed twice: alone, and followed by
# `sync` (the same data on disk). Prints the medians over KB_RUNS, the throughputs and the
# ratios (goal: at least 0.9 of cp's throughput).
# Usage: [KB_RUNS=3] bench/compare-synccopy.sh [COUNT] [MB] [WORKDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
count="${1:-100}"
megabytes="${2:-4}"
work="${3:-${TMPDIR:-/tmp}/kb_bench_synccopy}"

/usr/bin/python3 - "$work" "$cli" "$count" "$megabytes" <<'PY'
import os, shutil, subprocess, sys, time

work, cli, count, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
runs = int(os.environ.get("KB_RUNS", "3"))
src = os.path.join(work, "src")
data = os.path.join(work, "data")
env = dict(os.environ, APPDATA=data)

# The sources: COUNT files of MB MiB in folders of ten, kept between runs.
for k in range(count):
    folder = os.path.join(src, "Genre%d" % (k % 5), "Album%d" % (k // 10))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "track%03d.mp3" % k)
    if not os.path.exists(path) or os.path.getsize(path) != megabytes << 20:
        with open(path, "wb") as f:
            f.write(os.urandom(megabytes << 20))
total = count * (megabytes << 20)

def run(args):
    result = subprocess.run(args, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(args), result.stderr))
    return result.stdout

run([cli, "sync", "inventory", "--name", "quelle", "--no-tags", "--yes", src])
listpath = run([cli, "sync", "missing", "quelle", "--empty", "--direction", "2", "--simple",
                "--name", "alles", "--yes"]).strip()

def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run(["sync"])

def files(folder):
    return sum(len(names) for _, _, names in os.walk(folder))

def timed(args, then_sync=False):
    start = time.perf_counter()
    subprocess.run(args, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if then_sync:
        subprocess.run(["sync"], check=True)
    return time.perf_counter() - start

ours, cp, cpsync = [], [], []
ours_dir, cp_dir = os.path.join(work, "out-kestrelbox"), os.path.join(work, "out-cp")
for r in range(runs):
    for side in (("ours", "cp", "cpsync") if r % 2 == 0 else ("cpsync", "cp", "ours")):
        if side == "ours":
            fresh(ours_dir)
            ours.append(timed([cli, "sync", "copy", listpath, "--to", ours_dir, "--level", src,
                               "--keep-structure"]))
            if files(ours_dir) != count:
                sys.exit("sync copy made %d files, not %d" % (files(ours_dir), count))
        else:
            fresh(cp_dir)
            t = timed(["cp", "-r", "--preserve=mode,timestamps", src + "/.", cp_dir],
                      then_sync=side == "cpsync")
            (cpsync if side == "cpsync" else cp).append(t)
            if files(cp_dir) != count:
                sys.exit("cp made %d files" % files(cp_dir))
shutil.rmtree(ours_dir, ignore_errors=True)
shutil.rmtree(cp_dir, ignore_errors=True)

def median(values):
    return sorted(values)[len(values) // 2]

mb = total / 1048576
for name, values in (("kestrelbox-cli sync copy", ours), ("cp", cp), ("cp + sync", cpsync)):
    print("%-26s %8.3f s  %8.1f MB/s" % (name, median(values), mb / median(values)))
print("throughput of ours / cp:        %.2f" % (median(cp) / median(ours)))
print("throughput of ours / cp + sync: %.2f  (goal: at least 0.9)" % (median(cpsync) / median(ours)))
print("%d files of %d MiB, %d runs" % (count, megabytes, runs))
PY
