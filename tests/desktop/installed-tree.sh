#!/usr/bin/env bash
# Installs the desktop files of the build into a throw-away prefix, as a package lays them out,
# and checks them together: the AppStream metadata finds its launcher, both launchers and the
# metadata validate, the icon theme holds every bitmap size and the SVG.
# Usage: installed-tree.sh CMAKE BUILD_DIR
set -euo pipefail
cmake="$1"
build="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

DESTDIR="$work" "$cmake" --install "$build" --prefix /usr --component desktop >/dev/null
share="$work/usr/share"
"$here/validate-launchers.sh" "$share/applications/kestrelbox.desktop" \
  "$share/applications/kestrelbox-tageditor.desktop"
appstreamcli validate-tree --no-net --strict "$work"
python3 "$here/iconsizes.py" "$share/icons/hicolor" kestrelbox 48 128 256
