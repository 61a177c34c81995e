#!/usr/bin/env bash
# Converting COUNT generated 30-second MP3 files to OGG with FFmpeg: `kestrelbox-cli convert
# --preset-ffmpeg --threads P` against the very argument vectors of its dry run run by
# `xargs -P P`, in the same run, alternating. Prints both wall times (medians over KB_RUNS), the
# ratio (goal: at most 1.1) and our overhead per file, (ours - xargs) / COUNT (goal: below 10 ms);
# also the CPU time of each side with all its children. Then the same with /bin/cp as the
# "encoder" (KB_RUNS x 5 runs, a few seconds): what is left is the cost of our run itself, which
# the time FFmpeg takes and the noise of a busy machine hide in the first figures.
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
ours_dir = os.path.join(work, "out-kestrelbox")
peer_dir = os.path.join(work, "out-xargs")

def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

def cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def outputs(folder, ext):
    return len([n for n in os.listdir(folder) if n.endswith("." + ext)])

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

def compare(title, data, options, ext, runs, encoder=None):
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, APPDATA=data)
    command = [cli, "convert"] + options + ["--format", ext]
    if encoder is not None:
        # The data folder and its settings file made by a first run, then the encoder set in it.
        subprocess.run(command + ["--dry-run", src], env=env, capture_output=True)
        ini = os.path.join(data, "Kestrelbox", "Kestrelbox.ini")
        with open(ini, "a") as f:
            f.write("[ENCODER]\nExtEncoderCMD=#%s#\nExtEncoderParamIn=#%%i#\n"
                    "ExtEncoderParamOut=#%%o#\n" % encoder)
    # The argument vectors of the dry run, pointed at the second output folder. Every vector
    # starts with the same program and has the same length, so xargs gets that program and the
    # rest in groups.
    fresh(peer_dir)
    plan = subprocess.run(command + ["--out", peer_dir, "--dry-run", "--json", src], env=env,
                          capture_output=True, check=True, text=True).stdout
    vectors = [json.loads(line)["argv"] for line in plan.splitlines() if line.startswith("{")]
    assert len(vectors) == count, "%d planned, %d sources" % (len(vectors), count)
    program = vectors[0][0]
    rest = len(vectors[0]) - 1
    assert all(v[0] == program and len(v) == rest + 1 for v in vectors)
    feed = b"".join(arg.encode() + b"\0" for v in vectors for arg in v[1:])

    def ours():
        done = subprocess.run(command + ["--threads", parallel, "--out", ours_dir, src], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        assert done.returncode == 0, done.stdout

    def peer():
        subprocess.run(["xargs", "-0", "-n", str(rest), "-P", parallel, program], input=feed,
                       check=True)

    load = os.getloadavg()[0]
    walls = {"ours": [], "peer": []}
    cpus = {"ours": [], "peer": []}
    for _ in range(runs):  # alternating, so drifts of the machine hit both
        for side, run, folder in (("ours", ours, ours_dir), ("peer", peer, peer_dir)):
            fresh(folder)
            before = cpu()
            start = time.perf_counter()
            run()
            walls[side].append(time.perf_counter() - start)
            cpus[side].append(cpu() - before)
            assert outputs(folder, ext) == count, "%s made %d" % (side, outputs(folder, ext))
    a, b = median(walls["ours"]), median(walls["peer"])
    ca, cb = median(cpus["ours"]), median(cpus["peer"])
    print("%s: %d files, parallel %s, runs %d, load before %.2f" %
          (title, count, parallel, runs, load))
    print("  kestrelbox-cli convert: %7.2f s wall (runs: %s), %7.2f s cpu" %
          (a, " ".join("%.2f" % w for w in walls["ours"]), ca))
    print("  xargs -P %s:             %7.2f s wall (runs: %s), %7.2f s cpu" %
          (parallel, b, " ".join("%.2f" % w for w in walls["peer"]), cb))
    print("  ratio ours/xargs: %.3f wall, %.3f cpu" % (a / b, ca / cb))
    print("  overhead per file: %.2f ms wall, %.2f ms cpu" %
          ((a - b) / count * 1000, (ca - cb) / count * 1000), flush=True)

compare("30 s MP3 -> OGG with ffmpeg (goal: ratio <= 1.1, overhead < 10 ms)",
        os.path.join(work, "data"), ["--preset-ffmpeg"], "ogg", runs)
compare("/bin/cp as the encoder (the cost of the run itself)", os.path.join(work, "data-cp"), [],
        "copy", runs * 5, "/bin/cp")
PY
