#!/usr/bin/env bash
# Generated test recordings: COUNT MP3 files of 180 s noise whose loudness swells at one of nine
# paces (so every ninth file is the same recording), 128 kbit/s, made once and kept in DIR.
# Usage: bench/make-tracks.sh COUNT DIR
set -euo pipefail
count="$1"
dir="$2"
mkdir -p "$dir"
make_one() {
  local out="$2/track$1.mp3"
  [ -s "$out" ] && return 0
  sox -n -r 44100 -c 2 -b 16 -t wav - synth 180 pinknoise tremolo "0.$(($1 % 9 + 1))" 80 2>/dev/null |
    lame --quiet -b 128 - "$out.part" && mv "$out.part" "$out"
}
export -f make_one
seq 1 "$count" | xargs -P "$(nproc)" -I{} bash -c "make_one {} '$dir'"
