#!/usr/bin/env bash
# The search by content analysis end to end over COUNT generated 3-minute tracks with all cores:
# the first run decodes every file and fills the fingerprint store, the second takes every
# fingerprint from the store. Prints both times and their ratio (goal: the second >= 20x faster).
# Usage: bench/compare-content.sh [COUNT] [WORKDIR]   (COUNT defaults to 300)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
count="${1:-300}"
work="${2:-${TMPDIR:-/tmp}/kb_bench_fingerprint}"
"$root/bench/make-tracks.sh" "$count" "$work/mp3"
# The search takes a folder: the first COUNT tracks copied into one of their own (the scanner
# does not follow links).
tracks="$work/content$count"
rm -rf "$tracks" && mkdir -p "$tracks"
for i in $(seq 1 "$count"); do cp "$work/mp3/track$i.mp3" "$tracks/"; done
data="$(mktemp -d)"
trap 'rm -rf "$data" "$tracks"' EXIT

timed() {
  local start end
  start=$(date +%s.%N)
  APPDATA="$data" "$cli" dupes content "$tracks" > "$data/out.txt" 2>/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
first=$(timed)
groups_first=$(grep -c '^Gruppe' "$data/out.txt" || true)
second=$(timed)
groups_second=$(grep -c '^Gruppe' "$data/out.txt" || true)
echo "files: $count x 180 s MP3, cores: $(nproc), groups: $groups_first / $groups_second"
printf "first run (decode + store + compare):  %7.2f s\n" "$first"
printf "second run (store + compare):          %7.2f s  ratio %.1f (goal >= 20)\n" "$second" \
  "$(echo "$first / $second" | bc -l)"
