#!/usr/bin/env bash
# The completeness check of the translations must fail when any text lacks its translation, also
# a text that only reaches tr() through a helper, and when a helper hides texts from lupdate.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/update-translations.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect PASS|FAIL NAME OUTPUT-PATTERN ARGS...
  local want="$1" name="$2" pattern="$3"
  shift 3
  "$check" --check "$@" >"$work/out" 2>&1
  local status=$?
  if { [ "$want" = PASS ] && [ $status -ne 0 ]; } || { [ "$want" = FAIL ] && [ $status -eq 0 ]; }; then
    echo "FAILED: $name (exit $status)"; cat "$work/out"; failures=$((failures + 1))
  elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$work/out"; then
    echo "FAILED: $name: output lacks '$pattern'"; cat "$work/out"; failures=$((failures + 1))
  fi
}

# Leaves one translation out of a copy of the catalogue.
without() {  # without SOURCE-TEXT OUTPUT
  python3 - "$root/translations/kestrelbox_en.ts" "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
hit = 0
for msg in tree.getroot().iter("message"):
    if msg.findtext("source") == sys.argv[2]:
        msg.remove(msg.find("translation")); hit += 1
assert hit, "text not in the catalogue: " + sys.argv[2]
tree.write(sys.argv[3], encoding="utf-8")
PY
}

expect PASS "the catalogue of the tree is complete" "" --ts "$root/translations/kestrelbox_en.ts"
# A text of the core, one passed by the search pages' helper tx() and one marked with trnoop().
for text in "Datei %s existiert nicht!" "Leistungseinstellung" "Prozent" \
            "Textdateien (*.txt *.log);;Alle Dateien (*)"; do
  without "$text" "$work/left-out.ts"
  expect FAIL "missing translation of '$text'" "without translation: '$text'" --ts "$work/left-out.ts"
done

# A new helper that translates the text it is given hides its callers' texts from lupdate.
mkdir -p "$work/src"
cat >"$work/src/helper.cpp" <<'CPP'
#include <QCoreApplication>
QString caption(const char* text) { return QCoreApplication::translate("kb", text); }
QString title() { return caption("Ein neuer Titel"); }
CPP
expect FAIL "a helper forwarding its text" "translate(text) hides its texts" \
       --ts "$root/translations/kestrelbox_en.ts" --scan "$work/src"

exit $((failures > 0))
