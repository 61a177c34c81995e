#!/usr/bin/env bash
# desktop-file-validate on every launcher given; errors and warnings fail (the tool itself fails
# only on errors). Hints pass: the menu categories AudioVideo and Utility are both wanted, though
# the tool hints that the entry may then show in two menus.
set -uo pipefail
status=0
for file in "$@"; do
  if [ ! -f "$file" ]; then
    echo "$file: missing" >&2
    status=1
    continue
  fi
  out="$(desktop-file-validate "$file" 2>&1)" || status=1
  [ -n "$out" ] && echo "$out"
  if grep -qE ': (error|warning): ' <<<"$out"; then status=1; fi
done
exit $status
