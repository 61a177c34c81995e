#!/usr/bin/env bash
# Screenshots of every window a user meets (main window steps, browser, dialogs, tag editor,
# status and scanner windows), taken under Xvfb with a throw-away data folder.
# Usage: scripts/screenshot.sh [OUTDIR] [EN]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KB_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
lang="${2:-}"

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kb_screenshots

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/appdata/Kestrelbox" "$work/config" "$out"
printf '\xEF\xBB\xBF[KONFIG]\r\neulaok=1\r\n' > "$work/appdata/Kestrelbox/Kestrelbox.ini"
for f in "Artist/Album/01 - Intro.mp3" "Artist/Album/02 - Song.mp3" "Artist/Album/cover.jpg" \
         "Artist/Live/CD1/01 - Live.flac" "Other/clip.mp4"; do
  mkdir -p "$work/media/$(dirname "$f")"
  printf 'x' > "$work/media/$f"
done

command -v sox >/dev/null &&
  sox -n -r 44100 -c 2 "$work/media/Artist/Live/CD1/sample.flac" synth 3 sine 440 2>/dev/null || true
APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/kb_screenshots" "$out" "$work/media" $lang
