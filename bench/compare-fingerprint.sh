#!/usr/bin/env bash
# Decoding + fingerprinting generated 3-minute MP3 files with all cores, side by side with
# fpcalc (Chromaprint) on the same files in the same run. Prints files per second and the ratio.
# Usage: bench/compare-fingerprint.sh [COUNT] [WORKDIR]   (COUNT defaults to 200)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli-path.sh"
count="${1:-200}"
work="${2:-${TMPDIR:-/tmp}/kb_bench_fingerprint}"
command -v fpcalc >/dev/null || { echo "fpcalc is missing (Debian: libchromaprint-tools)"; exit 1; }
cores="$(nproc)"

"$root/bench/make-tracks.sh" "$count" "$work/mp3"
files=("$work"/mp3/track*.mp3)
files=("${files[@]:0:$count}")

timed() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# Both run one process per file on every core (fpcalc stops at the first file it reports an
# error for, so it is not given several at once). fpcalc reads the first 120 s of a file by
# default; ours reads every file whole (up to 20 minutes), so fpcalc is also timed on all 180 s.
out="$work/out"
rm -rf "$out" && mkdir -p "$out"
ours=$(timed bash -c "printf '%s\0' \"\$@\" | xargs -0 -P $cores -n 1 sh -c '\"\$0\" fingerprint --json \"\$@\" > \"$out/\$\$.json\"' '$cli'" _ "${files[@]}")
peer=$(timed bash -c "printf '%s\0' \"\$@\" | xargs -0 -P $cores -n 1 fpcalc" _ "${files[@]}")
whole=$(timed bash -c "printf '%s\0' \"\$@\" | xargs -0 -P $cores -n 1 fpcalc -length 180" _ "${files[@]}")
# Every file must have got its fingerprint (each batch wrote its own file, so lines are whole).
made=$(cat "$out"/*.json | grep -c '"type":"A"')

echo "files: ${#files[@]} x 180 s MP3, cores: $cores, fingerprinted: $made"
printf "kestrelbox:         %6.2f s  %7.1f files/s\n" "$ours" "$(echo "${#files[@]} / $ours" | bc -l)"
printf "fpcalc (120 s):     %6.2f s  %7.1f files/s  ratio %.2f\n" "$peer" "$(echo "${#files[@]} / $peer" | bc -l)" \
  "$(echo "$peer / $ours" | bc -l)"
printf "fpcalc -length 180:   %6.2f s  %7.1f files/s  ratio %.2f\n" "$whole" "$(echo "${#files[@]} / $whole" | bc -l)" \
  "$(echo "$whole / $ours" | bc -l)"
echo "(ratio = fpcalc time / our time; goal >= 2)"
