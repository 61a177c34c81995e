#!/usr/bin/env bash
# Extracts every text of the core and the GUI and merges them into translations/kestrelbox_en.ts.
# With --check nothing is written; the exit status tells whether every text has a translation.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lupdate=/usr/lib/qt6/bin/lupdate
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$lupdate" -silent -locations none "$root/src/core" "$root/src/apps/cli" -ts "$work/core.ts" 2>/dev/null
"$lupdate" -silent -locations none "$root/src/gui" -ts "$work/gui.ts" 2>/dev/null
python3 "$root/scripts/update-translations.py" "$work/core.ts" "$work/gui.ts" "$@"
