#!/usr/bin/env bash
# The module-order check must pass on the tree and fail on each kind of planted violation.
# Usage: check-fails.sh CORE-DIR "MODULE MODULE ..." [GENERATED-HEADER ...]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
core="$1" order="$2"
shift 2
generated=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect PASS|FAIL NAME OUTPUT-PATTERN
  local want="$1" name="$2" pattern="$3"
  python3 "$here/coreorder.py" "$work/core" "$order" "${generated[@]}" >"$work/out" 2>&1
  local status=$?
  if { [ "$want" = PASS ] && [ $status -ne 0 ]; } || { [ "$want" = FAIL ] && [ $status -ne 1 ]; }; then
    echo "FAILED: $name (exit $status)"; cat "$work/out"; failures=$((failures + 1))
  elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$work/out"; then
    echo "FAILED: $name: output lacks '$pattern'"; cat "$work/out"; failures=$((failures + 1))
  fi
}

# The copy of the core with one line added to FILE (relative to the core); the line planted
# before is taken out again.
planted=""
plant() {  # plant FILE LINE
  if [ -n "$planted" ]; then
    if [ -e "$core/$planted" ]; then cp "$core/$planted" "$work/core/$planted"
    else rm -f "$work/core/$planted"; fi
  fi
  planted="$1"
  mkdir -p "$(dirname "$work/core/$1")"
  printf '%s\n' "$2" >>"$work/core/$1"
}

cp -r "$core" "$work/core"
expect PASS "the core of the tree keeps the order" ""

plant foundation/texts.cpp '#include "tags/simpletag.h"'
expect FAIL "foundation reaching up to tags" "tags comes after foundation"
plant functions/duplicates/autoselect.h '  #  include "functions/tageditor/titelsuche.h"'
expect FAIL "a function reaching a later function" "functions/tageditor comes after functions/duplicates"
plant tags/simpletag.cpp '#include <QString>'
expect FAIL "Qt in the core" "Qt in the core"
plant mediainfo/mediainfo.h '#include <QtCore/QFile>'
expect FAIL "Qt through its module folder" "Qt in the core"
plant tables/dyngrid.cpp '#include "gui/app/bridge.h"'
expect FAIL "a GUI header in the core" "not a header of the core"
plant recordstore/dbcolumn.cpp '#include "../tags/simpletag.h"'
expect FAIL "a later module through a relative path" "not a header of the core"
plant functions/duplicates/exactcopies.cpp '#include <spawn.h>'
expect FAIL "starting programs outside platform" "process control belongs to platform"
plant tags/datahandler.cpp '#include <csignal>'
expect FAIL "signals outside platform" "process control belongs to platform"
plant newmodule/extra.cpp '#include "foundation/texts.h"'
expect FAIL "a folder outside the order" "outside every module"

exit $((failures > 0))
