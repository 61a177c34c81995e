#!/usr/bin/env bash
# The check of the GUI layers must fail on an include of a layer above, of a layer beside that is
# not linked, and on a source file outside the layer folders; and pass on a tree that keeps them.
# Arguments: the layers of the build (FOLDER:ALLOWED,...), for the case of the real tree.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
layers=(common: dialogs:common tageditor:common pages:dialogs,tageditor,common)

# tree NAME: a small GUI tree where every folder includes only what it may.
tree() {
  local dir="$work/$1"
  mkdir -p "$dir"/{common,dialogs,tageditor,pages}
  printf '#pragma once\n#include <QWidget>\n' >"$dir/common/bridge.h"
  printf '#include "common/bridge.h"\n' >"$dir/dialogs/picker.cpp"
  printf '#include "common/bridge.h"\n#include "functions/x/y.h"\n' >"$dir/tageditor/editor.cpp"
  printf '#include "pages/page.h"\n#include "dialogs/picker.h"\n#include "tageditor/e.h"\n' \
    >"$dir/pages/page.cpp"
  echo "$dir"
}

expect() {  # expect PASS|FAIL NAME OUTPUT-PATTERN TREE [LAYER...]
  local want="$1" name="$2" pattern="$3" dir="$4"
  shift 4
  [ $# -eq 0 ] && set -- "${layers[@]}"
  python3 "$root/scripts/check-gui-layers.py" "$dir" "$@" >"$work/out" 2>&1
  local status=$?
  if { [ "$want" = PASS ] && [ $status -ne 0 ]; } || { [ "$want" = FAIL ] && [ $status -ne 1 ]; }; then
    echo "FAILED: $name (exit $status)"; cat "$work/out"; failures=$((failures + 1))
  elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$work/out"; then
    echo "FAILED: $name: output lacks '$pattern'"; cat "$work/out"; failures=$((failures + 1))
  fi
}

expect PASS "a tree that keeps its layers" "" "$(tree clean)"

dir="$(tree upward)"
printf '#include "common/bridge.h"\n  #  include "pages/page.h"\n' >"$dir/common/status.cpp"
expect FAIL "an include of a layer above" "common/status.cpp:2: common includes pages/" "$dir"

dir="$(tree beside)"
printf '#pragma once\n#include "dialogs/picker.h"\n' >"$dir/tageditor/editor.h"
expect FAIL "an include of a layer beside that is not linked" \
  "tageditor/editor.h:2: tageditor includes dialogs/" "$dir"

dir="$(tree outside)"
mkdir -p "$dir/browser"
printf '#include "common/bridge.h"\n' >"$dir/browser/window.cpp"
expect FAIL "a file outside the layer folders" "browser/window.cpp: outside the GUI layers" "$dir"

# ... and the real tree, with the layers of its build, passes (the build runs the same check).
[ $# -gt 0 ] || { echo "usage: $0 LAYER..."; exit 2; }
expect PASS "the GUI of the tree" "" "$root/src/gui" "$@"

if [ $failures -ne 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "all cases behave"
