#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 60).
# Usage: scripts/fuzz.sh [N] [TARGET...]   (TARGET: id3v2, vorbis, ... ; default all)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KB_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
only=("$@")

"$root/scripts/setup-deps.sh"
if ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi
cmake -S "$root" -B "$build" -G Ninja -DKB_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
status=0
for target in "$build"/fuzz/kb_fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  if [ ${#only[@]} -gt 0 ]; then
    wanted=0
    for o in "${only[@]}"; do [ "$name" = "kb_fuzz_$o" ] && wanted=1; done
    [ $wanted -eq 1 ] || continue
  fi
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$build/artifacts"
  echo "== $name ($seconds s)"
  "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$build/artifacts/" "$corpus" ||
    status=1
done
exit $status
