#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with.
# Idempotent: does nothing when everything is present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-image-formats-plugins
  qt6-translations-l10n qt6-qpa-plugins
  # packaging and its checks
  dpkg-dev file lintian
  libgl-dev
  libsndfile1-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  # the icon's bitmaps; the checks of the launchers and the AppStream metadata
  librsvg2-bin desktop-file-utils appstream
  # tests and comparisons
  python3 python3-mutagen ffmpeg flac lame sox jdupes rmlint libchromaprint-tools strace
  xvfb xauth zlib1g-dev libglib2.0-bin
  # benchmark peers (never linked into the programs)
  libtag1-dev
  # checks of the manual pages and the bash completion
  groff-base man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup-deps: installing ${missing[*]}" >&2
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
