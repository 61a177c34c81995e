#!/usr/bin/env bash
# Tags from file names and file names from tags, in one run with their yardsticks:
# (1) KB_FILES MP3 files of KB_SIZE KiB each, named "Title N - Artist M.mp3" and carrying ID3v2.3
#     and ID3v1 tags, 40 folders. Per round, each on a fresh copy of the tree: a plain copy of the
#     tree flushed to disk (`cp -a` and `sync`: each rewritten file is flushed before it takes the
#     original's place, so a copy left in the page cache would not be the same work), then `tag from-names --split title,artist --yes` (the real run with its
#     journal). Prints the medians, the run's throughput as a share of the copy's (goal: at least
#     80 %), and the bytes each wrote per byte of the collection (a tag rewrite per file writes
#     each file once; the kept old bytes for undo come on top).
# (2) KB_FILES small MP3 files in one folder, all with the same album: `rename from-tags --fields
#     album --yes` gives them "Album", "Album(1)", ... (goal: under 10 s; a counter searched from
#     1 for every file would be quadratic), and a second run that must rename nothing.
# Usage: [KB_FILES=10000] [KB_SIZE=256] [KB_RUNS=3] bench/organise-names.sh [WORKDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"

/usr/bin/python3 - "$work" "$cli" <<'PY'
import os, shutil, struct, subprocess, sys, time

work, cli = sys.argv[1], sys.argv[2]
count = int(os.environ.get("KB_FILES", "10000"))
size = int(os.environ.get("KB_SIZE", "256")) * 1024
runs = int(os.environ.get("KB_RUNS", "3"))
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

# MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz), as the readers recognise them.
frame = b"\xff\xfb\x90\x00" + bytes(413)

def mp3(album, title, frames):
    body = textframe("TALB", album) + textframe("TIT2", title) + textframe("TCON", "Pop")
    tag = b"ID3\x03\x00\x00" + synchsafe(len(body)) + body
    tail = (b"TAG" + v1(title, 30) + v1("", 30) + v1(album, 30) + v1("2001", 4) + v1("", 28) +
            b"\x00\x01\x0c")
    return tag + frame * frames + tail

def generate(folder, big):
    marker = folder + ".count"
    want = "%d %d" % (count, size if big else 0)
    if os.path.exists(marker) and open(marker).read() == want:
        return
    shutil.rmtree(folder, ignore_errors=True)
    frames = max(1, size // len(frame)) if big else 1
    for n in range(count):
        sub = os.path.join(folder, "folder%02d" % (n % 40)) if big else folder
        os.makedirs(sub, exist_ok=True)
        if big:
            name = "Title %d - Artist %03d.mp3" % (n, (n * 7919) % 300)
            content = mp3("Album %d" % (n % 17), "", frames)
        else:
            name = "track%06d.mp3" % n
            content = mp3("Album", "Title %d" % n, frames)
        with open(os.path.join(sub, name), "wb") as f:
            f.write(content)
    with open(marker, "w") as f:
        f.write(want)

def treesize(folder):
    total = 0
    for dirpath, _, files in os.walk(folder):
        total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    return total

def fresh(master, name):
    tree = os.path.join(work, name)
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run(["cp", "-a", master, tree], check=True)
    subprocess.run(["sync"], check=False)
    return tree

def written():
    # The bytes this process and its waited-for children wrote (write calls, page cache included).
    for line in open("/proc/self/io"):
        if line.startswith("wchar:"):
            return int(line.split()[1])
    return 0

def timed(args):
    before = written()
    start = time.monotonic()
    done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(args[:3]), done.returncode,
                                          done.stderr.decode(errors="replace")[-2000:]))
    return wall, written() - before, done

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

master = os.path.join(work, "master")
start = time.monotonic()
generate(master, True)
total = treesize(master)
print("(1) %d files of %d KiB in 40 folders, %.0f MB (generated in %.1f s)" %
      (count, size // 1024, total / 1e6, time.monotonic() - start))
copy, run = [], []
copybytes = runbytes = 0
for r in range(runs):
    tree = fresh(master, "tree")
    target = os.path.join(work, "copy")
    shutil.rmtree(target, ignore_errors=True)
    subprocess.run(["sync"], check=False)
    wall, copybytes, _ = timed(["sh", "-c", 'cp -a "$0" "$1" && sync', tree, target])
    copy.append(wall)
    shutil.rmtree(target, ignore_errors=True)
    wall, runbytes, done = timed([cli, "tag", "from-names", "--split", "title,artist", "--yes",
                                  tree])
    run.append(wall)
    writes = done.stdout.count(b"\ntags ") + done.stdout.startswith(b"tags ")
    if writes != count:
        sys.exit("the run wrote the tags of %d files, not %d" % (writes, count))
shutil.rmtree(os.path.join(work, "tree"), ignore_errors=True)
c, t = median(copy), median(run)
print("%d rounds, medians: plain copy %.2f s (%.0f MB/s), tags from names %.2f s (%.0f MB/s)" %
      (runs, c, total / c / 1e6, t, total / t / 1e6))
print("  bytes written per byte of the collection: copy %.2f, tags from names %.2f" %
      (copybytes / total, runbytes / total))
print("  throughput of tags from names: %.0f %% of the plain copy; goal >= 80 %%: %s" %
      (100 * c / t, "met" if c / t >= 0.8 else "NOT met"))

same = os.path.join(work, "same")
generate(same, False)
tree = fresh(same, "sametree")
wall, _, done = timed([cli, "rename", "from-tags", "--fields", "album", "--yes", tree])
renamed = done.stdout.count(b"\nrename ") + done.stdout.startswith(b"rename ")
again, _, done = timed([cli, "rename", "from-tags", "--fields", "album", "--yes", tree])
second = done.stdout.count(b"\nrename ") + done.stdout.startswith(b"rename ")
shutil.rmtree(tree, ignore_errors=True)
print("(2) %d files with one target name in one folder: renamed %d in %.2f s; a second run "
      "renamed %d in %.2f s" % (count, renamed, wall, second, again))
print("  goal: under 10 s and nothing renamed again: %s" %
      ("met" if wall < 10 and second == 0 and renamed == count else "NOT met"))
PY
