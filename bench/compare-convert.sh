#!/usr/bin/env bash
# Converting COUNT generated 30-second MP3 files to OGG with FFmpeg: `kestrelbox-cli convert
# --preset-ffmpeg --threads P` against the very argument vectors of its dry run run by
# `xargs -P P`, in the same run, alternating. Prints both wall times (medians over KB_RUNS), the
# ratio (goal: at most 1.1) and our overhead per file, (ours - xargs) / COUNT (goal: below 10 ms);
# also the CPU time of each side with all its children, which the load of other programs on the
# machine does not inflate as it does the wall time.
# The sources are made once and kept in WORKDIR.
# Usage: [KB_RUNS=1] bench/compare-convert.sh [P] [COUNT] [WORKDIR]   (P defaults to nproc)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
parallel="${1:-$(nproc)}"
count="${2:-200}"
work="${3:-${TMPDIR:-/tmp}/kb_bench_convert}"
for tool in ffmpeg xargs; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

src="$work/src"
mkdir -p "$src"
make_one() {
  local out="$2/track$1.mp3"
  [ -s "$out" ] && return 0
  ffmpeg -nostdin -loglevel error -f lavfi -i "sine=frequency=$((200 + $1 * 7)):duration=30" \
    -ac 2 -c:a libmp3lame -b:a 128k -f mp3 -y "$out.part" && mv "$out.part" "$out"
}
export -f make_one
seq 1 "$count" | xargs -P "$(nproc)" -I{} bash -c "make_one {} '$src'"

/usr/bin/python3 - "$work" "$cli" "$parallel" "$count" <<'PY'
import json, os, resource, shutil, subprocess, sys, time

work, cli, parallel, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
runs = int(os.environ.get("KB_RUNS", "1"))
src = os.path.join(work, "src")
data = os.path.join(work, "data")
ours_dir = os.path.join(work, "out-kestrelbox")
peer_dir = os.path.join(work, "out-xargs")
os.makedirs(data, exist_ok=True)
env = dict(os.environ, APPDATA=data)

def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

# The argument vectors of the dry run, pointed at the second output folder. Every vector starts
# with the same program and has the same length, so xargs gets that program and the rest in
# groups.
fresh(peer_dir)
plan = subprocess.run([cli, "convert", "--preset-ffmpeg", "--format", "ogg", "--out", peer_dir,
                       "--dry-run", "--json", src], env=env, capture_output=True, check=True,
                      text=True).stdout
vectors = [json.loads(line)["argv"] for line in plan.splitlines() if line.startswith("{")]
assert len(vectors) == count, "%d planned, %d sources" % (len(vectors), count)
program = vectors[0][0]
rest = len(vectors[0]) - 1
assert all(v[0] == program and len(v) == rest + 1 for v in vectors)
feed = b"".join(arg.encode() + b"\0" for v in vectors for arg in v[1:])

def cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def ours():
    fresh(ours_dir)
    start = time.perf_counter()
    done = subprocess.run([cli, "convert", "--preset-ffmpeg", "--format", "ogg", "--threads",
                           parallel, "--out", ours_dir, src], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    assert done.returncode == 0, done.stdout
    return wall

def peer():
    fresh(peer_dir)
    start = time.perf_counter()
    subprocess.run(["xargs", "-0", "-n", str(rest), "-P", parallel, program], input=feed,
                   check=True)
    return time.perf_counter() - start

def outputs(folder):
    return len([n for n in os.listdir(folder) if n.endswith(".ogg") and
                os.path.getsize(os.path.join(folder, n)) > 0])

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

load = os.getloadavg()[0]
walls = {"ours": [], "peer": []}
cpus = {"ours": [], "peer": []}
for _ in range(runs):  # alternating, so drifts of the machine hit both
    for side, run, folder in (("ours", ours, ours_dir), ("peer", peer, peer_dir)):
        before = cpu()
        walls[side].append(run())
        cpus[side].append(cpu() - before)
        assert outputs(folder) == count, "%s made %d outputs" % (side, outputs(folder))

a, b = median(walls["ours"]), median(walls["peer"])
ca, cb = median(cpus["ours"]), median(cpus["peer"])
print("files: %d x 30 s MP3 -> OGG, parallel: %s, runs: %d, load before: %.2f" %
      (count, parallel, runs, load))
print("kestrelbox-cli convert: %7.2f s wall (all runs: %s), %7.2f s cpu" %
      (a, " ".join("%.2f" % w for w in walls["ours"]), ca))
print("xargs -P %s ffmpeg:     %7.2f s wall (all runs: %s), %7.2f s cpu" %
      (parallel, b, " ".join("%.2f" % w for w in walls["peer"]), cb))
print("ratio ours/xargs: %.3f wall (goal <= 1.1), %.3f cpu" % (a / b, ca / cb))
print("overhead per file: %.2f ms wall (goal < 10 ms), %.2f ms cpu" %
      ((a - b) / count * 1000, (ca - cb) / count * 1000))
PY
