#!/usr/bin/env bash
# The checks of the desktop files fail on what they must catch: a bitmap of the wrong size, a
# missing size or SVG, a file that is no PNG; a launcher with a warning or an error; a screenshot
# the metadata names that is not committed or has another size. And they pass on correct ones.
# Usage: check-fails.sh SVG METAINFO SCREENSHOT_DIR
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$1"
metainfo="$2"
screenshots="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect PASS|FAIL NAME COMMAND...
  local want="$1" name="$2"
  shift 2
  "$@" >"$work/out" 2>&1
  local status=$?
  if { [ "$want" = PASS ] && [ $status -ne 0 ]; } || { [ "$want" = FAIL ] && [ $status -eq 0 ]; }; then
    echo "$name: expected $want, exit status $status" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
}

# tree NAME [SIZE:RENDERED...]: an icon theme folder with the SVG and bitmaps of the given sizes.
tree() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir/scalable/apps"
  cp "$svg" "$dir/scalable/apps/kestrelbox.svg"
  for pair in "$@"; do
    local size="${pair%%:*}" rendered="${pair#*:}"
    mkdir -p "$dir/${size}x${size}/apps"
    rsvg-convert --width "$rendered" --height "$rendered" --output \
      "$dir/${size}x${size}/apps/kestrelbox.png" "$svg"
  done
  echo "$dir"
}

sizes=(48 128 256)
expect PASS good python3 "$here/iconsizes.py" "$(tree good 48:48 128:128 256:256)" kestrelbox "${sizes[@]}"
expect FAIL wrongsize python3 "$here/iconsizes.py" "$(tree wrong 48:48 128:96 256:256)" kestrelbox "${sizes[@]}"
expect FAIL missingsize python3 "$here/iconsizes.py" "$(tree missing 48:48 256:256)" kestrelbox "${sizes[@]}"
nosvg="$(tree nosvg 48:48 128:128 256:256)"
rm "$nosvg/scalable/apps/kestrelbox.svg"
expect FAIL missingsvg python3 "$here/iconsizes.py" "$nosvg" kestrelbox "${sizes[@]}"
notpng="$(tree notpng 48:48 128:128 256:256)"
cp "$svg" "$notpng/128x128/apps/kestrelbox.png"
expect FAIL notpng python3 "$here/iconsizes.py" "$notpng" kestrelbox "${sizes[@]}"

launcher() {  # launcher NAME LINE...: a launcher of the given lines after the group header
  local file="$work/$1.desktop"
  shift
  printf '[Desktop Entry]\n' >"$file"
  printf '%s\n' "$@" >>"$file"
  echo "$file"
}
base=(Type=Application Name=Test Exec=true 'Categories=AudioVideo;Audio;Utility;')
expect PASS launcher "$here/validate-launchers.sh" "$(launcher good "${base[@]}")"
# A deprecated key is a warning, a missing Name an error, a missing file fails too.
expect FAIL warning "$here/validate-launchers.sh" "$(launcher warning "${base[@]}" Encoding=UTF-8)"
expect FAIL error "$here/validate-launchers.sh" \
  "$(launcher error Type=Application Exec=true 'Categories=Audio;AudioVideo;')"
expect FAIL missing "$here/validate-launchers.sh" "$work/none.desktop"

site=https://kestrelbox.test
sed "s|>[^<]*/screenshots/|>$site/screenshots/|" "$metainfo" >"$work/good.xml"
expect PASS screenshots python3 "$here/screenshots.py" "$work/good.xml" "$site" "$screenshots"
sed '0,/width="[0-9]*"/s//width="1"/' "$work/good.xml" >"$work/size.xml"
expect FAIL screenshotsize python3 "$here/screenshots.py" "$work/size.xml" "$site" "$screenshots"
sed '0,/\/screenshots\/[a-z-]*\.png/s//\/screenshots\/none.png/' "$work/good.xml" >"$work/none.xml"
expect FAIL noscreenshot python3 "$here/screenshots.py" "$work/none.xml" "$site" "$screenshots"
expect FAIL othersite python3 "$here/screenshots.py" "$work/good.xml" https://elsewhere.test \
  "$screenshots"

[ $failures -eq 0 ] && echo "all checks caught what they must"
exit $((failures > 0))
