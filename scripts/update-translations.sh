#!/usr/bin/env bash
# Extracts every text of the core and the GUI and merges them into translations/kestrelbox_en.ts.
# With --check nothing is written; the exit status tells whether every text has a translation and
# every text passed on by a helper reaches the extraction. --ts FILE works on another catalogue,
# --scan DIR adds a source folder (both for testing the check itself).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 "$root/scripts/update-translations.py" "$@"
