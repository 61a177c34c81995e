#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it the way a user meets it: lintian
# finds no error, the dependencies are named, every file lies below /usr, and after unpacking it
# into a throw-away root the programs start from the commands of their menu entries.
# Usage: package-check.sh CPACK BUILD_DIR
set -euo pipefail
cpack_command=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kb-package.XXXXXX")
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "package-check: $*" >&2
  exit 1
}

if ! log=$("$cpack_command" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" 2>&1); then
  fail "cpack failed: $log"
fi
debs=("$work"/out/kestrelbox_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no package was made: $log"
deb=${debs[0]}

# The version of the package is the one the programs print.
version=$(dpkg-deb -f "$deb" Version)
expected=$("$build/bin/kestrelbox-cli" --version)
[[ ${deb##*/} == "kestrelbox_${version}_"*.deb ]] || fail "file name ${deb##*/} lacks version $version"
[[ $expected == "kestrelbox-cli $version" ]] || fail "the package is $version, the CLI says '$expected'"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libsndfile1 libmpg123-0; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *ffmpeg* ]] || fail "ffmpeg is not recommended"

if outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -E '^\./(usr/.*)?$'); then
  fail "files outside /usr:"$'\n'"$outside"
fi

# lintian finds no error and no warning (it also says it runs as root; that is not about the
# package).
if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
  fail "lintian:"$'\n'"$report"
fi
if [[ -n $report ]]; then echo "$report" | grep -v "running with root privileges" >&2 || true; fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
# What a desktop and a packager look for besides the programs.
expected_files=(
  usr/lib/kestrelbox/ImgDecoder
  usr/lib/kestrelbox/translations/kestrelbox_en.qm
  usr/share/applications/kestrelbox.desktop
  usr/share/applications/kestrelbox-tageditor.desktop
  usr/share/icons/hicolor/scalable/apps/kestrelbox.svg
  usr/share/icons/hicolor/48x48/apps/kestrelbox.png
  usr/share/icons/hicolor/128x128/apps/kestrelbox.png
  usr/share/icons/hicolor/256x256/apps/kestrelbox.png
  usr/share/metainfo/org.kestrelbox.Kestrelbox.metainfo.xml
  usr/share/man/man1/kestrelbox.1.gz
  usr/share/man/man1/kestrelbox-cli.1.gz
  usr/share/man/man1/kestrelbox-tageditor.1.gz
  usr/share/bash-completion/completions/kestrelbox-cli
  usr/share/doc/kestrelbox/copyright
  usr/share/doc/kestrelbox/changelog.gz
)
for file in "${expected_files[@]}"; do
  [[ -e "$root/$file" ]] || fail "missing from the package: $file"
done
metainfo="$root/usr/share/metainfo/org.kestrelbox.Kestrelbox.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
[[ $("$root/usr/bin/kestrelbox-cli" --version) == "$expected" ]] ||
  fail "the packaged CLI does not print '$expected'"

# Each menu entry's command, run from the unpacked tree with its own data folder, must come up
# and stay up (a missing library or plugin ends it at once).
entries=("$root"/usr/share/applications/*.desktop)
[[ -f ${entries[0]} ]] || fail "the package has no menu entries"
for entry in "${entries[@]}"; do
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
  [[ -n $exec_line ]] || fail "${entry##*/} has no Exec line"
  read -r -a words <<<"$exec_line"
  program=${words[0]}
  [[ $program != */* ]] || fail "${entry##*/} starts a fixed path: $program"
  [[ -x "$root/usr/bin/$program" ]] || fail "${entry##*/} starts $program, which the package lacks"
  arguments=()
  for word in "${words[@]:1}"; do
    [[ $word == %? ]] || arguments+=("$word")  # field codes stand for files the menu passes
  done
  [[ $("$root/usr/bin/$program" --version) == "$program "* ]] || fail "$program --version"

  home="$work/home-$program"
  mkdir -p "$home/data" "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  (
    cd "$home"
    exec env -u APPDATA HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
      XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
      PATH="$root/usr/bin:$PATH" "$program" "${arguments[@]}" >"$home/log" 2>&1
  ) &
  pid=$!
  started+=("$pid")
  # Up means: its data folder was made, and it is still running a moment later.
  for _ in $(seq 1 100); do
    [[ -d "$home/data/Kestrelbox" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    fail "$program ended at start (status $status): $(cat "$home/log")"
  fi
  [[ -d "$home/data/Kestrelbox" ]] || fail "$program made no data folder: $(cat "$home/log")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
echo "package-check: ${deb##*/}: lintian clean, ${#entries[@]} menu entries start"
