#!/usr/bin/env bash
# Installs the build into a fresh prefix the way a user does (no DESTDIR) and checks that every
# installed file lies inside that prefix and that the linked programs start from there.
# Usage: install-check.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kb-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
unset DESTDIR

fail() {
  echo "install-check: $*" >&2
  exit 1
}

manifest="$build/install_manifest.txt"
rm -f "$manifest"
if ! log=$("$cmake_command" --install "$build" --prefix "$prefix" 2>&1); then
  fail "cmake --install failed: $log"
fi
[[ -s $manifest ]] || fail "nothing was installed"
if outside=$(grep -v -F "$prefix/" "$manifest"); then
  fail "installed outside $prefix:"$'\n'"$outside"
fi
while IFS= read -r file; do
  [[ ${file:0:${#prefix}+1} == "$prefix/" ]] || fail "installed outside $prefix: $file"
  [[ -e $file ]] || fail "listed but missing: $file"
done <"$manifest"
"$prefix/bin/kestrelbox-cli" --version >/dev/null || fail "bin/kestrelbox-cli does not start"
echo "install-check: $(wc -l <"$manifest") files, all inside the prefix"
