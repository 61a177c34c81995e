#!/usr/bin/env bash
# Sorting tagged files into folders by artist against reading their tags alone, in one run:
# generates KB_FILES small MP3 files (ID3v2.3 and ID3v1 tags, 300 artists, 40 folders), then per
# round, each on a fresh copy of the tree: (a) the baseline kb_bench_tagread (the folders scanned
# as the command line scans them, then every file's tags loaded as the sort loads them, nothing
# else), (b) `sort tags --by artist --dry-run` and (c) `sort tags --by artist --yes` (the real run
# with its journal), and (d) the folders and moves of the dry run's list done bare (plain mkdir and
# rename, nothing else). Prints the medians of wall and CPU time, the ratios to the baseline (the
# goal is a real run of at most 1.2 x the baseline) and the ratio of the real run to the baseline
# plus the bare moves, which is what the organising logic and the journal add.
# Usage: [KB_FILES=100000] [KB_RUNS=3] bench/organise-sort.sh [WORKDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
tagread="$build/bench/kb_bench_tagread"
[ -x "$tagread" ] || cmake --build "$build" --target kb_bench_tagread
work="${1:-$(mktemp -d)}"
mkdir -p "$work"

/usr/bin/python3 - "$work" "$cli" "$tagread" <<'PY'
import json, os, resource, shutil, struct, subprocess, sys, time

work, cli, tagread = sys.argv[1], sys.argv[2], sys.argv[3]
count = int(os.environ.get("KB_FILES", "100000"))
runs = int(os.environ.get("KB_RUNS", "3"))
master = os.path.join(work, "master")
data = os.path.join(work, "data")
os.makedirs(data, exist_ok=True)
env = dict(os.environ, APPDATA=data)

def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

def textframe(frameid, text):
    payload = b"\x00" + text.encode("latin-1")
    return frameid.encode() + struct.pack(">I", len(payload)) + b"\x00\x00" + payload

def v1(text, size):
    return text.encode("latin-1")[:size].ljust(size, b"\x00")

# One MPEG-1 layer III frame of 417 bytes (128 kbit/s, 44.1 kHz), as the readers recognise it.
frame = b"\xff\xfb\x90\x00" + bytes(413)

def mp3(artist, album, title, track):
    body = (textframe("TPE1", artist) + textframe("TALB", album) + textframe("TIT2", title) +
            textframe("TRCK", str(track)))
    tag = b"ID3\x03\x00\x00" + synchsafe(len(body)) + body
    tail = (b"TAG" + v1(title, 30) + v1(artist, 30) + v1(album, 30) + v1("2001", 4) +
            v1("", 28) + b"\x00" + bytes([track % 256]) + b"\x0c")
    return tag + frame + tail

def generate():
    marker = os.path.join(work, "master.count")
    if os.path.exists(marker) and open(marker).read() == str(count):
        return
    shutil.rmtree(master, ignore_errors=True)
    for n in range(count):
        folder = os.path.join(master, "folder%02d" % (n % 40))
        if n < 40:
            os.makedirs(folder)
        artist = "Artist %03d" % ((n * 7919) % 300)
        with open(os.path.join(folder, "track%06d.mp3" % n), "wb") as f:
            f.write(mp3(artist, "Album %d" % (n % 17), "Title %d" % n, n % 20 + 1))
    with open(marker, "w") as f:
        f.write(str(count))

def fresh():
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run(["cp", "-a", master, tree], check=True)
    subprocess.run(["sync"], check=False)
    return tree

def timed(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, done

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

start = time.monotonic()
generate()
print("%d files in 40 folders (generated in %.1f s)" % (count, time.monotonic() - start))

results = {"baseline": [], "dry run": [], "real run": []}
parts = {"scan": [], "tags": [], "moves": []}
moved = 0
for r in range(runs):
    tree = fresh()
    wall, cpu, done = timed([tagread, tree])
    if done.returncode != 0:
        sys.exit("kb_bench_tagread failed: " + done.stderr.decode(errors="replace"))
    figures = dict(line.rsplit(" ", 1) for line in done.stdout.decode().splitlines())
    if int(figures["files"]) != count:
        sys.exit("kb_bench_tagread read %s files, not %d" % (figures["files"], count))
    parts["scan"].append(float(figures["scan"]))
    parts["tags"].append(float(figures["tags"]))
    results["baseline"].append((wall, cpu))

    tree = fresh()
    wall, cpu, done = timed([cli, "sort", "tags", "--by", "artist", "--dry-run", tree])
    if done.returncode != 0:
        sys.exit("the dry run failed: " + done.stderr.decode(errors="replace")[-2000:])
    results["dry run"].append((wall, cpu))
    planned = done.stdout.count(b"\nmove ") + done.stdout.startswith(b"move ")

    # The folders and moves the dry run planned, done bare on a fresh copy: the file system's
    # own price of the run, which no organising logic can avoid.
    listed = subprocess.run([cli, "sort", "tags", "--by", "artist", "--dry-run", "--json", tree],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            check=True).stdout
    fields = []
    for line in listed.splitlines():
        op = json.loads(line)
        if op["op"] == "mkdir":
            fields += ["mkdir", op["from"]]
        elif op["op"] == "move":
            fields += ["move", op["from"], op["to"]]
    movelist = os.path.join(work, "moves.list")
    with open(movelist, "wb") as f:
        f.write(b"\0".join(x.encode() for x in fields))
    wall, cpu, done = timed([tagread, "--moves", movelist])
    if done.returncode != 0:
        sys.exit("the bare moves failed")
    figures = dict(line.rsplit(" ", 1) for line in done.stdout.decode().splitlines())
    parts["moves"].append(float(figures["seconds"]))

    tree = fresh()
    wall, cpu, done = timed([cli, "sort", "tags", "--by", "artist", "--yes", tree])
    if done.returncode != 0:
        sys.exit("the real run failed: " + done.stderr.decode(errors="replace")[-2000:])
    results["real run"].append((wall, cpu))
    moved = done.stdout.count(b"\nmove ") + done.stdout.startswith(b"move ")
    if moved != planned:
        sys.exit("the real run moved %d files, the dry run planned %d" % (moved, planned))

shutil.rmtree(os.path.join(work, "tree"), ignore_errors=True)
base = median([w for w, _ in results["baseline"]])
basecpu = median([c for _, c in results["baseline"]])
print("%d rounds, %d files moved per run, medians (wall / cpu seconds):" % (runs, moved))
print("  baseline (scan %.2f + tag reading %.2f, in-program): %.2f / %.2f" %
      (median(parts["scan"]), median(parts["tags"]), base, basecpu))
for name in ("dry run", "real run"):
    wall = median([w for w, _ in results[name]])
    cpu = median([c for _, c in results[name]])
    print("  %-8s: %.2f / %.2f  ratio to baseline %.2f (cpu %.2f)" %
          (name, wall, cpu, wall / base, cpu / basecpu))
real = median([w for w, _ in results["real run"]])
bare = median(parts["moves"])
print("  the same folders and moves done bare: %.2f (%.0f %% of the baseline)" %
      (bare, 100 * bare / base))
print("  real run against baseline + bare moves: ratio %.2f (the organising logic and journal)" %
      (real / (base + bare)))
print("goal: real run <= 1.2 x baseline: %s" % ("met" if real <= 1.2 * base else "NOT met"))
PY
